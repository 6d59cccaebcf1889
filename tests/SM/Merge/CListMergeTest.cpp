// Merging the list into one document: pages in row order with each entry's
// choice, the first input's information, bookmarks and threads leading to
// the new pages, and how a run ends.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sys/resource.h>

#include "MergeTestSupport.h"
#include "SM/Engine/Merge/CListMerge.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeRun.h"
#include "host/pd.h"
#include "host/view_progress.h"

namespace {

using testsupport::AlertMessages;
using mergetest::MergeTest;
using mergetest::ScriptedProgress;

// Fixture for list merges over files written into the test folder; it owns every entry it makes,
// so the pointers that List hands out stay valid until mEntries is cleared.
class CListMergeTest : public MergeTest {
protected:
    // An entry over a file written here, with its merge mode and its page
    // text or start and end pages.
    CMergeFile& Entry(const std::string& name, int mode = CMergeFile::kAllPages, const std::string& pages = {})
    {
        // Each entry lives on the heap, so the reference returned below stays valid when later
        // pushes grow the vector.
        auto entry = std::make_unique<CMergeFile>();
        // EXPECT rather than ASSERT: a refused file is reported, but the entry is still added and
        // the test goes on.
        EXPECT_TRUE(entry->Initialize(host::ASPathName(file(name)))) << name;
        entry->SetMergeMode(mode);
        entry->SetPages(pages.c_str());
        mEntries.push_back(std::move(entry));
        return *mEntries.back();
    }
    // Borrowed pointers in the order the entries were made, which is the row order the merge
    // follows; they dangle once mEntries is cleared.
    std::vector<CMergeFile*> List()
    {
        std::vector<CMergeFile*> list;
        for (auto& entry : mEntries)
            list.push_back(entry.get());
        return list;
    }
    // Saves the merged document and closes it; answers the file.
    std::string Save(const ListMergeOutcome& outcome, const std::string& name = "merged.pdf")
    {
        EXPECT_FALSE(outcome.document.isNull());
        const std::string path = file(name);
        host::saveDocument(outcome.document, host::ASPathName(path), host::saveflags::Full);
        // The document is closed here, so the outcome's document must not be used after Save
        // returns.
        host::closeDocument(outcome.document);
        std::string report;
        // The saved file must also pass qpdf's structural check; the report says why when it does
        // not.
        EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;
        return path;
    }

