// The split, merge, merge options and page-mark dialogs as a person first sees them: shown
// offscreen at their default size, grabbed to a PNG (left in the build
// folder to look at), and checked by the shared layout check (nothing cut
// off or overlapping, no text over the header's picture) and that the
// dialog fits a 1024x768 screen.
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "AppDataScope.h"
#include "DialogLayout.h"
#include "SM/Ui/CAddPageMarkDlg.h"
#include "SM/Ui/CSplitDlg.h"
#include "SM/Ui/CViewPageMarksDlg.h"
#include "PdfFixtures.h"
#include "SM/Ui/CMergeDlg.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Ui/CMergeOptionsDlg.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/files.h"

namespace {

// What a 768-pixel screen leaves for a dialog under a title bar and a panel.
constexpr int kScreenRoom = 700;

struct DialogCase {
    const char* name;
    std::function<std::unique_ptr<QWidget>()> make;
};

class DialogScreens : public ::testing::TestWithParam<DialogCase> {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    testsupport::AppDataScope appData;
};

TEST_P(DialogScreens, NothingIsCutOffOrOverlappingAtTheDefaultSize)
{
    const std::unique_ptr<QWidget> dialog = GetParam().make();
    dialog->show();
    QApplication::processEvents();

    EXPECT_TRUE(testsupport::saveScreenshot(dialog.get(), GetParam().name));

    for (const std::string& problem : testsupport::layoutProblems(dialog.get()))
        ADD_FAILURE() << problem;

    EXPECT_LE(dialog->height(), kScreenRoom) << "taller than a 768-pixel screen leaves";
    EXPECT_LE(dialog->minimumSizeHint().height(), kScreenRoom);
}

// The marks the page-mark list shows: the dialog keeps a pointer to them.
PageMarkEntries* exampleMarks()
{
    static PageMarkEntries entries = {
        pagemark::entry::Make({1, {"introduction.pdf", "Introduction", "", "", ""}}, 29),
        pagemark::entry::Make({5, {"installation.pdf", "Installation", "", "", ""}}, 29),
    };
    return &entries;
}

// A ten-page file of the merge list, for its options dialog.
CMergeFile* exampleMergeEntry()
{
    static testsupport::ScratchFolder folder;
    static CMergeFile entry;
    static const bool ready = [] {
        testsupport::PdfBuilder().pages(10).write(folder.file("ten.pdf"));
        return entry.Initialize(host::ASPathName(folder.file("ten.pdf"))) != 0;
    }();
    EXPECT_TRUE(ready);
    return &entry;
}

INSTANTIATE_TEST_SUITE_P(
    SplitMergeAndPageMarks, DialogScreens,
    ::testing::Values(DialogCase{"split", [] { return std::make_unique<CSplitDlg>(); }},
                      DialogCase{"merge", [] { return std::make_unique<CMergeDlg>(); }},
                      DialogCase{"merge_options",
                                 [] { return std::make_unique<CMergeOptionsDlg>(exampleMergeEntry()); }},
                      DialogCase{"page_mark",
                                 [] {
                                     auto dialog = std::make_unique<CAddPageMarkDlg>();
                                     dialog->SetPages(1, 29);
                                     return dialog;
                                 }},
                      DialogCase{"page_marks_view",
                                 [] { return std::make_unique<CViewPageMarksDlg>(exampleMarks()); }}),
    [](const ::testing::TestParamInfo<DialogCase>& info) { return std::string(info.param.name); });

TEST(MergeDialogButtons, MovingAndMergingAreOfferedOnlyWhenTheyCanHappenAndMergeSaysWhy)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    CMergeDlg dialog;
    auto* merge = dialog.findChild<QPushButton*>(QStringLiteral("mergeBtn"));
    auto* up = dialog.findChild<QPushButton*>(QStringLiteral("moveUpBtn"));
    auto* down = dialog.findChild<QPushButton*>(QStringLiteral("moveDownBtn"));
    ASSERT_TRUE(merge && up && down);
    EXPECT_FALSE(up->isEnabled());
    EXPECT_FALSE(down->isEnabled());
    EXPECT_FALSE(merge->isEnabled());
    EXPECT_NE(merge->toolTip().indexOf(QStringLiteral("at least two files")), -1) << merge->toolTip().toStdString();
}

// A file chooser opened on a folder that is not there (a fresh account has
// no Desktop) puts that folder's name into its file-name box.
TEST(FileChoosers, OpenOnAFolderThatExistsWithNothingFilledIn)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    ASSERT_FALSE(QFileInfo(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)).isDir());
    struct Case {
        const char* remembered; // null: never saved
        QString folder;
    };
    testsupport::ScratchFolder scratch;
    const QString existing = QString::fromStdString(scratch.path().string());
    const Case cases[] = {
        {nullptr, QDir::homePath()},
        {"/no/such/folder/any.pdf", QDir::homePath()},
        {nullptr, existing},
    };
    for (const Case& c : cases) {
        if (c.remembered)
            UOrvindaleUtils::SaveLastVisitedLocation(QStringLiteral("SM::MergeDlg::AddFiles"), QString::fromLatin1(c.remembered));
        else if (c.folder == existing)
            UOrvindaleUtils::SaveLastVisitedLocation(QStringLiteral("SM::MergeDlg::AddFiles"), existing + "/a.pdf");
        CMergeDlg dialog;
        QString folder, fileName = QStringLiteral("not asked");
        QTimer::singleShot(0, [&] {
            if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                folder = chooser->directory().absolutePath();
                if (auto* name = chooser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                    fileName = name->text();
                chooser->reject();
            }
        });
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("addFilesBtn")), Qt::LeftButton);
        EXPECT_EQ(folder, c.folder) << (c.remembered ? c.remembered : "never saved");
        EXPECT_EQ(fileName, QString()) << "nothing is filled in";
    }
}

} // namespace
