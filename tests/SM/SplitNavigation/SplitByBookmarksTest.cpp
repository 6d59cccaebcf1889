// Split by bookmark levels: where outputs begin, how titles become file
// names, and what each output holds.
#include <gtest/gtest.h>

#include <filesystem>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"
#include "SM/Engine/Split/CSplitEngineBookmarks.h"
#include "SM/Engine/Split/SplitParams.h"

using namespace navtest;
using Node = CSplitEngineBookmarks::_bookmarkInfoNode;

namespace {

// Going by the cases, '.', ':', '/', '*', '?', '"', '<', '>', '|', backslash and tab each become
// '_', and ".PDF" is appended. The stem is cut to 27 characters, not bytes: "Überblick über die
// Größen d" has 27 characters but more bytes. An empty title gives ".PDF" alone.
TEST(BookmarkFileNames, TitlesBecomeNamesAFileCanHold)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Intro", "Intro.PDF"},
        {"Chapter 1.2: Intro/Setup", "Chapter 1_2_ Intro_Setup.PDF"},
        {"a*b?c\"d<e>f|g\\h\ti", "a_b_c_d_e_f_g_h_i.PDF"},
        {"An overly long chapter title that goes on", "An overly long chapter titl.PDF"},
        {"Überblick über die Größen der Seiten", "Überblick über die Größen d.PDF"},
        {"", ".PDF"},
    };
    for (const auto& [title, name] : cases)
        EXPECT_EQ(CSplitEngineBookmarks::FileNameFromTitle(title), name) << title;
}

// Names count as repeats regardless of case ("intro.pdf" repeats "Intro.PDF"). The first one keeps
// its name, and later ones get the lowest free number from 2, keeping their own case. "Intro2.PDF"
// finds 2 already taken by "intro2.pdf" and becomes "Intro22.PDF".
TEST(BookmarkFileNames, RepeatedNamesGetNumbersWithinTheLimit)
{
    CSplitEngineBookmarks engine;
    // A 27-character stem is exactly the limit, so it is kept whole and only ".PDF" is added.
    const std::string long27 = CSplitEngineBookmarks::FileNameFromTitle("Twenty seven characters, ok");
    ASSERT_EQ(long27, "Twenty seven characters, ok.PDF");
    engine.SetBookmarkArray({{0, "Intro.PDF"},
                             {1, "intro.pdf"},
                             {2, "Intro.PDF"},
                             {3, "Intro2.PDF"},
                             {4, long27},
                             {5, long27},
                             {6, "Other.PDF"}});
    // The repeated long27 is shortened before its number is added: "Twenty seven characters, ok"
    // drops "s, ok" and becomes "Twenty seven character2".
    engine.FixDuplicateTitlesInBookmarkArray(CSplitEngineBookmarks::kFileNameLimit);
    std::vector<std::string> names;
    for (const Node& node : engine.BookmarkArray())
        names.push_back(node.fileName);
    // A name made unique may meet one that was there ("Intro2"); a repeated
    // 27-character name loses five characters and stays 27 long.
    EXPECT_EQ(names, (std::vector<std::string>{"Intro.PDF", "intro2.pdf", "Intro3.PDF", "Intro22.PDF", long27,
                                               "Twenty seven character2.PDF", "Other.PDF"}));
}

class SplitByBookmarks : public SplitFolderTest {
protected:
    // Only bookmarks at depths from lower to upper start outputs, with level 1 meaning depth 0.
    // The names are the base, '_' and the title. kNameNothing adds nothing further to the names.
    CSplitEngine::Outcome Split(int lower, int upper, const std::string& base = "Manual")
    {
        auto params = Params(SplitParams::kMethodBookmarks, OutFolder(), base);
        params->putInteger(SplitParams::kBookmarkLowerLevel, lower);
        params->putInteger(SplitParams::kBookmarkUpperLevel, upper);
        params->putInteger(SplitParams::kOutputFilenameOptions, SplitParams::kNameNothing);
        return RunSplit(source, *params);
    }
};

TEST_F(SplitByBookmarks, TopLevelBookmarksStartTheFilesNamedAfterThem)
{
    // The bookmark arguments are title, 0-based page and depth. linkToDest(1, 9) puts a link on
    // page index 1 that leads to page index 9, which the end of the test follows to "Page10".
    testsupport::PdfBuilder()
        .pages(12)
        .bookmark("Intro", 0)
        .bookmark("Details", 2, 1)
        .bookmark("Setup", 4, 0, true)
        .bookmark("Usage", 8)
        .bookmark("Examples", 10, 1)
        .linkToDest(1, 9)
        .write(source);
    // Levels 1 to 1 pick only the depth-0 bookmarks Intro (0), Setup (4) and Usage (8). So outputs
    // hold pages 1-4, 5-8 and 9-12, and Details and Examples stay as inner bookmarks.
    ASSERT_EQ(Split(1, 1), CSplitEngine::Outcome::Done);
    ASSERT_EQ(OutputNames(), (std::vector<std::string>{"Manual_Intro.pdf", "Manual_Setup.pdf", "Manual_Usage.pdf"}));
    EXPECT_EQ(testsupport::pdfText(Out("Manual_Intro.pdf")), "Page1 Page2 Page3 Page4");
    EXPECT_EQ(testsupport::pdfText(Out("Manual_Setup.pdf")), "Page5 Page6 Page7 Page8");
    EXPECT_EQ(testsupport::pdfText(Out("Manual_Usage.pdf")), "Page9 Page10 Page11 Page12");

    Outputs outputs;
    const std::vector<std::pair<std::string, std::vector<std::string>>> outlines = {
        {"Manual_Intro.pdf", {"Intro", "Details"}},
        {"Manual_Setup.pdf", {"Setup"}},
        {"Manual_Usage.pdf", {"Usage", "Examples"}},
    };
    // The page text each title must reach, looked up by title rather than by order.
    const std::map<std::string, std::string> lands = {
        {"Intro", "Page1"}, {"Details", "Page3"}, {"Setup", "Page5"}, {"Usage", "Page9"}, {"Examples", "Page11"}};
    for (const auto& [file, titles] : outlines) {
        std::vector<std::string> found;
        for (auto& [item, depth] : outputs.Bookmarks(Out(file))) {
            found.push_back(outputs.Title(item));
            const Landing landing = outputs.Follow(Out(file), item);
            // Each bookmark must land in the output it belongs to, not in another file.
            EXPECT_EQ(landing.file, Out(file)) << outputs.Title(item);
            EXPECT_EQ(outputs.TextAt(landing), lands.at(outputs.Title(item)));
        }
        EXPECT_EQ(found, titles) << file;
    }
    // Links between the files name them as written.
    Handle link = outputs.Annotations(Out("Manual_Intro.pdf"), 1).at(0);
    EXPECT_EQ(link.getKey("/A").getKey("/F").getUTF8Value(), "Manual_Usage.pdf");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("Manual_Intro.pdf"), link)), "Page10");
}

