// The five bookmark batch commands the way a user runs them: through
// orvindale-batch, on the LaTeX manual and on small fixtures, with the
// outputs read back by qpdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "Platform/TFileSpecifier.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"

using namespace bmktest;

namespace {

// The manual every test here starts from; SetUp copies it into the test's scratch folder, so each
// command runs on a copy.
std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

// Every title with the page it lands on.
void Pages(const std::vector<outlinetest::Item>& items, std::map<std::string, int>& pages)
{
    // Recurses through the kids, so nested titles land in the same flat map; a title that occurs
    // twice keeps the page of its last occurrence in depth-first order.
    for (const outlinetest::Item& item : items) {
        pages[item.title] = item.page;
        Pages(item.kids, pages);
    }
}

// Each test gets a fresh scratch folder that holds manual.pdf; Run and Outline name their files
// relative to that folder.
class BookmarkCommands : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::copy_file(Manual(), folder.file("manual.pdf")); }
    int Run(const std::string& arguments)
    {
        // The tool's printed text goes into output, which each assertion prints on failure; the
        // status is its exit code, 0 for a run that is done and 1 for one that failed, as the
        // tests read it.
        const int status = testsupport::runBatch(folder, arguments, output);
        return status;
    }
    std::vector<outlinetest::Item> Outline(const std::string& name)
    {
        std::string report;
        // The qpdf structure check comes first, so a file that still yields an outline but is
        // broken fails the test.
        EXPECT_TRUE(testsupport::qpdfCheck(folder.file(name), &report)) << report;
        QPDF pdf;
        pdf.processFile(folder.file(name).c_str());
        EXPECT_EQ(outlinetest::WrongCount(pdf), "");
        return outlinetest::ReadOutline(pdf);
    }
    testsupport::ScratchFolder folder;
    std::string output;
};

TEST_F(BookmarkCommands, AreListedWithTheirGroup)
{
    // Each command must sit on its own line, followed by two spaces and its group in parentheses;
    // the trailing newline in the search keeps a longer name or another group from matching.
    ASSERT_EQ(Run("--list-commands"), 0) << output;
    for (const char* name : {"EditBookmarkCmd", "FindBookmarkCmd", "DeleteBookmarkCmd", "BuilderCmd", "SortBookmarkCmd"})
        EXPECT_NE(output.find(std::string(name) + "  (Links & Bookmarks)\n"), std::string::npos) << output;
}

TEST_F(BookmarkCommands, SortLevelOneOfTheManualKeepsEveryPage)
{
    std::map<std::string, int> before;
    Pages(Outline("manual.pdf"), before);
    // The first run sorts the manual's first level descending; the second sorts that result back
    // up, so both directions are seen and the round trip has to restore the original top order.
    ASSERT_EQ(Run("--command SortBookmarkCmd --set mtext:text=L1 --set msortAscending:bool=false "
                  "--save-as down.pdf manual.pdf"),
              0)
        << output;
    const std::vector<outlinetest::Item> down = Outline("down.pdf");
    EXPECT_EQ(outlinetest::TopTitles(down), (std::vector<std::string>{"5 Care", "4 Delivery", "3 Printing", "2 The feeder",
                                                         "1 Getting started"}));
    ASSERT_EQ(Run("--command SortBookmarkCmd --set mtext:text=L1 --save-as up.pdf down.pdf"), 0) << output;
    const std::vector<outlinetest::Item> up = Outline("up.pdf");
    EXPECT_EQ(outlinetest::TopTitles(up), (std::vector<std::string>{"1 Getting started", "2 The feeder", "3 Printing", "4 Delivery",
                                                       "5 Care"}));
    std::map<std::string, int> after;
    Pages(up, after);
    // Sorting moves bookmarks but not their destinations: every title still lands on the page it
    // had in the manual.
    EXPECT_EQ(after, before);
    // Comparing shapes with the untouched manual shows the two sorts left the nested levels as
    // they were.
    EXPECT_EQ(outlinetest::Shape(up), outlinetest::Shape(Outline("manual.pdf")));
}