    std::vector<std::unique_ptr<CMergeFile>> mEntries;
};

TEST_F(CListMergeTest, PagesOfEachRowInOrderWithTheFirstInputsInformation)
{
    testsupport::PdfBuilder().labelPrefix("A").pages(10).info("Title", "Alpha").write(file("a.pdf"));
    testsupport::PdfBuilder().labelPrefix("B").pages(5).info("Title", "Beta").info("Author", "Bob").write(file("b.pdf"));
    // "1-3" takes three of A's ten pages and B gives all five, so 3 + 5 = 8 pages.
    Entry("a.pdf", CMergeFile::kPageText, "1-3");
    Entry("b.pdf");
    ScriptedProgress progress;
    const ListMergeOutcome outcome = CListMerge::Merge(List(), progress);

    EXPECT_FALSE(outcome.stopped);
    const std::string merged = Save(outcome);
    EXPECT_EQ(testsupport::pdfInfoPages(merged), 8);
    EXPECT_EQ(testsupport::pdfText(merged), "A1 A2 A3 B1 B2 B3 B4 B5");
    // Only the first input's information is carried over: A has no Author, so B's Author must not
    // appear.
    EXPECT_EQ(mergetest::PdfInfoEntry(merged, "Title"), "Alpha");
    EXPECT_EQ(mergetest::PdfInfoEntry(merged, "Author"), "") << "B's author does not join A's title";
    EXPECT_TRUE(AlertMessages().empty()) << "the merge is not done until its document is where it goes";
    // Merge itself posts nothing on success; the message comes from HowItEnded, shown here the way
    // the caller would show it.
    host::alertNote(CListMerge::HowItEnded(outcome));
    EXPECT_EQ(AlertMessages(), std::vector<std::string>{"The files have been successfully merged."});
    // One step per entry, so the maximum is the entry count, 2.
    EXPECT_EQ(progress.mMaximum, 2);
    EXPECT_EQ(progress.mValues, (std::vector<int>{1, 1, 2}));
}

TEST_F(CListMergeTest, EachModeChoosesItsPagesInTheirOrder)
{
    testsupport::PdfBuilder().labelPrefix("P").pages(6).write(file("six.pdf"));
    // Each case holds a mode, a page text, zero-based start and end pages, and the text the result
    // must hold; for kStartToEnd, start 4 is P5 and end 1 is P2, and a start above the end runs
    // backwards: P5 P4 P3 P2.
    const struct {
        int mode;
        const char* pages;
        int start, end;
        const char* text;
    } cases[] = {
        {CMergeFile::kPageText, "5-3", 0, 0, "P5 P4 P3"},
        {CMergeFile::kPageText, "1-2,5", 0, 0, "P1 P2 P5"},
        {CMergeFile::kPageText, "odd", 0, 0, "P1 P3 P5"},
        {CMergeFile::kEvenPages, "", 0, 0, "P2 P4 P6"},
        {CMergeFile::kOddPages, "", 0, 0, "P1 P3 P5"},
        {CMergeFile::kFirstPage, "", 0, 0, "P1"},
        {CMergeFile::kLastPage, "", 0, 0, "P6"},
        {CMergeFile::kStartToEnd, "", 4, 1, "P5 P4 P3 P2"},
        {CMergeFile::kStartToEnd, "", 1, 2, "P2 P3"},
    };
    // Gives each case its own output name: mode0.pdf, mode1.pdf and so on.
    int run = 0;
    for (const auto& c : cases) {
        // Cleared so that each case merges one entry only.
        mEntries.clear();
        CMergeFile& entry = Entry("six.pdf", c.mode, c.pages);
        // Start and end are set for every case; the modes other than kStartToEnd are expected to
        // ignore them, as their texts show.
        entry.SetStartPage(c.start);
        entry.SetEndPage(c.end);
        ScriptedProgress progress;
        // Save closes the document, so nothing stays open across cases.
        const std::string merged = Save(CListMerge::Merge(List(), progress), "mode" + std::to_string(run++) + ".pdf");
        EXPECT_EQ(testsupport::pdfText(merged), c.text) << c.mode << " " << c.pages;
    }
}

TEST_F(CListMergeTest, BookmarksAndThreadsLeadToTheNewPages)
{
    // A's bookmark "A three" on page index 2 nests under "A one", and the thread runs over page
    // indexes 0, 2, 1.
    testsupport::PdfBuilder()
        .labelPrefix("A")
        .pages(4)
        .bookmark("A one", 0)
        .bookmark("A three", 2, 1)
        .bookmark("A four", 3)
        .thread("Story", {0, 2, 1})
        .write(file("a.pdf"));
    testsupport::PdfBuilder()
        .labelPrefix("B")
        .pages(3)
        .bookmark("B one", 0)
        .bookmark("B two", 1, 1)
        .bookmark("B three", 2)
        .write(file("b.pdf"));
    testsupport::PdfBuilder().labelPrefix("C").pages(2).bookmark("C two", 1).write(file("c.pdf"));
    // "3-1" reverses A, so new pages 1, 2 and 3 are A3, A2 and A1; B's "2-3" gives pages 4 and 5,
    // and C's first page gives page 6.
    Entry("a.pdf", CMergeFile::kPageText, "3-1");
    Entry("b.pdf", CMergeFile::kPageText, "2-3");
    Entry("c.pdf", CMergeFile::kFirstPage);
    ScriptedProgress progress;
    const std::string merged = Save(CListMerge::Merge(List(), progress));

    EXPECT_EQ(testsupport::pdfText(merged), "A3 A2 A1 B2 B3 C1");
    // A's outline becomes the outline once; B's joins beneath a bookmark
    // named after its file, which leads to B's first merged page. Bookmarks
    // of pages not merged stay behind (A four, B one, whose child takes its
    // place), and C, none of whose bookmarks lead to its merged page, adds
    // none.
    EXPECT_EQ(mergetest::OutlineOf(merged), (std::vector<std::string>{"A one -> 3", "-A three -> 1", "b.pdf -> 4",
                                                                        "-B two -> 4", "-B three -> 5"}));
    // The file is read back with qpdf, so the thread is checked apart from the merge code.
    QPDF qpdf;
    qpdf.processFile(merged.c_str());
    QPDFObjectHandle threads = qpdf.getRoot().getKey("/Threads");
    ASSERT_EQ(threads.getArrayNItems(), 1) << "the thread stays one thread";
    std::vector<QPDFObjectHandle> pages = qpdf.getAllPages();
    std::vector<int> beadPages;
    // Starting from the thread's first bead, each bead's /P page is matched by object id to its
    // 1-based position in the merged file; /N then leads on until the ring comes back to the first
    // bead.
    QPDFObjectHandle first = threads.getArrayItem(0).getKey("/F");
    QPDFObjectHandle bead = first;
    do {
        for (size_t index = 0; index < pages.size(); ++index)
            if (pages[index].getObjGen() == bead.getKey("/P").getObjGen())
                beadPages.push_back(static_cast<int>(index) + 1);
        bead = bead.getKey("/N");
    } while (bead.getObjGen() != first.getObjGen() && beadPages.size() < 10);
    // Old pages 1, 3 and 2 became pages 3, 1 and 2, since "3-1" put A3 first and A1 third.
    EXPECT_EQ(beadPages, (std::vector<int>{3, 1, 2}));
}

TEST_F(CListMergeTest, NoPageAtAllEndsWithTheErrorAndNoDocument)
{
    testsupport::PdfBuilder().pages(1).write(file("one.pdf"));
    testsupport::PdfBuilder().pages(1).write(file("another.pdf"));
    // Each input has a single page and so no even page, which leaves the merge nothing to put in.
    Entry("one.pdf", CMergeFile::kEvenPages);
    Entry("another.pdf", CMergeFile::kEvenPages);
    ScriptedProgress progress;
    const ListMergeOutcome outcome = CListMerge::Merge(List(), progress);
    EXPECT_TRUE(outcome.document.isNull());
    EXPECT_FALSE(outcome.stopped) << "the dialog closes";
    // The error comes as exactly one alert with an Ok button and icon 2, posted by Merge itself
    // rather than through HowItEnded.
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, "There was an error in merging the files.");
    EXPECT_EQ(host::recordedAlerts()[0].request.buttons, std::vector<std::string>{"Ok"});
    EXPECT_EQ(host::recordedAlerts()[0].request.icon, 2);
}

