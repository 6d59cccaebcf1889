// Text of every script drawn through the chosen font and system fonts,
// read back from the written file.
#include <gtest/gtest.h>

#include <algorithm>

#include <qpdf/QPDF.hh>

#include "PageInk.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "ScriptSamples.h"
#include "TestPaths.h"
#include "drawn_page.h"
#include "host/cos.h"
#include "host/fonts.h"
#include "host/pd.h"
#include "host/text_drawing.h"

using namespace host;
using fonttest::DrawnPage;


TEST(TextDrawing, EveryScriptReadsBackAsTypedWithSubsetFallbacks)
{
    testsupport::ScratchFolder folder;
    DrawnPage page;
    std::vector<std::string> typed;
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        typed.push_back(sample.text);
    page.draw(typed);
    const std::string path = page.save(folder, "scripts.pdf");
    ASSERT_TRUE(testsupport::qpdfCheck(path));
    EXPECT_EQ(testsupport::subsetTagsSharedByDifferentFonts(path), std::vector<std::string>{});

    const std::vector<std::string> read = testsupport::pdfTextLines(path);
    ASSERT_EQ(read.size(), typed.size()) << testsupport::pdfText(path);
    for (size_t i = 0; i < typed.size(); ++i)
        EXPECT_EQ(read[i], typed[i]) << testsupport::scriptSamples()[i].language;

    // Helvetica stays for what WinAnsi has (French); each fallback is an
    // embedded subset with its ToUnicode map.
    const std::vector<DocumentFont> fonts = documentFonts(saveDocumentToMemory(page.doc), 0, 0);
    ASSERT_GE(fonts.size(), 3u);
    EXPECT_EQ(fonts.front().name, "Helvetica");
    for (size_t i = 1; i < fonts.size(); ++i) {
        EXPECT_EQ(fonts[i].type, "CID TrueType") << fonts[i].name;
        EXPECT_TRUE(fonts[i].embedded && fonts[i].subset && fonts[i].hasToUnicode) << fonts[i].name;
    }
}

TEST(TextDrawing, WidthsComeFromTheFontsThatDrawAndLatinStaysInTheChosenFont)
{
    DrawnPage page;
    const FontMetrics& helvetica = standardFontMetrics("Helvetica");
    // WinAnsi text: the chosen font alone, its own widths.
    const ShapedText latin = page.drawer.shape("Caf\xC3\xA9 \xE2\x80\x93 \xE2\x82\xAC 5");
    EXPECT_FALSE(latin.usesFallback());
    EXPECT_DOUBLE_EQ(page.drawer.width("AV", 10), (helvetica.widths['A'] + helvetica.widths['V']) / 100.0);
    // Chinese is wider than Latin letters and falls back; a mixed line is
    // the sum of its pieces.
    const std::string chinese = "\xE4\xB8\xAD\xE6\x96\x87";
    EXPECT_TRUE(page.drawer.shape(chinese).usesFallback());
    EXPECT_GT(page.drawer.width(chinese, 10), 15);
    EXPECT_NEAR(page.drawer.width("AV" + chinese, 10), page.drawer.width("AV", 10) + page.drawer.width(chinese, 10),
                1e-9);
    // One fallback font per system font per document, however many lines.
    const std::string first = page.drawer.showOperators(page.drawer.shape(chinese), "F1", 12, page.fonts);
    const std::string second = page.drawer.showOperators(page.drawer.shape("\xE7\x9B\xAE"), "F1", 12, page.fonts);
    EXPECT_EQ(first.substr(0, first.find(' ')), second.substr(0, second.find(' ')));
    EXPECT_EQ(page.fonts.handle().getKeys().size(), 2u);
}

// Characters that mean something in content operators, or to the drawer
// inside them, are drawn and read back as typed, in the chosen font and
// beside fallback text.
TEST(TextDrawing, TextThatLooksLikeOperatorsIsDrawnAsTyped)
{
    const std::vector<std::string> lines = {
        "mail a@b.org or c@d.org",
        "(1) \\ [x] @5@ Ts",
        "\xE4\xB8\xAD\xE6\x96\x87 @2@ \xE7\x9B\xAE (a)",
    };
    testsupport::ScratchFolder folder;
    DrawnPage page;
    page.draw(lines);
    const std::string path = page.save(folder, "operators.pdf");
    EXPECT_EQ(testsupport::pdfTextLines(path), lines);
}

