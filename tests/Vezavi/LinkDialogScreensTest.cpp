// The link dialogs as a person first sees them, over an open document:
// shown offscreen at their default size, grabbed to a PNG in the build
// folder, and checked by the shared layout check (nothing cut off or
// overlapping, no text over the banner's picture, combo boxes wide enough).
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "AppDataScope.h"
#include "DialogLayout.h"
#include "PdfFixtures.h"
#include "Vezavi/Ui/Audit/CAuditorDlg.h"
#include "Vezavi/Ui/Creation/CKeywordLinksDlg.h"
#include "Vezavi/Ui/Creation/CPageLinksDlg.h"
#include "Vezavi/Ui/Shared/LinkActionPickers.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/view_documents.h"

namespace {

struct DialogCase {
    const char* name;
    std::function<QDialog*()> make;
};

class LinkDialogScreens : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        testsupport::PdfBuilder().pages(3).bookmark("Intro", 0).write(folder.file("doc.pdf"));
        ASSERT_NE(host::openDocFromFile(host::ASPathName(folder.file("doc.pdf"))), nullptr);
    }
    void TearDown() override { host::closeAllDocs(); }
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
};

TEST_P(LinkDialogScreens, NothingIsCutOffOverlappingOrUnderThePicture)
{
    std::unique_ptr<QDialog> dialog(GetParam().make());
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->show();
    QApplication::processEvents();
    EXPECT_TRUE(testsupport::saveScreenshot(dialog.get(), GetParam().name));
    for (const std::string& problem : testsupport::layoutProblems(dialog.get()))
        ADD_FAILURE() << problem;
}

using LinkDialogLongTexts = LinkDialogScreens;

// A long path (Greek, Chinese, deep folders) chosen in the go-to-file picker
// neither widens it nor runs out of its field: the middle is left out and
// the tip has it whole.
TEST_F(LinkDialogLongTexts, ALongChosenPathKeepsTheFilePickersSize)
{
    CGetActionGotoRDlg picker;
    picker.show();
    QApplication::processEvents();
    const QSize given = picker.size();
    const QString path = QString::fromUtf8("/home/ελένη/Έγγραφα/Αρχείο εγγράφων της εταιρείας/2026/项目文档/季度报告/"
                                           "Ετήσια έκθεση πεπραγμένων και οικονομικές καταστάσεις 第四季度.pdf");
    picker.ChooseFile(path);
    QApplication::processEvents();
    EXPECT_EQ(picker.size(), given);
    EXPECT_LE(picker.minimumSize().width(), given.width());
    auto* shown = picker.findChild<QLabel*>("fileNameLabel");
    ASSERT_NE(shown, nullptr);
    // The picker has a fixed size; the path's field is what a long path
    // could break.
    for (const std::string& problem : testsupport::layoutProblemsAtEverySize(&picker, "GoToFileLongPath"))
        EXPECT_EQ(problem.find("fileNameLabel"), std::string::npos) << problem;
    EXPECT_LE(shown->minimumSizeHint().width(), shown->width());
    EXPECT_EQ(shown->toolTip(), path);
    EXPECT_TRUE(shown->text().startsWith(QStringLiteral("/home/")) && shown->text().endsWith(QStringLiteral(".pdf")) &&
                shown->text().contains(QChar(0x2026)))
        << shown->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Links, LinkDialogScreens,
    ::testing::Values(DialogCase{"CreatePageLinks", [] { return new CPageLinksDlg(); }},
                      DialogCase{"AuditLinks", [] { return new CAuditorDlg(); }},
                      DialogCase{"CreateKeywordLinks", [] { return new CKeywordLinksDlg(); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

} // namespace
