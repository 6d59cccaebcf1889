// Picking words by rectangle and what a selection of them gives back.
#include <gtest/gtest.h>

#include "TextPdf.h"
#include "host/core.h"
#include "host/words.h"

using namespace host;
using testsupport::showText;

namespace {

// Arguments come in left, top, right, bottom order.
ASFixedRect rect(double left, double top, double right, double bottom)
{
    return {fixedFromDouble(left), fixedFromDouble(top), fixedFromDouble(right), fixedFromDouble(bottom)};
}

// "one" and "two" share the baseline at 700; "th" in red Helvetica is followed by "ree" in Courier
// starting exactly where "th" ends, so the finder joins them into a single third word in two
// styles.
PageWords twoLines()
{
    testsupport::TextPdfPage page;
    page.fonts = {{"F1", "Helvetica"}, {"F2", "Courier"}};
    // "th" ends at 72 + (278 + 556) / 1000 * 12 = 82.008.
    page.content = showText("F1", 12, 72, 700, "one") + showText("F1", 12, 150, 700, "two")
        + "1 0 0 rg\n" + showText("F1", 12, 72, 650, "th") + "BT /F2 12 Tf 82.008 650 Td (ree) Tj ET";
    return WordFinder(testsupport::buildTextPdf({page})).pageWords(0);
}

} // namespace

TEST(TextSelection, PicksTheWordsWhoseBoxesMeetTheRectangle)
{
    const PageWords words = twoLines();
    ASSERT_EQ(words.size(), 3u);
    // x 140–160 reaches only "two", which starts at 150, while x 100–140 lies in the gap between
    // "one" and "two".
    EXPECT_EQ(words.wordsMeeting(rect(140, 710, 160, 690)), (std::vector<size_t>{1}));
    EXPECT_EQ(words.wordsMeeting(rect(0, 800, 612, 0)), (std::vector<size_t>{0, 1, 2}));
    EXPECT_TRUE(words.wordsMeeting(rect(100, 710, 140, 690)).empty());
    // A rectangle that only touches the word's right edge still meets it;
    // corners given the other way round are the same rectangle.
    const ASFixed right = quadBoundingBox(words[0].quad()).right;
    EXPECT_EQ(words.wordsMeeting(ASFixedRect{right, fixedFromInt(710), right + FixedOne, fixedFromInt(690)}),
              (std::vector<size_t>{0}));
    // With top and bottom swapped, the 140–160 rectangle still picks only "two".
    EXPECT_EQ(words.wordsMeeting(rect(160, 690, 140, 710)), (std::vector<size_t>{1}));
}

TEST(TextSelection, GivesQuadsAndRunsOfOneStyleEach)
{
    const PageWords words = twoLines();
    // x 60–100 covers "one" and the start of the joined third word, so indices 0 and 2 are
    // selected.
    const TextSelection selection = TextSelection::inRect(words, rect(60, 720, 100, 640));
    EXPECT_EQ(selection.wordIndices(), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(selection.quads(), (std::vector<Quad>{words[0].quad(), words[2].quad()}));
    // Runs break at each change of word or style: "one", then "th" in Helvetica with an RGB
    // colour, then "ree" in Courier.
    const std::vector<TextSelection::Run> runs = selection.runs();
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "one");
    EXPECT_EQ(runs[1].text, "th");
    EXPECT_EQ(runs[1].style.fontName, "Helvetica");
    EXPECT_EQ(runs[1].style.colorSpace, ColorSpaceKind::RGB);
    EXPECT_EQ(runs[2].text, "ree");
    EXPECT_EQ(runs[2].style.fontName, "Courier");
}

TEST(TextSelection, RefusesAWordThePageDoesNotHave)
{
    const PageWords words = twoLines();
    // Index 3 is past the three words on the page, so construction throws HostError.
    EXPECT_THROW(TextSelection(words, {0, 3}), HostError);
}