TEST(TextDrawing, RightToLeftRunsAreDrawnInVisualOrder)
{
    DrawnPage page;
    // "abc" then Hebrew: the Hebrew piece is drawn right of the Latin one,
    // its letters reversed; the digits inside stay left to right.
    const ShapedText mixed = page.drawer.shape("abc \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12");
    ASSERT_GE(mixed.pieces.size(), 2u);
    EXPECT_EQ(mixed.pieces.front().text, "abc ");
    bool sawHebrew = false;
    for (const TextPiece& piece : mixed.pieces)
        sawHebrew = sawHebrew || piece.text == "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";
    EXPECT_TRUE(sawHebrew);
    // A Hebrew line: its first letter is drawn last (rightmost).
    const ShapedText hebrew = page.drawer.shape("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D 12");
    ASSERT_GE(hebrew.pieces.size(), 2u);
    EXPECT_EQ(hebrew.pieces.back().text, "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D");
}

// Right-to-left lines with characters whose glyphs alone would not give
// them back (a joiner drawn as another character's glyph, a bracket drawn
// as its mirror image) read back in their logical order: each is marked on
// its own, as readers take a marked stretch of a right-to-left run from
// right to left. (A cluster of several characters, such as a Hebrew letter
// with two points drawn as two glyphs, is marked whole: pdftotext gives its
// characters reversed.)
TEST(TextDrawing, RightToLeftLinesReadBackInTheirOrder)
{
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"Persian words with zero-width non-joiners",
         "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85 \xDA\xA9\xD8\xAA\xD8\xA7\xD8\xA8\xE2\x80\x8C"
         "\xD9\x87\xD8\xA7"},
        {"Hebrew in brackets", "(\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D) \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D!"},
        {"Arabic and digits", "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 123"},
    };
    testsupport::ScratchFolder folder;
    DrawnPage page;
    std::vector<std::string> lines;
    for (const auto& c : cases)
        lines.push_back(c.text);
    page.draw(lines);
    const std::string path = page.save(folder, "rtl.pdf");
    const std::vector<std::string> read = testsupport::pdfTextLines(path);
    ASSERT_EQ(read.size(), lines.size()) << testsupport::pdfText(path);
    for (size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(read[i], lines[i]) << cases[i].name;
}

TEST(TextDrawing, ACharacterNoFontHasIsNamedAndDrawnAsTheMissingGlyphBox)
{
    testsupport::ScratchFolder folder;
    DrawnPage page;
    // An unassigned code point: no font maps it.
    const std::string text = "A\xCD\xB8" "B";
    const ShapedText shaped = page.drawer.shape(text);
    EXPECT_EQ(shaped.missing, std::u32string(1, U'\x0378'));
    EXPECT_EQ(describeCharacters(shaped.missing), "U+0378 '\xCD\xB8'");
    const std::string ops = page.drawer.showOperators(shaped, "F1", 12, page.fonts);
    EXPECT_NE(ops.find("<0000>"), std::string::npos) << ops;
    EXPECT_NE(ops.find("/ActualText"), std::string::npos) << ops;
    // On a line of its own, the character is a word whose place shows the
    // box (an empty missing glyph in the embedded subset shows nothing).
    page.draw({text, "\xCD\xB8"});
    const std::string path = page.save(folder, "missing.pdf");
    EXPECT_EQ(testsupport::pdfTextLines(path), (std::vector<std::string>{text, "\xCD\xB8"}));
    const testsupport::PageWords words = testsupport::pdfWordBoxes(path, 1);
    const auto box = std::find_if(words.words.begin(), words.words.end(),
                                  [](const testsupport::WordBox& word) { return word.text == "\xCD\xB8"; });
    ASSERT_NE(box, words.words.end());
    EXPECT_GT(testsupport::darkPixelsIn(path, 1, *box), 20);
}

// A Hebrew letter with a mark no font has, then a point its own font has:
// the point is set under the letter, taking no width, and the box stands
// after the letter, on its left.
TEST(TextDrawing, APointAfterABoxedMarkIsSetOnItsRightToLeftLetterAndTheBoxOnItsLeft)
{
    const std::string alef = "\xD7\x90";
    const std::string boxed = alef + "\xE1\xB7\xBA"; // U+1DFA
    const std::string marked = boxed + "\xD6\xB8"; // qamats
    testsupport::ScratchFolder folder;
    DrawnPage page;
    ASSERT_EQ(page.drawer.shape(marked).missing, std::u32string(1, U'\x1DFA'));
    const double width = page.drawer.width(boxed, 12);
    EXPECT_NEAR(page.drawer.width(marked, 12), width, 1e-9);
    const double box = width - page.drawer.width(alef, 12);
    ASSERT_GT(box, 1);
    page.draw({marked, boxed});
    const std::string path = page.save(folder, "points.pdf");
    // The lines from 40 pt, their baselines 42 and 62 pt from the top.
    constexpr int kPixelsPerPoint = 4;
    const testsupport::InkMap with = testsupport::inkIn(path, 1, {"", 40, 30, 40 + width, 50}, kPixelsPerPoint);
    const testsupport::InkMap without = testsupport::inkIn(path, 1, {"", 40, 50, 40 + width, 70}, kPixelsPerPoint);
    const int letterStart = static_cast<int>(box * kPixelsPerPoint) - 1;
    EXPECT_GT(without.countInColumns(0, letterStart), 20) << "the box";
    const testsupport::InkMap point = with.addedTo(without);
    EXPECT_GE(point.countInColumns(letterStart, point.width), 6) << "the point under the letter";
    EXPECT_LE(point.countInColumns(0, letterStart), 2) << "the point beside the letter";
}

TEST(TextDrawing, EachDifferentSubsetOfAFallbackFontHasATagOfItsOwn)
{
    const struct {
        const char* name;
        std::string first;
        std::string second;
        bool sameSubset;
    } cases[] = {
        {"the same characters", "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87", true},
        {"other characters", "\xE4\xB8\xAD\xE6\x96\x87", "\xE7\x9B\xAE\xE5\xBD\x95", false},
        {"more characters", "\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87\xE7\x9B\xAE", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchFolder folder;
        // Two documents drawn apart (as the mail merge draws each record),
        // the second's page then put into the first.
        DrawnPage first, second;
        first.draw({c.first});
        second.draw({c.second});
        insertPages(first.doc, 0, second.doc, 0, 1, 0);
        const std::string path = first.save(folder, "combined.pdf");
        EXPECT_EQ(testsupport::pdfTextLines(path), (std::vector<std::string>{c.first, c.second}));

        const testsupport::CompositeFonts fonts = testsupport::pdfCompositeFonts(path);
        ASSERT_EQ(fonts.lines.size(), 2u);
        EXPECT_TRUE(fonts.sharedTags.empty()) << fonts.sharedTags.front();
        const std::string firstName = fonts.lines[0].substr(0, fonts.lines[0].find(' '));
        const std::string secondName = fonts.lines[1].substr(0, fonts.lines[1].find(' '));
        EXPECT_EQ(firstName == secondName, c.sameSubset) << firstName << ", " << secondName;
    }
}

// A variation selector picks a form of the character before it: it is
// shaped with that character, by a font that has the sequence where one
// does, and never drawn as a box or named as a character no font has,
// even where no font has the sequence (the base is drawn alone).
TEST(TextDrawing, AVariationSelectorIsDrawnWithItsBaseAndNeverNamed)
{
    const struct {
        const char* what;
        std::string text;
        std::u32string missing;
        std::string readStart;
        // Drawn as one glyph of a font that has the sequence.
        bool oneGlyph = false;
    } cases[] = {
        // 葛 with an ideographic variation selector that Noto Sans CJK has
        // (the font that draws 葛 alone may not).
        {"an ideographic variation sequence", "\xE8\x91\x9B\xF3\xA0\x84\x80", U"", "\xE8\x91\x9B", true},
        {"a sequence no font has", "\xE8\x91\x9B\xF3\xA0\x87\xAF", U"", "\xE8\x91\x9B"},
        {"a selector after a letter of the chosen font", "A\xEF\xB8\x80" "B", U"", "A"},
        // ᠠ with the first Mongolian free variation selector: only the
        // letter can be missing.
        {"a Mongolian letter and its selector", "\xE1\xA0\xA0\xE1\xA0\x8B", std::u32string(1, U'\x1820'), ""},
        // Drawn as nothing, it reads back first, where it was given.
        {"a selector with nothing before it", "\xEF\xB8\x8F" "x", U"", "\xEF\xB8\x8F" "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchFolder folder;
        DrawnPage page;
        const ShapedText shaped = page.drawer.shape(c.text);
        EXPECT_EQ(shaped.missing, c.missing);
        EXPECT_EQ(charactersWithoutFont(c.text), c.missing);
        if (!c.missing.empty())
            continue;
        const std::string ops = page.drawer.showOperators(shaped, "F1", 12, page.fonts);
        for (const TextPiece& piece : shaped.pieces)
            for (size_t at = 0; !piece.font.isNull() && at + 1 < piece.bytes.size(); at += 2)
                EXPECT_FALSE(piece.bytes[at] == 0 && piece.bytes[at + 1] == 0) << "a box is drawn: " << ops;
        if (c.oneGlyph) {
            ASSERT_EQ(shaped.pieces.size(), 1u);
            EXPECT_EQ(shaped.pieces[0].bytes.size(), 2u) << ops;
        }
        page.draw({c.text});
        const std::vector<std::string> lines = testsupport::pdfTextLines(page.save(folder, "selector.pdf"));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind(c.readStart, 0), 0u) << lines[0];
    }
}

// A line set in its paragraph's direction: the later line of a Hebrew
// paragraph that begins with a Latin word reads from the right, the Latin
// word at its right end; on its own the line would read from the left. A
// Latin line of a right-to-left paragraph puts its closing full stop at
// the left.
TEST(TextDrawing, ALineIsSetInItsParagraphsDirection)
{
    DrawnPage page;
    const std::string line = "ACME Ltd. \xD7\x9B\xD7\x95\xD7\x9C\xD7\x9C 15";
    const ShapedText own = page.drawer.shape(line);
    const ShapedText inParagraph = page.drawer.shape(line, TextDirection::RightToLeft);
    ASSERT_FALSE(own.pieces.empty());
    ASSERT_FALSE(inParagraph.pieces.empty());
    EXPECT_EQ(own.pieces.front().text.substr(0, 4), "ACME");
    EXPECT_EQ(inParagraph.pieces.back().text.substr(0, 4), "ACME");
    EXPECT_NEAR(own.width, inParagraph.width, 1e-6);
    EXPECT_EQ(page.drawer.shape(line, TextDirection::LeftToRight).pieces.front().text.substr(0, 4), "ACME");
    // The reverse: a Latin paragraph's line that begins with Hebrew reads
    // from the left, the Hebrew word first.
    const std::string hebrewFirst = "\xD7\x9B\xD7\x95\xD7\x9C\xD7\x9C ACME";
    EXPECT_EQ(page.drawer.shape(hebrewFirst).pieces.front().text, "ACME");
    EXPECT_EQ(page.drawer.shape(hebrewFirst, TextDirection::LeftToRight).pieces.back().text, " ACME");

    const ShapedText latin = page.drawer.shape("ACME Ltd.", TextDirection::RightToLeft);
    ASSERT_FALSE(latin.pieces.empty());
    EXPECT_EQ(latin.pieces.front().text, ".");
    EXPECT_FALSE(latin.usesFallback());
    EXPECT_EQ(page.drawer.shape("ACME Ltd.").pieces.size(), 1u);
}
