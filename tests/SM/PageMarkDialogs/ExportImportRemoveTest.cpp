// "Export Page Mark", "Import Page Marks" and "Remove Page Marks" through
// their file choosers and questions.
#include <QFileDialog>
#include <QFileInfo>
#include <fstream>
#include <iterator>

#include "PageMarkDialogFixture.h"
#include "SM/Ui/USMCallbacks.h"
#include "Services/UOrvindaleUtilsLastVisited.h"

using namespace pagemarkdialogs;

namespace {

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the "\n\r\n" line endings as written, so the comparison sees the exact
    // bytes.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds to the fixture a helper that scripts a file chooser, plus the captions of every chooser it
// answered.
class PageMarkFiles : public PageMarkDialogFixture {
protected:
    // Answers the next file chooser with `path` (empty: cancels it),
    // noting its caption.
    void Choose(ModalScript& script, const std::string& path)
    {
        // path is captured by value because the step runs later, from the event loop, after Choose
        // has returned.
        script.on(ModalScript::is<QFileDialog>(), [this, path](QWidget* widget) {
            auto* chooser = qobject_cast<QFileDialog*>(widget);
            // The caption is recorded before the empty-path check, so a cancelled chooser still
            // appears in captions.
            captions.push_back(chooser->windowTitle().toStdString());
            if (path.empty()) {
                chooser->reject();
                return;
            }
            // Typed, as selectFile leaves a focused name field alone.
            Edit(chooser, "fileNameEdit")->setText(QString::fromStdString(path));
            static_cast<QDialog*>(chooser)->accept();
        });
    }
    // Captions are kept in the order the choosers appeared.
    std::vector<std::string> captions;
};

// The keywords are non-ASCII UTF-8, so the round trip also checks that export and import keep
// bytes beyond ASCII.
const char* const kKeywords = "cl\xC3\xA9s, \xE2\x82\xAC";

} // namespace

TEST_F(PageMarkFiles, ExportedMarksAreExactBytesAndImportIntoAFreshCopy)
{
    // Mark takes 0-based pages, while the export writes 1-based numbers: index 0 is written as "1"
    // and index 4 as "5".
    const host::PDDoc doc = OpenFront(testsupport::PdfBuilder().pages(6))->pdDoc();
    Mark(doc, 0, {"intro.pdf", "Intro", "Sujet", "Ann", kKeywords});
    Mark(doc, 4, {"part2.pdf", "", "", "", ""});
    {
        ModalScript script;
        // The chosen name has no ending; the export is expected to write marks.txt.
        Choose(script, folder.file("marks"));
        // The menu callback is called with a null argument and reaches the chooser that the script
        // answers.
        USMCallbacks::ASM_ExportMarkPageCommand(nullptr);
    }
    // Each line holds the page, then the five values, all separated by tabs, and ends in "\n\r\n".
    // Empty values still keep their tabs, so the second line ends in four tabs.
    const std::string expected = std::string("1\tintro.pdf\tIntro\tSujet\tAnn\t") + kKeywords + "\n\r\n" +
                                 "5\tpart2.pdf\t\t\t\t\n\r\n";
    EXPECT_EQ(ReadFile(folder.file("marks.txt")), expected) << "the name gets .txt";
    EXPECT_TRUE(Logged("CAExportMark", "Started"));
    EXPECT_TRUE(Logged("CAExportMark", "Operation succesful"));
    // The export remembers, under this key, the folder it wrote to.
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation("SM::PageMark::Export").toStdString(), folder.path().string());

    // Closing every document first makes the fresh copy the front document, which is the one the
    // import acts on.
    host::closeAllDocs();
    const host::PDDoc fresh = OpenFront(testsupport::PdfBuilder().pages(6), "fresh.pdf")->pdDoc();
    {
        ModalScript script;
        Choose(script, folder.file("marks.txt"));
        USMCallbacks::ASM_ImportMarkPageCommand(nullptr);
    }
    // Both marks come back on the same 0-based pages with identical values, including the
    // non-ASCII keywords.
    EXPECT_EQ(MarksOn(fresh, 0), (std::vector<pagemark::Values>{{"intro.pdf", "Intro", "Sujet", "Ann", kKeywords}}));
    EXPECT_EQ(MarksOn(fresh, 4), (std::vector<pagemark::Values>{{"part2.pdf", "", "", "", ""}}));
    EXPECT_TRUE(Logged("CAImportMark", "Operation succesful"));
    // Two choosers were shown, export first, each with its own caption.
    EXPECT_EQ(captions, (std::vector<std::string>{"Export Page Marks", "Import Page Marks"}));
}