TEST_F(BookmarkCommands, ARefusedSortSpecificationFailsAndChangesNothing)
{
    // A digit and an empty text are both refused as sort specifications; each run exits 1, names
    // the input as failed and writes no output file.
    EXPECT_EQ(Run("--command SortBookmarkCmd --set mtext:text=9 --save-as out.pdf manual.pdf"), 1) << output;
    EXPECT_NE(output.find("manual.pdf: failed"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
    EXPECT_EQ(Run("--command SortBookmarkCmd --set mtext:text= --save-as out.pdf manual.pdf"), 1) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
}

TEST_F(BookmarkCommands, FindDeletesExactlyTheMatchesWithTheirSubtrees)
{
    // With these settings every title containing "the" in any case goes, together with its
    // children: "2 The feeder" disappears with all its kids, while "1 Getting started" stays with
    // both of its children.
    ASSERT_EQ(Run("--command FindBookmarkCmd --set mtext:text=the --set mcaseSensitive:bool=false "
                  "--set mcomplete:bool=false --set mstate:int=0 --save-as out.pdf manual.pdf"),
              0)
        << output;
    EXPECT_EQ(outlinetest::Shape(Outline("out.pdf")),
              "1 Getting started(1.1 Unpacking,1.2 Safety) 3 Printing(3.1 Settings) 4 Delivery(4.2 Counting) "
              "5 Care(5.1 Cleaning)");
    // A search that matches nothing counts as a failure, exit 1, and is not treated as a run that
    // changed nothing.
    EXPECT_EQ(Run("--command FindBookmarkCmd --set mtext:text=nowhere --set mstate:int=0 --save-as none.pdf manual.pdf"), 1)
        << "nothing matched";
}

TEST_F(BookmarkCommands, DeleteAllLeavesNoBookmarks)
{
    // Deleting needs no settings; the page count of 19 shows that only the outline went and every
    // page stayed.
    ASSERT_EQ(Run("--command DeleteBookmarkCmd --save-as out.pdf manual.pdf"), 0) << output;
    EXPECT_TRUE(Outline("out.pdf").empty());
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("out.pdf")), 19);
    // Run again in place on the result: a document that already has no bookmarks counts as done,
    // exit 0.
    ASSERT_EQ(Run("--command DeleteBookmarkCmd out.pdf"), 0) << "a document without bookmarks is done: " << output;
}

TEST_F(BookmarkCommands, ADocumentWhoseSecurityForbidsChangesIsRefused)
{
    // The user password is empty, so the file opens, but its permissions forbid changes; the run
    // must fail with that message and leave no output.
    SmallOutline().encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    EXPECT_EQ(Run("--command DeleteBookmarkCmd --save-as out.pdf locked.pdf"), 1) << output;
    EXPECT_NE(output.find("does not allow its bookmarks to be changed"), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
}

TEST_F(BookmarkCommands, EditAppliesATreeFromAParameterFile)
{
    testsupport::AppDataScope scope;
    // Two bookmarks out of page order, Index on page 18 and then Cover on page 0, so the result
    // shows whether they keep the order they were given.
    testsupport::PdfBuilder().pages(19).bookmark("Index", 18).bookmark("Cover", 0).write(folder.file("tree.pdf"));
    const host::PDDoc tree = host::openDocument(host::ASPathName(folder.file("tree.pdf")));
    auto cab = Cab();
    // The cabinet takes the tree document; the document is closed only after the put has returned.
    ASSERT_TRUE(ASCabPutPDF(cab.get(), kPITreePDF, tree));
    host::closeDocument(tree);
    // kTreeBefore places the tree ahead of the manual's own bookmarks; mtreeCount is set to the
    // two bookmarks in tree.pdf.
    cab->putInteger(kPITreeInsertion, kTreeBefore);
    cab->putInteger("mtreeCount", 2);
    TFileSpecifier file(folder.file("tree.cab").c_str());
    // Written into the scratch folder, where --params finds it by its bare name.
    ASSERT_TRUE(SaveAsCabToFile(cab.get(), file));
    ASSERT_EQ(Run("--command EditBookmarkCmd --params tree.cab --save-as out.pdf manual.pdf"), 0) << output;
    const std::vector<outlinetest::Item> items = Outline("out.pdf");
    // At least three entries: the two inserted bookmarks in the given order, then the manual's
    // first chapter, which shows the tree went before the existing outline.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items[0].title, "Index");
    EXPECT_EQ(items[0].page, 18);
    EXPECT_EQ(items[1].title, "Cover");
    EXPECT_EQ(items[2].title, "1 Getting started");
}

TEST_F(BookmarkCommands, RunInASequence)
{
    {
        // The stream lives in its own block, so the file is flushed and closed before the batch
        // tool reads it.
        std::ofstream sequence(folder.file("steps.seq"));
        // The header line comes first; each command line opens a step, and the indented set lines
        // below it belong to that step.
        sequence << "orvindale-sequence 1\n"
                    "command SortBookmarkCmd\n"
                    "  set mtext:text=L2\n"
                    "  set msortAscending:bool=false\n"
                    "command FindBookmarkCmd\n"
                    "  set mtext:text=Care\n"
                    "  set mcomplete:bool=false\n"
                    "  set mstate:int=0\n";
    }
    // The steps run in order on one document: sorting at L2 descending reverses each chapter's
    // children, then the search removes "5 Care" with its subtree, and the chapters keep their
    // order.
    ASSERT_EQ(Run("--sequence steps.seq --save-as out.pdf manual.pdf"), 0) << output;
    EXPECT_EQ(outlinetest::Shape(Outline("out.pdf")),
              "1 Getting started(1.2 Safety,1.1 Unpacking) 2 The feeder(2.2 Guides,2.1 Loading paper) "
              "3 Printing(3.2 The first run,3.1 Settings) 4 Delivery(4.2 Counting,4.1 The guard)");
}

} // namespace