TEST_F(CListMergeTest, AnInputThatFailsStopsTheRunWithItsReason)
{
    testsupport::PdfBuilder().pages(10).write(file("ten.pdf"));
    testsupport::PdfBuilder().pages(2).write(file("two.pdf"));
    std::ofstream(file("broken.pdf")) << "%PDF-1.4 nothing else";
    // Page "12" lies outside ten.pdf's ten pages; the other two inputs are accepted first and then
    // removed or spoilt, so their fault shows only when the merge opens them.
    const struct {
        const char* name;
        const char* pages;
        std::string message;
    } cases[] = {
        {"ten.pdf", "12", "The page range 12 must be well defined."},
        {"gone.pdf", "", "The file '" + file("gone.pdf") + "' doesn't exist."},
        {"broken.pdf", "", "The file '" + file("broken.pdf") + "' is malformed."},
    };
    for (const auto& c : cases) {
        // Cleared for each case, since each case expects exactly one alert.
        host::clearRecordedAlerts();
        mEntries.clear();
        // two.pdf comes first, so each failing input is the second row, after one that merges.
        Entry("two.pdf");
        if (std::string(c.name) == "ten.pdf") {
            Entry(c.name, CMergeFile::kPageText, c.pages);
        } else {
            // Accepted when added; gone or spoilt before the merge.
            testsupport::PdfBuilder().pages(1).write(file(c.name));
            Entry(c.name);
            if (std::string(c.name) == "gone.pdf")
                std::filesystem::remove(file(c.name));
            else
                std::ofstream(file(c.name), std::ios::trunc) << "%PDF-1.4 nothing else";
        }
        ScriptedProgress progress;
        const ListMergeOutcome outcome = CListMerge::Merge(List(), progress);
        // A stop leaves no document at all, not even the part merged before the failure.
        EXPECT_TRUE(outcome.stopped) << c.name;
        EXPECT_TRUE(outcome.document.isNull());
        EXPECT_EQ(AlertMessages(), std::vector<std::string>{c.message}) << "no end message follows";
    }
}

TEST_F(CListMergeTest, APageThatCannotBeReadIsLeftOutAndReported)
{
    // The file has three pages and its second cannot be read, as the expected text "D1 D3" shows.
    mergetest::WriteWithUnreadablePage(file("damaged.pdf"), "D", 3, 1);
    testsupport::PdfBuilder().labelPrefix("B").pages(2).write(file("b.pdf"));
    Entry("damaged.pdf");
    Entry("b.pdf");
    ScriptedProgress progress;
    const ListMergeOutcome outcome = CListMerge::Merge(List(), progress);

    EXPECT_FALSE(outcome.stopped);
    // The run is not stopped; the damaged input is only listed among those with missing pages.
    EXPECT_EQ(outcome.inputsWithMissingPages, std::vector<std::string>{file("damaged.pdf")});
    host::alertNote(CListMerge::HowItEnded(outcome));
    EXPECT_EQ(AlertMessages(), std::vector<std::string>{"The merge did not complete. What became of each file:\n"
                                                        "Pages of '" + file("damaged.pdf") + "' could not be inserted."});
    const std::string merged = Save(outcome);
    EXPECT_EQ(testsupport::pdfText(merged), "D1 D3 B1 B2") << "no empty page stands in for D2";
}