TEST_F(SplitByBookmarks, WhereFilesBeginAndWhatTheyAreCalled)
{
    struct Case {
        const char* what;
        std::vector<std::tuple<std::string, int, int>> bookmarks;  // title, page, depth
        int lower, upper;
        std::string base;
        std::vector<std::pair<std::string, std::string>> files;  // name, text
    };
    // Pages before the first split point go to "<base>_untitled.pdf". Of two bookmarks on one
    // page, the first names the file. Files follow page order, not outline order. An empty base
    // leaves out the prefix and its '_'. At level 2 only, A and B start files, Part and Lone do
    // not, and B runs to the end. Repeated titles are numbered like FileNameFromTitle's
    // duplicates.
    const std::vector<Case> cases = {
        {"pages before the first bookmark",
         {{"Intro", 2, 0}, {"Setup", 4, 0}},
         1, 1, "Manual",
         {{"Manual_Intro.pdf", "Page3 Page4"}, {"Manual_Setup.pdf", "Page5 Page6"},
          {"Manual_untitled.pdf", "Page1 Page2"}}},
        {"two bookmarks of one page", {{"First", 0, 0}, {"Second", 0, 0}, {"Third", 3, 0}}, 1, 1, "Manual",
         {{"Manual_First.pdf", "Page1 Page2 Page3"}, {"Manual_Third.pdf", "Page4 Page5 Page6"}}},
        {"outline order is not page order", {{"Late", 4, 0}, {"Early", 2, 0}}, 1, 1, "",
         {{"Early.pdf", "Page3 Page4"}, {"Late.pdf", "Page5 Page6"}, {"untitled.pdf", "Page1 Page2"}}},
        {"second level only",
         {{"Part", 0, 0}, {"A", 1, 1}, {"B", 3, 1}, {"Lone", 4, 0}},
         2, 2, "Manual",
         {{"Manual_A.pdf", "Page2 Page3"}, {"Manual_B.pdf", "Page4 Page5 Page6"},
          {"Manual_untitled.pdf", "Page1"}}},
        {"repeated titles", {{"Intro", 0, 0}, {"Intro", 2, 0}, {"intro", 4, 0}}, 1, 1, "Manual",
         {{"Manual_Intro.pdf", "Page1 Page2"}, {"Manual_Intro2.pdf", "Page3 Page4"},
          {"Manual_intro3.pdf", "Page5 Page6"}}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ClearOutputs();
        testsupport::PdfBuilder builder;
        builder.pages(6);
        for (const auto& [title, page, depth] : test.bookmarks)
            builder.bookmark(title, page, depth);
        builder.write(source);
        ASSERT_EQ(Split(test.lower, test.upper, test.base), CSplitEngine::Outcome::Done);
        std::vector<std::string> expectedNames;
        for (const auto& [name, text] : test.files) {
            expectedNames.push_back(name);
            EXPECT_EQ(testsupport::pdfText(Out(name)), text) << name;
        }
        // OutputNames is sorted by bytes, so each expected list is written in that order. This is
        // why "Manual_untitled.pdf" comes after the capitalised names.
        EXPECT_EQ(OutputNames(), expectedNames);
    }
}

TEST_F(SplitByBookmarks, NothingToSplitAtIsToldAndWritesNothing)
{
    testsupport::PdfBuilder().pages(4).write(source);
    // The source has no bookmarks at all, so the split fails and only alerts.
    EXPECT_EQ(Split(1, 5), CSplitEngine::Outcome::Failed);
    EXPECT_EQ(LastAlert(), "Document has no bookmarks, so you cannot split by bookmarks.");

    // No ClearOutputs is needed here, because the failed split above wrote nothing.
    testsupport::PdfBuilder().pages(4).bookmark("Intro", 1).write(source);
    // Levels 3 to 2 select no bookmark, so even a file with bookmarks fails. The check below
    // confirms nothing was written.
    EXPECT_EQ(Split(3, 2), CSplitEngine::Outcome::Failed);
    EXPECT_EQ(LastAlert(), "None of the bookmarks point to pages in this file.  Cannot split by bookmarks.");
    EXPECT_TRUE(OutputNames().empty());
}

} // namespace
