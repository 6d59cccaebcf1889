// The heading finder under its two sets of comparison rules (the bookmark
// builder's and the contents'), on a real page, and the numbers a level
// that adds them puts in front of its headings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/Pdf/Headings/HeadingFinder.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "host/pd.h"
#include "host/words.h"

namespace {

// The two rule sets compared below. The first case shows the bookmark rules accepting a size given
// to hundredths, while the contents rules need the exact size. The keyword case shows only the
// bookmark rules finding "Intro". The excluded-keyword case shows only the contents rules keeping
// the excluded line.
constexpr HeadingRules kBookmarkRules{true, true};
constexpr HeadingRules kContentsRules{false, false};

// Headings found on page 0 of `bytes`, as "level:text".
std::vector<std::string> Headings(const std::string& bytes, const std::vector<HeadingCriteria>& levels,
                                  const HeadingRules& rules)
{
    testsupport::ScratchFolder folder;
    testsupport::writeBytes(folder.file("h.pdf"), bytes);
    host::PDDoc doc = host::openDocument(host::pathFromText(folder.file("h.pdf")));
    std::vector<std::string> found;
    {
        host::PDPage page = host::acquirePage(doc, 0);
        const host::ASFixedMatrix matrix = host::pageDefaultMatrix(page);
        // Only the page's default matrix is needed, so the page is released before the words are
        // read.
        host::releasePage(page);
        const host::PageWords words = host::wordFinderFor(doc)->pageWords(0);
        HeadingFinder finder(levels, rules, false);
        // Each heading the finder hands out is stored as "level:text", and the callback returns
        // true for every one.
        finder.ReadPage(0, matrix, words, [&](HeadingLine&& heading) {
            found.push_back(std::to_string(heading.level) + ":" + heading.text);
            return true;
        });
    }
    host::closeDocument(doc);
    return found;
}

HeadingCriteria SizeLevel(double size)
{
    HeadingCriteria level;
    level.isFontSize = true;
    // The size is stored as a fixed-point number, so 22.31 and 22.3138 stay distinct values.
    level.fontSize = host::fixedFromDouble(size);
    return level;
}

TEST(HeadingFinder, TheTwoRuleSetsDifferOnlyWhereTheyShould)
{
    using testsupport::showText;
    testsupport::TextPdfPage page;
    // One line at size 22.3138 that may be a heading, and one line of body text at size 12.
    page.content = showText("F1", 22.3138, 72, 700, "Introduction to intro") + showText("F1", 12, 72, 650, "Body text");
    const std::string bytes = testsupport::buildTextPdf({page});

    HeadingCriteria keyword;
    keyword.isKeywordList = true;
    keyword.keywords = {"Intro"};
    HeadingCriteria excluded = keyword;
    excluded.include = false;
    struct Case {
        const char* what;
        HeadingCriteria level;
        std::vector<std::string> bookmarks;
        std::vector<std::string> contents;
    };
    const std::vector<Case> cases = {
        // A size picked from a word and kept to hundredths.
        {"size to hundredths", SizeLevel(22.31), {"0:Introduction to intro"}, {}},
        {"exact size", SizeLevel(22.3138), {"0:Introduction to intro"}, {"0:Introduction to intro"}},
        // The keyword stands as a word only at its second place.
        {"keyword", keyword, {"0:Introduction to intro"}, {}},
        {"excluded keyword", excluded, {"0:Body text"}, {"0:Introduction to intro", "0:Body text"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Headings(bytes, {c.level}, kBookmarkRules), c.bookmarks) << c.what;
        EXPECT_EQ(Headings(bytes, {c.level}, kContentsRules), c.contents) << c.what;
    }
}

TEST(HeadingFinder, JoinsLinesOfAJoiningLevelAndHandsHeadingsOutInOrder)
{
    using testsupport::showText;
    testsupport::TextPdfPage page;
    page.content = showText("F1", 18, 72, 700, "3. Results") + showText("F1", 14, 72, 670, "First part") +
                   showText("F1", 14, 72, 650, "continued") + showText("F1", 10, 72, 630, "body") +
                   showText("F1", 14, 72, 610, "Second") + showText("F1", 14, 72, 590, "Third") +
                   showText("F1", 14, 72, 570, "Fourth");
    // Level 0 drops the leading "3." from "3. Results". Level 1 joins consecutive 14-point lines.
    // The 10-point "body" line ends the first join, so "First part continued" and "Second Third
    // Fourth" come out as two headings. A level that is not in use turns nothing into a heading.
    HeadingCriteria first = SizeLevel(18);
    first.leadingNumbers = static_cast<int>(LeadingNumbers::Remove);
    HeadingCriteria second = SizeLevel(14);
    second.multiline = true;
    HeadingCriteria unused = SizeLevel(10);
    unused.inUse = false;
    // More headings than wait at once: the order stays that of the page.
    const std::vector<std::string> expected = {"0:Results", "1:First part continued", "1:Second Third Fourth"};
    for (const HeadingRules& rules : {kBookmarkRules, kContentsRules})
        EXPECT_EQ(Headings(testsupport::buildTextPdf({page}), {first, second, unused}, rules), expected);
}

TEST(HeadingNumbers, NumberTheHeadingsByTheirLevels)
{
    HeadingNumbers numbers;
    struct Step {
        int level;
        int previous;
        const char* text;
    };
    // Moving to a higher level (a lower number) resets the deeper counters, so 1.2 is followed by
    // 2. Jumping from level 0 to level 2 numbers the skipped level 1 as well, giving 2.1.1.
    const std::vector<Step> steps = {{0, -1, "1 A"}, {1, 0, "1.1 A"}, {1, 1, "1.2 A"}, {0, 1, "2 A"},
                                     {2, 0, "2.1.1 A"}, {0, 2, "3 A"}};
    for (const Step& step : steps) {
        std::string text = "A";
        numbers.Prefix(text, step.level, step.previous);
        EXPECT_EQ(text, step.text);
    }
    // After Reset the counts start again: a first heading at level 1 gets 1.1.
    numbers.Reset();
    std::string text = "A";
    numbers.Prefix(text, 1, -1);
    EXPECT_EQ(text, "1.1 A");
}

} // namespace
