// Split from the menu, as in the window: after the dialog's Split the person
// is told how many files were made and where; a failure keeps its own
// message and adds no summary.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <filesystem>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "SM/Ui/CSplitDlg.h"
#include "SM/Commands/SplitBatchCommand.h"
#include "SM/Ui/USMCallbacks.h"
#include "TestPaths.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

class SplitInTheWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() { PIInitializeSplitCommandHandler(); }
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        host::clearRecordedAlerts();
        host::clearQueuedAlertAnswers();
    }
    void TearDown() override { host::closeAllDocs(); }

    // Chooses the menu item; when the dialog shows, `fill` sets it and Split
    // is clicked.
    void SplitFromTheMenu(const std::function<void(CSplitDlg&)>& fill)
    {
        QTimer::singleShot(0, [fill] {
            if (auto* dialog = qobject_cast<CSplitDlg*>(QApplication::activeModalWidget())) {
                fill(*dialog);
                QTest::mouseClick(dialog->findChild<QPushButton*>("splitBtn"), Qt::LeftButton);
            }
        });
        USMCallbacks::ASM_SplitFileCommand(nullptr);
        QApplication::processEvents();
    }
    static void IntoFilesOf(CSplitDlg& dialog, int pages, const std::string& folder)
    {
        dialog.findChild<QRadioButton*>("intoFilesOFRadioBtn")->setChecked(true);
        dialog.findChild<QSpinBox*>("intoFilesOfSpinBox")->setValue(pages);
        dialog.findChild<QRadioButton*>("inRadioBtn")->setChecked(true);
        dialog.findChild<QLineEdit*>("destFolderLineEdit")->setText(QString::fromStdString(folder));
    }

    testsupport::AppDataScope appData;
    testsupport::ScratchFolder scratch;
};

TEST_F(SplitInTheWindow, TheSplitSaysWhatItMade)
{
    testsupport::PdfBuilder().pages(6).write(scratch.file("report.pdf"));
    std::filesystem::create_directory(scratch.file("out"));
    ASSERT_NE(host::openDocFromFile(host::pathFromText(scratch.file("report.pdf"))), nullptr);
    const std::string folder = scratch.file("out");

    SplitFromTheMenu([&](CSplitDlg& dialog) { IntoFilesOf(dialog, 2, folder); });
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    const std::string said = host::recordedAlerts()[0].request.message;
    EXPECT_EQ(said, "The document was split into 3 files in " + folder + "/:\nreport_1.pdf\nreport_2.pdf\nreport_3.pdf");
    for (const char* name : {"report_1.pdf", "report_2.pdf", "report_3.pdf"})
        EXPECT_TRUE(std::filesystem::exists(scratch.file("out/") + name)) << name;
}

// A file name may hold a carriage return or a line break: the summary
// writes them out, so that each file keeps its one line.
TEST_F(SplitInTheWindow, TheSummaryWritesOutTheControlCharactersOfTheNames)
{
    const std::string source = "c\rr\nx.pdf";
    testsupport::PdfBuilder().pages(2).write(scratch.file(source));
    std::filesystem::create_directory(scratch.file("out"));
    ASSERT_NE(host::openDocFromFile(host::pathFromText(scratch.file(source))), nullptr);
    const std::string folder = scratch.file("out");

    SplitFromTheMenu([&](CSplitDlg& dialog) { IntoFilesOf(dialog, 1, folder); });
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message,
              "The document was split into 2 files in " + folder + "/:\nc\\rr\\nx_1.pdf\nc\\rr\\nx_2.pdf");
    for (const char* name : {"c\rr\nx_1.pdf", "c\rr\nx_2.pdf"})
        EXPECT_TRUE(std::filesystem::exists(scratch.file("out/") + name)) << name;
}

TEST_F(SplitInTheWindow, AFailureIsToldOnceWithoutASummary)
{
    testsupport::PdfBuilder().pages(2).write(scratch.file("report.pdf"));
    ASSERT_NE(host::openDocFromFile(host::pathFromText(scratch.file("report.pdf"))), nullptr);
    // The document has no page marks to split at.
    SplitFromTheMenu([&](CSplitDlg& dialog) {
        IntoFilesOf(dialog, 1, scratch.path().string());
        dialog.findChild<QRadioButton*>("byPageMarksRadioBtn")->setChecked(true);
    });
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, "Document has no page marks, so you cannot split by page marks.");
}

} // namespace
