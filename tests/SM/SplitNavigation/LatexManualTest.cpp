// A real manual made by pdflatex with hyperref (links and bookmarks by named
// destination, a /Names /Dests tree, contents, cross-references, a web
// address), split several ways: every link and bookmark of every output,
// read back with qpdf and followed, lands on the page its source target
// shows, in whichever output holds it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"
#include "SM/Engine/Split/SplitParams.h"

using namespace navtest;

namespace {

struct SplitCase {
    const char* what;
    int method;
    int pagesPerFile;
    int lower, upper;
    std::string pageRange;
};

class LatexManual : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LatexManual, EveryLinkAndBookmarkOfEveryOutputLandsOnItsPage)
{
    const SplitCase& test = GetParam();
    testsupport::ScratchFolder folder;
    const std::string source = folder.file("manual.pdf");
    std::filesystem::copy_file(std::string(ORVINDALE_TEST_DATA) + "/manual.pdf", source);
    std::filesystem::create_directories(folder.file("out"));
    auto params = Params(test.method, folder.file("out"), "press");
    params->putInteger(SplitParams::kPagesPerFile, test.pagesPerFile);
    params->putInteger(SplitParams::kBookmarkLowerLevel, test.lower);
    params->putInteger(SplitParams::kBookmarkUpperLevel, test.upper);
    params->putString(SplitParams::kPageRange, test.pageRange);
    ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);

    Outputs outputs;
    const std::vector<std::string> sourceTexts = PageTexts(source);
    ASSERT_EQ(sourceTexts.size(), 19u);
    // Which source page each output page is, by its text (the page numbers
    // in the footers make every page's text its own).
    std::map<std::string, int> sourcePageOfText;
    for (size_t page = 0; page < sourceTexts.size(); ++page)
        sourcePageOfText[sourceTexts[page]] = static_cast<int>(page);
    std::set<int> placed;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.file("out")))
        files.push_back(entry.path().string());
    ASSERT_GT(files.size(), 1u);
    for (const std::string& file : files)
        for (const std::string& text : PageTexts(file))
            placed.insert(sourcePageOfText.at(text));

    // Where each source bookmark leads, by title.
    std::map<std::string, Landing> bookmarkTargets;
    for (auto& [item, depth] : outputs.Bookmarks(source))
        bookmarkTargets[outputs.Title(item)] = outputs.Follow(source, item);

    int linksFollowed = 0;
    int bookmarksFollowed = 0;
    for (const std::string& file : files) {
        SCOPED_TRACE(file);
        EXPECT_TRUE(testsupport::qpdfCheck(file));
        const std::vector<std::string> texts = PageTexts(file);
        for (size_t page = 0; page < texts.size(); ++page) {
            const int sourcePage = sourcePageOfText.at(texts[page]);
            std::vector<Handle> links = outputs.Annotations(file, static_cast<int>(page));
            const std::vector<Handle> sourceLinks = outputs.Annotations(source, sourcePage);
            ASSERT_EQ(links.size(), sourceLinks.size());
            for (size_t index = 0; index < links.size(); ++index) {
                Handle sourceLink = sourceLinks[index];
                Handle sourceAction = sourceLink.getKey("/A");
                if (sourceAction.getKey("/S").getName() == "/URI") {
                    EXPECT_EQ(links[index].getKey("/A").unparseResolved(), sourceAction.unparseResolved());
                    continue;
                }
                const Landing target = outputs.Follow(source, sourceLink);
                ASSERT_FALSE(target.file.empty()) << "source page " << sourcePage << " link " << index;
                // A target left out of every output is left as it was.
                if (!placed.count(target.page))
                    continue;
                EXPECT_EQ(outputs.TextAt(outputs.Follow(file, links[index])), sourceTexts[static_cast<size_t>(target.page)])
                    << "page " << page << " link " << index;
                ++linksFollowed;
            }
        }
        for (auto& [item, depth] : outputs.Bookmarks(file)) {
            const std::string title = outputs.Title(item);
            const Landing target = bookmarkTargets.at(title);
            // Kept above the bookmarks of this output, its own page in none.
            if (!placed.count(target.page))
                continue;
            EXPECT_EQ(outputs.TextAt(outputs.Follow(file, item)), outputs.TextAt(target)) << title;
            ++bookmarksFollowed;
        }
    }
    EXPECT_GT(linksFollowed, 20);
    EXPECT_GT(bookmarksFollowed, 5);
}

INSTANTIATE_TEST_SUITE_P(
    Splits, LatexManual,
    ::testing::Values(SplitCase{"groups of five", SplitParams::kMethodPageGroups, 5, 1, 5, ""},
                      SplitCase{"single pages", SplitParams::kMethodPageGroups, 1, 1, 5, ""},
                      SplitCase{"top-level bookmarks", SplitParams::kMethodBookmarks, 1, 1, 1, ""},
                      SplitCase{"two levels of bookmarks", SplitParams::kMethodBookmarks, 1, 1, 2, ""},
                      SplitCase{"page ranges with gaps", SplitParams::kMethodPageRange, 1, 1, 5, "1-4;6-12;3,15-19;"}),
    [](const ::testing::TestParamInfo<SplitCase>& info) {
        std::string name = info.param.what;
        std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace
