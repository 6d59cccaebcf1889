// Text block layout: line breaking at the crop box, the straight layout's
// operators, justification, frame and underlines, and the rotated wrapped
// layout.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/Pdf/Pdf/CCharArray.h"
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Libraries/Pdf/Pdf/CPDFTextLayout.h"
#include "PageContents.h"
#include "host/fixed.h"
#include "host/pd.h"

namespace {

using testsupport::fixedRect;

double D(host::ASFixed value) { return host::fixedToDouble(value); }

// A monospaced measure that makes the arithmetic easy to follow: every
// character is half the size wide, except '#' which is wider than the crop box;
// the box reaches a quarter of the size below the baseline.
void Measure(const char* text, host::ASFixedRect* box, double size)
{
    double width = 0;
    for (const char* c = text; *c; ++c)
        width += (*c == '#' ? 12.0 : 0.5) * size;
    *box = fixedRect(0, -0.25 * size, width, 0.75 * size);
}

std::string Repeat(const std::string& piece, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

class TextLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = host::createDocument();
        // Crop box 100 points wide: 20 characters of size 10.
        matrix.mPage = host::createPage(doc, host::AfterLastPage, fixedRect(0, 0, 100, 300));
    }
    void TearDown() override
    {
        lines.FreeAll();
        host::closeDocument(doc);
    }

    void SetLines(const std::vector<std::string>& texts)
    {
        lines.FreeAll();
        for (const std::string& text : texts) {
            char* line = CCharArray::NewLine(text);
            lines.AddItem(&line);
        }
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < static_cast<int>(lines.GetCount()); ++i)
            texts.emplace_back(lines[i]);
        return texts;
    }

    bool Layout(CPDFTextLayout::Result& result, bool wrap, int underline = 0)
    {
        CPDFTextLayout::Settings settings;
        settings.size = size;
        settings.descent = -0.25 * size;
        settings.wordWrap = wrap;
        settings.underline = underline;
        matrix.SetScale(size, size);
        CPDFTextLayout layout(lines, matrix, [this](const char* text, host::ASFixedRect* box) { Measure(text, box, size); },
                              settings);
        return layout.Layout(result);
    }

    host::PDDoc doc;
    CPDFMatrix matrix;
    CCharArray lines;
    double size = 10;
};

} // namespace

TEST_F(TextLayout, LinesBreakBeforeTheFirstWordThatDoesNotFit)
{
    struct Case {
        std::vector<std::string> given;
        std::vector<std::string> wrapped;
    };
    const std::vector<Case> cases = {
        // The blank at the break leaves the first part.
        {{"one two three four five six"}, {"one two three four", "five six"}},
        // A word wider than the crop box breaks character by character.
        {{"abcdefghijklmnopqrstuvwxyz"}, {"abcdefghijklmnopqrst", "uvwxyz"}},
        // ... also when it is the first word of a longer line.
        {{"abcdefghijklmnopqrstuvwxyz tail"}, {"abcdefghijklmnopqrst", "uvwxyz", "tail"}},
        // A character of several UTF-8 bytes is never cut in two.
        {{"a" + Repeat("\xC3\xA9", 15)}, {"a" + Repeat("\xC3\xA9", 9), Repeat("\xC3\xA9", 6)}},
        // Lines that fit, and empty lines, stay as they are.
        {{"short", "", "also short"}, {"short", "", "also short"}},
        // Not even the first character fits: that line and every later one go.
        {{"ok", "#x", "fine"}, {"ok"}},
    };
    for (const Case& c : cases) {
        SetLines(c.given);
        CPDFTextLayout::Result result;
        EXPECT_TRUE(Layout(result, true));
        EXPECT_EQ(Lines(), c.wrapped) << c.given.front();
    }

    // Without word wrap nothing is broken.
    SetLines({"one two three four five six"});
    CPDFTextLayout::Result result;
    ASSERT_TRUE(Layout(result, false));
    EXPECT_EQ(Lines(), std::vector<std::string>{"one two three four five six"});
    EXPECT_EQ(std::string(result.operators), "0.000000 0.250000 Td (one two three four five six) Tj ");

    // A place outside the crop box leaves nothing to draw.
    SetLines({"a", "b"});
    matrix.SetPlace(150, 0);
    EXPECT_FALSE(Layout(result, true));
    EXPECT_EQ(static_cast<int>(lines.GetCount()), 0);
}

TEST_F(TextLayout, StraightLinesMoveDownByTheSpacing)
{
    SetLines({"abc", "de", "f"});
    CPDFTextLayout::Result result;
    ASSERT_TRUE(Layout(result, true, 1));
    // The first baseline lies two lines and the descent above the block's origin.
    EXPECT_EQ(std::string(result.operators), "0.000000 2.250000 Td (abc) Tj  0.000000 -1.000000 Td (de) Tj  "
                                             "0.000000 -1.000000 Td (f) Tj ");
    EXPECT_TRUE(result.straight);
    EXPECT_EQ(result.textMatrix, (host::ASFixedMatrix{host::fixedFromInt(10), 0, 0, host::fixedFromInt(10), 0, 0}));

    // The frame is three lines high and as wide as the widest line.
    EXPECT_EQ(result.frameRect, fixedRect(0, 0, 15, 30));
    EXPECT_EQ(result.frameMatrix, host::ASFixedMatrix{});
    EXPECT_EQ(result.linkRect, fixedRect(0, 0, 15, 30));

    // Underlines count from the bottom line up, each standing on its own
    // line's baseline (the descent above the text's origin, then a line
    // higher each), in the text's space at scale 1.
    ASSERT_EQ(result.underlines.size(), 3u);
    EXPECT_EQ(result.underlines[0].rect, fixedRect(0, 2.5, 5, 10));
    EXPECT_EQ(result.underlines[1].rect, fixedRect(0, 12.5, 10, 20));
    EXPECT_EQ(result.underlines[2].rect, fixedRect(0, 22.5, 15, 30));

    // An empty line keeps its place.
    SetLines({"abc", "", "f"});
    ASSERT_TRUE(Layout(result, false));
    EXPECT_NE(std::string(result.operators).find("Td () Tj  0.000000 -1.000000 Td (f)"), std::string::npos);
}

TEST_F(TextLayout, JustificationMovesShorterLinesByTheirSlack)
{
    struct Case {
        int horizontal;
        const char* second;
    };
    // Lines 10 and 6 units wide.
    for (const Case& c : {Case{1, "4.000000 -1.000000 Td"}, {2, "2.000000 -1.000000 Td"}, {0, "0.000000 -1.000000 Td"}}) {
        SetLines({"aaaaaaaaaaaaaaaaaaaa", "aaaaaaaaaaaa"});
        matrix.SetJustify(c.horizontal, 1);
        CPDFTextLayout::Result result;
        ASSERT_TRUE(Layout(result, false, 1));
        const std::string operators(result.operators);
        EXPECT_EQ(operators.find("0.000000 1.250000 Td"), 0u) << c.horizontal;
        EXPECT_NE(operators.find(c.second), std::string::npos) << operators;
        // The underline of the shorter (bottom) line follows it.
        const host::ASFixedRect bottom = result.underlines[0].rect;
        const double shift = c.horizontal == 1 ? 40 : c.horizontal == 2 ? 20 : 0;
        EXPECT_NEAR(D(bottom.left), shift, 0.001);
        EXPECT_NEAR(D(bottom.right), shift + 60, 0.001);
    }
}