TEST_F(PageMarkFiles, ExportNamesKeepATxtEndingInAnyCase)
{
    const host::PDDoc doc = OpenFront(testsupport::PdfBuilder().pages(1))->pdDoc();
    Mark(doc, 0, {"a.pdf", "", "", "", ""});
    // An upper-case ".TXT" is kept as chosen, while ".csv" gets ".txt" appended after it.
    for (const auto& [chosen, written] : std::vector<std::pair<std::string, std::string>>{
             {"upper.TXT", "upper.TXT"}, {"list.csv", "list.csv.txt"}}) {
        ModalScript script;
        Choose(script, folder.file(chosen));
        // The export routine is called directly instead of through the menu callback; the script
        // still answers its chooser.
        USMPageMarkUtils::ExportPageMarks();
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(folder.file(written)))) << chosen;
    }
}

TEST_F(PageMarkFiles, ADocumentWithoutMarksIsNotExportedAndACancelledChooserWritesNothing)
{
    const host::PDDoc doc = OpenFront(testsupport::PdfBuilder().pages(2))->pdDoc();
    // No script is set here: with no marks on the document, the export alerts before any chooser
    // opens, and the single recorded alert confirms it.
    USMCallbacks::ASM_ExportMarkPageCommand(nullptr);
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, "There are no Page Marks in this Document!");

    Mark(doc, 1, {"b.pdf", "", "", "", ""});
    ModalScript script;
    // An empty path makes the step cancel the chooser.
    Choose(script, "");
    USMCallbacks::ASM_ExportMarkPageCommand(nullptr);
    // The chooser did appear and was answered, and the export asked for nothing else.
    EXPECT_TRUE(script.finished());
    EXPECT_TRUE(Logged("CAExportMark", "Operation unsuccesful"));
}

TEST_F(PageMarkFiles, AFileWithABadLineIsRefusedWholeWithTheLineNamed)
{
    const host::PDDoc doc = OpenFront(testsupport::PdfBuilder().pages(5))->pdDoc();
    Mark(doc, 2, {"kept.pdf", "", "", "", ""});
    // The change count is taken before the imports. An unchanged count after each case shows that
    // not even the valid first line was applied.
    const uint64_t before = host::documentChangeCount(doc);
    struct Case {
        const char* text;
        const char* note;
    };
    const Case cases[] = {
        {"1\tok.pdf\n3\n", "Line 2 of the page-mark file cannot be imported: no usable file name. No page mark was "
                           "imported."},
        {"1\tok.pdf\n\n9\tlate.pdf\n", "Line 3 of the page-mark file cannot be imported: page 9 is not in this "
                                       "document. No page mark was imported."},
    };
    for (const Case& c : cases) {
        // The temporary stream is flushed and closed at the end of this statement, before the
        // import reads the file.
        std::ofstream(folder.file("bad.txt"), std::ios::binary) << c.text;
        // Alerts are cleared for each case, so the size check sees only that case's note.
        host::clearRecordedAlerts();
        ModalScript script;
        Choose(script, folder.file("bad.txt"));
        USMPageMarkUtils::ImportPageMarks();
        ASSERT_EQ(host::recordedAlerts().size(), 1u) << c.text;
        EXPECT_EQ(host::recordedAlerts()[0].request.message, c.note);
        EXPECT_EQ(host::documentChangeCount(doc), before) << c.text;
    }
    EXPECT_TRUE(Logged("CAImportMark", "Operation unsuccesful"));
}

TEST_F(PageMarkFiles, RemovingAsksFirstThenTakesEveryMarkOffEveryPage)
{
    // Page 0 carries a link to page 2, so the test can check that removal leaves other annotations
    // in place.
    const host::PDDoc doc = OpenFront(testsupport::PdfBuilder().pages(3).linkToDest(0, 2))->pdDoc();
    Mark(doc, 0, {"a.pdf", "", "", "", ""});
    // Two marks go straight onto page 2, so removal has to take more than one mark off a single
    // page.
    pagemarktest::AddAnnot(doc, 2, pagemark::kSubtype, {{"QMPX_FName", "b.pdf"}});
    pagemarktest::AddAnnot(doc, 2, pagemark::kSubtype, {{"QMPX_FName", "c.pdf"}});
    const uint64_t before = host::documentChangeCount(doc);

    // A queued answer of 2 declines the question, as the unchanged count below shows; the 1 queued
    // later accepts it.
    host::queueAlertAnswer(2);
    USMCallbacks::ASM_RemoveMarksCommand(nullptr);
    EXPECT_EQ(host::documentChangeCount(doc), before) << "declined";
    EXPECT_EQ(host::recordedAlerts().at(0).request.message,
              "Remove all the marks for splitting in this document?  This cannot be undone.");
    EXPECT_FALSE(Logged("CARemoveMark", "Operation succesful"));

    host::queueAlertAnswer(1);
    USMCallbacks::ASM_RemoveMarksCommand(nullptr);
    for (int page = 0; page < 3; ++page)
        EXPECT_TRUE(MarksOn(doc, page).empty()) << page;
    // After removal, only the link is left on page 0.
    EXPECT_EQ(pagemarktest::Subtypes(pagemarktest::Saved(doc, 0)), std::vector<std::string>{"Link"});
    EXPECT_TRUE(Logged("CARemoveMark", "Operation succesful"));
}
