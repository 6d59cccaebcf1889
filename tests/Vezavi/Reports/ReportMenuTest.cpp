// The Reports submenu's procedures on the front document: a report window
// opens holding the report, a CSV report is asked for beside the document
// and said where it went, and nothing runs without a front document.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>
#include <filesystem>

#include "PdfFixtures.h"
#include "ReportFixture.h"
#include "TestPaths.h"
#include "Services/COrvindalePrefs.h"
#include "Vezavi/Ui/Reports/CLinkReportMenus.h"
#include "host/view_alerts.h"
#include "host/core.h"
#include "host/files.h"
#include "host/view_documents.h"

namespace {

// `reported` is the document the test opened; ReportText takes the active document after a
// procedure and requires it to differ, which shows that a new report window became the front one.
// TearDown closes every document so no window is left for the next test.
class ReportMenu : public ::testing::Test {
protected:
    void TearDown() override { host::closeAllDocs(); }

    // The report the last procedure opened, saved and read back as text.
    std::string ReportText()
    {
        host::AVDoc* report = host::activeDoc();
        EXPECT_NE(report, reported);
        // With no new window the check above has already failed, and the empty text makes the
        // callers' searches fail too.
        if (!report || report == reported)
            return {};
        const std::string path = folder.file("menu-report.pdf");
        // The report is saved, checked by qpdf for a sound structure, and only then read as text
        // by pdftotext.
        host::saveDocument(report->pdDoc(), host::ASPathName(path), host::saveflags::Full);
        std::string check;
        EXPECT_TRUE(testsupport::qpdfCheck(path, &check)) << check;
        return testsupport::pdfText(path);
    }

    testsupport::ScratchFolder folder;
    host::AVDoc* reported = nullptr;
};

// Two links, one to page 2 (index 1) and one launching a file that is not there; the report must
// list both with their marks and carry a report page footer.
TEST_F(ReportMenu, AllLinksOpensAReportWindowWithEveryLinkAndItsMark)
{
    const std::string doc = reporttest::WriteDocWithLinks(
        folder.file("doc.pdf"), 2,
        {{0, [](const host::CosDoc& d) { return reporttest::GoToPage(d, 1); }},
         {1, [](const host::CosDoc& d) { return reporttest::Launch(d, "gone.txt"); }}});
    reported = host::openDocFromFile(host::ASPathName(doc));
    ASSERT_TRUE(ULReports::ReportEnabled(nullptr));
    ULReports::ReportAllLinksCMD(nullptr);
    const std::string text = ReportText();
    EXPECT_NE(text.find("All links details:"), std::string::npos) << text;
    EXPECT_NE(text.find("Link to - page 2"), std::string::npos) << text;
    EXPECT_NE(text.find("Launch - - Launch action - file is missing: gone.txt"), std::string::npos) << text;
    EXPECT_NE(text.find("Report Page 1"), std::string::npos) << text;
}

TEST_F(ReportMenu, CountLinksAndBookmarksReportTheFrontDocument)
{
    testsupport::PdfBuilder()
        .pages(3)
        .bookmark("Intro", 0)
        .bookmark("Child", 1, 1)
        .linkToDest(0, 2)
        .linkToDest(2, 0)
        .write(folder.file("doc.pdf"));
    reported = host::openDocFromFile(host::ASPathName(folder.file("doc.pdf")));
    ULReports::CountLinksCMD(nullptr);
    std::string text = ReportText();
    EXPECT_NE(text.find("Bookmarks:"), std::string::npos) << text;
    EXPECT_NE(text.find("2 total"), std::string::npos) << text;
    // The Count Links report window is now in front, so the source document is brought back before
    // the second procedure runs on it.
    host::setActiveDoc(reported);
    ULReports::ReportBookmarksCMD(nullptr);
    text = ReportText();
    EXPECT_NE(text.find("All bookmarks are good."), std::string::npos) << text;
}

TEST_F(ReportMenu, ACsvReportIsAskedForBesideTheDocumentAndSaysWhereItWent)
{
    std::filesystem::create_directories(folder.file("manuals"));
    const std::string doc = folder.file("manuals/doc.pdf");
    testsupport::PdfBuilder().pages(2).linkToDest(0, 1).write(doc);
    reported = host::openDocFromFile(host::ASPathName(doc));
    // The CSV preference is set on a local preferences object put in place of the global one for
    // this procedure only.
    COrvindalePrefs prefs;
    prefs.LnkSetUseCsvOutput(true);
    COrvindalePrefs* const before = smOrvindalePreferences;
    smOrvindalePreferences = &prefs;
    // With no presenter the alert is expected to land in the recorded alerts read below, which
    // start empty.
    host::setAlertPresenter(nullptr);
    host::clearRecordedAlerts();

    QString startFolder;
    // A zero-delay timer fires once the event loop runs, that is inside the modal file dialog: it
    // notes the folder the dialog opened in, picks links.csv there and accepts. Without a modal
    // QFileDialog nothing is chosen and startFolder stays empty.
    QTimer::singleShot(0, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            startFolder = chooser->directory().absolutePath();
            chooser->selectFile(chooser->directory().filePath(QStringLiteral("links.csv")));
            QMetaObject::invokeMethod(chooser, "accept");
        }
    });
    ULReports::ReportAllLinksCMD(nullptr);
    // Restored before the assertions, since a failing ASSERT returns and would leave the global
    // pointing at the destroyed local preferences.
    smOrvindalePreferences = before;

    const std::string written = folder.file("manuals/links.csv");
    EXPECT_EQ(startFolder.toStdString(), folder.file("manuals"));
    EXPECT_TRUE(std::filesystem::exists(written));
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, "The report was written to \"" + written + "\".");
    // A CSV report opens no window, so the source document stays in front.
    EXPECT_EQ(host::activeDoc(), reported) << "no report window for a CSV report";
}

TEST_F(ReportMenu, NothingRunsWithoutAFrontDocument)
{
    // With no document open the Reports items are disabled, and calling a procedure anyway must
    // open nothing.
    EXPECT_FALSE(ULReports::ReportEnabled(nullptr));
    ULReports::ReportAllLinksCMD(nullptr);
    EXPECT_TRUE(host::openDocs().empty());
}

} // namespace