// Text a page cannot hold at the largest font size: one line far wider than
// fixed values reach, or more lines than they reach in height. The boxes
// stop at the largest value instead of wrapping round to negative ones.
TEST_F(TextLayout, BlocksBeyondTheFixedRangeStopAtItsEnd)
{
    struct Case {
        const char* name;
        std::vector<std::string> texts;
        int horizontal;
    };
    const std::vector<std::string> manyLines(100, "ab");
    const std::vector<Case> cases = {
        {"one long line, right", {Repeat("a", 200)}, 1},
        {"one long line, centred", {Repeat("a", 200)}, 2},
        {"a long line under a short one, right", {"a", Repeat("a", 200)}, 1},
        {"many lines", manyLines, 0},
    };
    size = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLines(c.texts);
        matrix.SetJustify(c.horizontal, 1);
        CPDFTextLayout::Result result;
        ASSERT_TRUE(Layout(result, false, 1));
        EXPECT_GT(result.frameRect.top, result.frameRect.bottom);
        EXPECT_GE(result.frameRect.right, result.frameRect.left);
        ASSERT_EQ(result.underlines.size(), c.texts.size());
        for (const CPDFTextLayout::Underline& line : result.underlines) {
            EXPECT_GE(line.rect.left, 0);
            EXPECT_GE(line.rect.right, line.rect.left);
        }
    }
}

TEST_F(TextLayout, RotatedWrappedLinesEachHaveTheirMatrixAndStayInsideTheCropBox)
{
    const std::string text = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor";
    // The next line goes one line down in the rotated frame, and pieces are
    // tested from the justified edges, so each case has room that way.
    struct Case {
        double angle;
        int horizontal, vertical; // as callers give them: vertical 0 top, 1 bottom, 2 middle
    };
    for (const Case& c : {Case{90, 0, 1}, {90, 2, 2}, {30, 2, 2}, {270, 1, 1}}) {
        const std::string where = std::to_string(c.angle) + " " + std::to_string(c.horizontal) + "/" +
                                  std::to_string(c.vertical);
        SetLines({text});
        matrix.SetAngle(c.angle);
        matrix.SetJustify(c.horizontal, c.vertical);
        // Rotated lines are tested with their origin at the justified point,
        // so the glyphs need room on the outer side.
        matrix.SetPlace(12, 12);
        CPDFTextLayout::Result result;
        ASSERT_TRUE(Layout(result, true, 1)) << where;
        const int count = static_cast<int>(lines.GetCount());
        ASSERT_GT(count, 1) << where;
        // Lines break between words; what does not fit at the end is cut off.
        std::string joined;
        for (const std::string& line : Lines())
            joined += (joined.empty() ? "" : " ") + line;
        EXPECT_EQ(text.find(joined), 0u) << where;
        EXPECT_TRUE(joined.size() == text.size() || text[joined.size()] == ' ') << where << ": " << joined;
        EXPECT_FALSE(result.straight);
        EXPECT_EQ(result.frameMatrix, host::ASFixedMatrix{});
        EXPECT_EQ(result.linkRect, result.frameRect);
        const std::string operators(result.operators);
        int matrices = 0;
        for (size_t at = operators.find("Tm 0 Tw"); at != std::string::npos; at = operators.find("Tm 0 Tw", at + 1))
            ++matrices;
        EXPECT_EQ(matrices, count) << where;
        // Every line's box on the page lies inside the crop box and inside
        // the block's box.
        ASSERT_EQ(result.underlines.size(), static_cast<size_t>(count));
        for (const CPDFTextLayout::Underline& line : result.underlines) {
            const host::ASFixedRect placed = host::fixedMatrixTransformRect(line.matrix, line.rect);
            EXPECT_GE(D(placed.left), -0.5) << where;
            EXPECT_LE(D(placed.right), 100.5) << where;
            EXPECT_GE(D(placed.bottom), -0.5) << where;
            EXPECT_LE(D(placed.top), 300.5) << where;
            EXPECT_GE(placed.left, result.frameRect.left) << where;
            EXPECT_LE(placed.right, result.frameRect.right) << where;
        }
        // The matrix is left with the block's size, place and angle.
        EXPECT_EQ(matrix.mScaleY, size);
        EXPECT_EQ(matrix.mPlaceX, 12);
        EXPECT_EQ(matrix.mAngle, c.angle);
        EXPECT_TRUE(matrix.mCorrection);
    }
}