TEST_F(CListMergeTest, CancelOffersTheInputsDoneSoFar)
{
    // Five one-page inputs, labelled F1-1 to F5-1.
    for (const char* name : {"1", "2", "3", "4", "5"})
        testsupport::PdfBuilder().labelPrefix(std::string("F") + name + "-").pages(1).write(file(name + std::string(".pdf")));
    for (const char* name : {"1", "2", "3", "4", "5"})
        Entry(name + std::string(".pdf"));
    // Built with 2, the scripted progress ends the run after two inputs, as the expected text
    // "F1-1 F2-1" shows.
    ScriptedProgress progress(2);
    const ListMergeOutcome outcome = CListMerge::Merge(List(), progress);
    // The run is cancelled, yet the outcome still carries a document of the inputs done so far,
    // which Save writes and checks.
    EXPECT_TRUE(outcome.cancelled);
    const std::string merged = Save(outcome);
    EXPECT_EQ(testsupport::pdfText(merged), "F1-1 F2-1");
}

TEST_F(CListMergeTest, AStopWhileTheOutputIsWrittenLeavesTheEarlierFileAsItWas)
{
    testsupport::PdfBuilder().labelPrefix("A").pages(2).write(file("a.pdf"));
    testsupport::PdfBuilder().labelPrefix("E").pages(1).write(file("out.pdf"));
    // Reads a whole file as bytes, to compare out.pdf before and after the run.
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string earlier = bytes(file("out.pdf"));
    Entry("a.pdf");
    // Goes through RunListMerge with an output path, so the save to out.pdf is part of the run.
    merge::ListMergeOptions options;
    options.entries = List();
    options.output = file("out.pdf");
    // Heard by the save only: the run last asked for a stop before it.
    ScriptedProgress progress;
    // Set just before the run and cleared right after, so the request reaches this run and no
    // later test.
    host::requestCancel();
    const merge::ListResult result = merge::RunListMerge(options, progress);
    host::clearCancel();
    // The run reports Cancelled with no outputs, and out.pdf keeps its earlier bytes.
    EXPECT_EQ(result.result.outcome, run::Outcome::Cancelled);
    EXPECT_TRUE(result.result.outputs.empty());
    EXPECT_EQ(bytes(file("out.pdf")), earlier);
    // The folder must hold exactly its two files, which shows the run left no temporary behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 2u) << "a.pdf and out.pdf, and no temporary";
}

TEST_F(CListMergeTest, AThousandFilesMergeWithFewFileDescriptors)
{
    // Each input has two pages and a bookmark on its second page.
    const int files = 1000;
    for (int index = 0; index < files; ++index)
        testsupport::PdfBuilder()
            .labelPrefix("F" + std::to_string(index) + "-")
            .pages(2)
            .bookmark("Mark " + std::to_string(index), 1)
            .write(file("in" + std::to_string(index) + ".pdf"));
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit tight = saved;
    // Only the soft limit is lowered to 64, far below the thousand inputs, so the merge passes
    // only if it does not keep every input open at once; the saved limit is put back right after
    // Merge, before Save.
    tight.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &tight);
    for (int index = 0; index < files; ++index)
        Entry("in" + std::to_string(index) + ".pdf", CMergeFile::kLastPage);
    ScriptedProgress progress;
    const ListMergeOutcome outcome = CListMerge::Merge(List(), progress);
    setrlimit(RLIMIT_NOFILE, &saved);

    ASSERT_FALSE(outcome.document.isNull());
    const std::string merged = Save(outcome);
    EXPECT_EQ(testsupport::pdfInfoPages(merged), files);
    // The 1000th page is the last page of in999.pdf.
    EXPECT_EQ(testsupport::pdfText(merged, files, files), "F999-2");
    const std::vector<std::string> outline = mergetest::OutlineOf(merged);
    // The first file adds its one bookmark and each of the other 999 adds a holder and its item: 1
    // + 2 × 999 = 1999.
    ASSERT_EQ(outline.size(), 2u * files - 1) << "the first file's outline, then one holder and item per file";
    EXPECT_EQ(outline.back(), "-Mark 999 -> 1000");
}

TEST_F(CListMergeTest, AnEmptyListDoesNothing)
{
    ScriptedProgress progress;
    // An empty list makes no document and posts no alert, and the progress is expected to report a
    // maximum of -1.
    const ListMergeOutcome outcome = CListMerge::Merge({}, progress);
    EXPECT_TRUE(outcome.document.isNull());
    EXPECT_TRUE(host::recordedAlerts().empty());
    EXPECT_EQ(progress.mMaximum, -1);
}

} // namespace
