// The same contents settings given three ways, the batch command "TocCmd"
// run by orvindale-batch, the build dialog driven through its widgets and
// the preview's "Build", make the same document: the files agree object by
// object (the trailer's /ID and the information's dates aside) and in the
// text pdftotext reads.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "PdfContent.h"
#include "PdfFixtures.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Ui/CTOCPreviewDlg.h"
#include "TOC/Ui/UTocCallbacks.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"

namespace {

using testsupport::Child;

std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

// The settings where the defaults of a new command and of the dialog's
// first use differ, set alike: the margins, one inch all round (70 points
// as the dialog counts an inch), the page after which the contents go
// (unused with the contents first); and the second leader.
constexpr const char* kBatchSettings = "--set kBuildTop:double=70 --set kBuildLeft:double=70 "
                                       "--set kBuildBottom:double=70 --set kBuildRight:double=70 "
                                       "--set kBuildCurrentAfterPage:int=1 --set kBuildSeparator:int=1";

class TocOneRun : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    void TearDown() override
    {
        host::closeAllDocs();
        QApplication::processEvents();
    }

    // The manual opened in front from a copy named `name`.
    host::AVDoc* OpenCopy(const std::string& name)
    {
        std::filesystem::copy_file(Manual(), scratch.file(name));
        return host::openDocFromFile(host::pathFromText(scratch.file(name)));
    }
    // The menu's dialog, set as kBatchSettings says; `preview` ticks its
    // preview box. Clicking its accept button builds (or previews).
    CBuildTOCDlg* MenuDialog(bool preview)
    {
        UTocCallbacks::TocExec(nullptr);
        auto* dialog = qobject_cast<CBuildTOCDlg*>(CBuildTOCDlg::smDialog);
        if (!dialog)
            return nullptr;
        Child<QCheckBox>(*dialog, "previewCheckBox")->setChecked(preview);
        Child<QComboBox>(*dialog, "separatorComboBox")->setCurrentIndex(1);
        Child<QComboBox>(*dialog, "marginUnitsComboBox")->setCurrentIndex(0);
        for (const char* name : {"marginTopDoubleSpinBox", "marginLeftDoubleSpinBox", "marginBottomDoubleSpinBox",
                                 "marginRightDoubleSpinBox"})
            Child<QDoubleSpinBox>(*dialog, name)->setValue(1.0);
        return dialog;
    }
    std::string SaveFront(host::AVDoc* doc, const std::string& name)
    {
        const std::string out = scratch.file(name);
        host::saveDocument(doc->pdDoc(), host::pathFromText(out), host::saveflags::Full, host::SaveMode::WriteCopy);
        return out;
    }

    testsupport::AppDataScope appData;
    testsupport::ScratchFolder scratch;
};

TEST_F(TocOneRun, CommandDialogAndPreviewMakeTheSameDocument)
{
    // The batch command on its own copy.
    std::filesystem::copy_file(Manual(), scratch.file("batch-in.pdf"));
    std::string output;
    ASSERT_EQ(testsupport::runBatch(scratch,
                                    std::string("--command TocCmd ") + kBatchSettings + " --save-as batch.pdf batch-in.pdf",
                                    output),
              0)
        << output;
    const std::string batch = scratch.file("batch.pdf");
    const int pages = testsupport::pdfInfoPages(Manual());
    ASSERT_GT(testsupport::pdfInfoPages(batch), pages);

    // The dialog, built straight into the document in front.
    host::AVDoc* front = OpenCopy("dialog-in.pdf");
    ASSERT_NE(front, nullptr);
    QPointer<CBuildTOCDlg> dialog = MenuDialog(false);
    ASSERT_FALSE(dialog.isNull());
    QString told;
    QTimer::singleShot(0, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    Child<QPushButton>(*dialog, "acceptButton")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(told.isEmpty()) << told.toStdString();
    EXPECT_TRUE(dialog.isNull());
    const std::string fromDialog = SaveFront(front, "dialog.pdf");
    host::closeAllDocs();

    // The preview, its tree left as built, then "Build".
    front = OpenCopy("preview-in.pdf");
    ASSERT_NE(front, nullptr);
    dialog = MenuDialog(true);
    ASSERT_FALSE(dialog.isNull());
    bool previewed = false;
    QTimer::singleShot(0, [&previewed] {
        if (auto* preview = qobject_cast<CTOCPreviewDlg*>(QApplication::activeModalWidget())) {
            previewed = true;
            Child<QPushButton>(*preview, "buildButton")->click();
        }
    });
    Child<QPushButton>(*dialog, "acceptButton")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(previewed);
    EXPECT_TRUE(dialog.isNull());
    const std::string fromPreview = SaveFront(front, "preview.pdf");

    const std::string text = testsupport::pdfText(batch);
    EXPECT_NE(text.find("Table of Contents"), std::string::npos);
    EXPECT_EQ(testsupport::pdfText(fromDialog), text);
    EXPECT_EQ(testsupport::pdfText(fromPreview), text);
    const std::string content = testsupport::pdfContent(batch);
    EXPECT_EQ(testsupport::firstDifference(content, testsupport::pdfContent(fromDialog)), "");
    EXPECT_EQ(testsupport::firstDifference(content, testsupport::pdfContent(fromPreview)), "");
}

} // namespace
