// The bookmark builder on the LaTeX-made manual: criteria taken from one
// heading of each level rebuild the manual's own outline, in the window's
// engine and through orvindale-batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "BookmarkTestSupport.h"
#include "BuilderFixtures.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "Radidezive/Engine/BuildRun.h"
#include "host/outlines.h"
#include "host/words.h"

using namespace buildtest;

namespace {

std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

struct Entry {
    int depth;
    std::string title;
    int page;
    bool operator==(const Entry&) const = default;
};

// The top two levels in outline order.
std::vector<Entry> TopTwoLevels(const std::vector<outlinetest::Item>& items)
{
    std::vector<Entry> entries;
    for (const outlinetest::Item& item : items) {
        entries.push_back({0, item.title, item.page});
        for (const outlinetest::Item& kid : item.kids)
            entries.push_back({1, kid.title, kid.page});
    }
    return entries;
}

// The share of `original` found in `rebuilt` in the same order (the longest
// common subsequence), each with its title, level and page.
double ShareInOrder(const std::vector<Entry>& original, const std::vector<Entry>& rebuilt)
{
    std::vector<std::vector<int>> common(original.size() + 1, std::vector<int>(rebuilt.size() + 1, 0));
    for (size_t i = 1; i <= original.size(); ++i)
        for (size_t j = 1; j <= rebuilt.size(); ++j)
            common[i][j] = original[i - 1] == rebuilt[j - 1] ? common[i - 1][j - 1] + 1
                                                              : std::max(common[i - 1][j], common[i][j - 1]);
    return original.empty() ? 0.0 : double(common[original.size()][rebuilt.size()]) / double(original.size());
}

// Criteria picked from the first section heading and its first subsection.
std::unique_ptr<host::ASCab> ManualCriteria(const host::PDDoc& doc, const std::vector<outlinetest::Item>& original)
{
    const std::shared_ptr<const host::WordFinder> finder = host::wordFinderFor(doc);
    const outlinetest::Item& section = original.at(0);
    const outlinetest::Item& subsection = section.kids.at(0);
    auto cab = bmktest::Cab();
    PutLevelFromStyle(*cab, 1, StyleOf(finder->pageWords(section.page), "Getting"));
    PutLevelFromStyle(*cab, 2, StyleOf(finder->pageWords(subsection.page), "Unpacking"));
    return cab;
}

TEST(BuilderManual, RebuildsTheOriginalOutline)
{
    testsupport::ScratchFolder folder;
    std::filesystem::copy_file(Manual(), folder.file("manual.pdf"));
    const std::vector<Entry> original = TopTwoLevels(outlinetest::ReadOutline(Manual()));
    ASSERT_GE(original.size(), 10u);

    bmktest::OpenPdf pdf(folder.file("manual.pdf"));
    auto cab = ManualCriteria(pdf.doc(), outlinetest::ReadOutline(Manual()));
    run::Job job;
    ASSERT_EQ(bookmarks::RunBookmarkBuild({cab.get(), pdf.doc()}, job).outcome, run::Outcome::Done);
    const std::vector<Entry> rebuilt = TopTwoLevels(pdf.SavedOutline());
    const double share = ShareInOrder(original, rebuilt);
    EXPECT_GE(share, 0.95) << "rebuilt " << outlinetest::Shape(pdf.SavedOutline());
}

TEST(BuilderManual, BatchCommandBuildsFromSetKeys)
{
    testsupport::ScratchFolder folder;
    std::filesystem::copy_file(Manual(), folder.file("manual.pdf"));
    const std::vector<Entry> original = TopTwoLevels(outlinetest::ReadOutline(Manual()));
    // The sizes LaTeX sets \section and \subsection in at 11 points.
    const std::string arguments =
        "--command BuilderCmd --set mtype1:int=0 --set misFontName1:bool=true --set mfontName1:text=CMBX12 "
        "--set misFontSize1:bool=true --set mfontSize1:double=14.35 --set mfontSizeTol1:double=0.2 "
        "--set mtype2:int=0 --set misFontName2:bool=true --set mfontName2:text=CMBX12 "
        "--set misFontSize2:bool=true --set mfontSize2:double=11.96 --set mfontSizeTol2:double=0.2 "
        "--set mbuilderColapse:bool=false --output-dir out manual.pdf";
    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, arguments, output), 0) << output;
    const std::vector<outlinetest::Item> rebuilt = outlinetest::ReadOutline(folder.file("out/manual.pdf"));
    EXPECT_GE(ShareInOrder(original, TopTwoLevels(rebuilt)), 0.95) << outlinetest::Shape(rebuilt);
    EXPECT_EQ(rebuilt.at(0).title, "Contents"); // the contents heading is a section heading too
}

// The dblatex manual: 339 bookmarks; its chapter titles ("Installing the
// Package" on page 21) are set in 22.3138 points.
TEST(BuilderDblatexManual, ABuildThatFindsNothingLeavesEveryBookmarkAndSaysSo)
{
    testsupport::ScratchFolder folder;
    std::filesystem::copy_file(testsupport::dblatexManual(), folder.file("manual.pdf"));
    ASSERT_EQ(outlinetest::CountItems(outlinetest::ReadOutline(folder.file("manual.pdf"))), 339);

    // Overwrite (the default) with a size no heading has.
    auto cab = bmktest::Cab();
    PutSizeLevel(*cab, 1, 50);
    {
        bmktest::OpenPdf pdf(folder.file("manual.pdf"));
        run::Job job;
        const run::Result result = bookmarks::RunBookmarkBuild({cab.get(), pdf.doc()}, job);
        EXPECT_EQ(result.outcome, run::Outcome::NothingDone);
        EXPECT_EQ(result.Count("pages"), 143);
        EXPECT_EQ(result.Count("headings"), 0);
        EXPECT_EQ(outlinetest::CountItems(pdf.SavedOutline()), 339);
    }

    // The batch command fails the file with the reason and writes nothing.
    std::string output;
    EXPECT_NE(testsupport::runBatch(folder,
                                    "--command BuilderCmd --set mtype1:int=0 --set misFontSize1:bool=true "
                                    "--set mfontSize1:double=50 --output-dir out manual.pdf",
                                    output),
              0)
        << output;
    EXPECT_NE(output.find(kNoHeadingFound), std::string::npos) << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out/manual.pdf")));
    EXPECT_EQ(outlinetest::CountItems(outlinetest::ReadOutline(folder.file("manual.pdf"))), 339);
}

TEST(BuilderDblatexManual, ASizeTakenFromAHeadingMatchesThatHeadingAtToleranceZero)
{
    testsupport::ScratchFolder folder;
    std::filesystem::copy_file(testsupport::dblatexManual(), folder.file("manual.pdf"));
    bmktest::OpenPdf pdf(folder.file("manual.pdf"));
    const host::TextStyle style = StyleOf(host::wordFinderFor(pdf.doc())->pageWords(20), "Installing");
    // The size as the level dialog keeps it: two decimals.
    const double shown = std::round(host::fixedToDouble(style.fontSize) * 100) / 100;
    ASSERT_NE(host::fixedFromDouble(shown), style.fontSize) << "the heading's size has more than two decimals";
    auto cab = bmktest::Cab();
    PutSizeLevel(*cab, 1, shown);
    cab->putDouble(LevelKey(levelkeys::FontSizeTol, 1), 0.0);
    run::Job job;
    const run::Result result = bookmarks::RunBookmarkBuild({cab.get(), pdf.doc()}, job);
    ASSERT_EQ(result.outcome, run::Outcome::Done);
    EXPECT_GT(result.Count("headings"), 0);
    const std::vector<outlinetest::Item> rebuilt = pdf.SavedOutline();
    const auto installing = std::find_if(rebuilt.begin(), rebuilt.end(), [](const outlinetest::Item& item) {
        return item.title == "Installing the Package";
    });
    ASSERT_NE(installing, rebuilt.end()) << outlinetest::Shape(rebuilt);
    EXPECT_EQ(installing->page, 20);
}

} // namespace
