// Names written decomposed (a letter, then its combining marks) drawn by
// the contents page, the Bad Bookmarks report, a text stamp and a flattened
// merge on a machine whose only fonts are the URW fonts and OpenSymbol,
// which has the marks but no Latin letter: every mark is drawn and reads
// back as given. A letter with a mark the chosen font has composed is drawn
// so; a mark without such a letter comes from OpenSymbol, set on its
// letter and advancing nothing; a mark no font has is the missing-glyph box
// and is named (the flattened merge stops there). The marks were left out
// of the content without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "AppDataScope.h"
#include "PageInk.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "writer_runs.h"

namespace {

// Composed in Helvetica (ü, ë, Å, ö, é, ñ, and ç, whose cedilla no font has).
const std::string kComposed = "Mu\xCC\x88ller Zoe\xCC\x88 A\xCC\x8Angstro\xCC\x88m Jose\xCC\x81 Nan\xCC\x83" "du "
                              "c\xCC\xA7" "a";
// n with a diaeresis: no such letter, the mark from OpenSymbol.
const std::string kPlaced = "Spin\xCC\x88" "al Tap";
const std::string kPlain = "Spinal Tap";
// s with a dot below, which no font has.
const std::string kBoxed = "Cas\xCC\xA3tro";

// The placed mark reads back with its word, which is as wide as the word
// without it and inks more.
void ExpectPlacedMark(const std::string& path)
{
    const testsupport::PageWords page = testsupport::pdfWordBoxes(path, 1);
    const testsupport::WordBox* marked = testsupport::findWord(page, "Spin\xCC\x88" "al");
    const testsupport::WordBox* plain = testsupport::findWord(page, "Spinal");
    ASSERT_TRUE(marked && plain) << testsupport::pdfText(path);
    EXPECT_NEAR(marked->xMax - marked->xMin, plain->xMax - plain->xMin, 0.01);
    EXPECT_GT(testsupport::darkPixelsIn(path, 1, *marked), testsupport::darkPixelsIn(path, 1, *plain));
}

TEST(DecomposedMarks, EveryMarkIsDrawnReadBackOrNamedWhereItsFontLacksTheLetter)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder fonts;
    const std::string via = writerruns::FontsOnlyFrom(fonts, {writerruns::kUrwFonts, writerruns::kOpenSymbolFonts});
    // The marks' only font has no Latin letter; the dot below has none.
    ASSERT_EQ(writerruns::FamiliesListed(via, ":charset=308"), "OpenSymbol\n");
    ASSERT_EQ(writerruns::FamiliesListed(via, ":charset=301"), "OpenSymbol\n");
    ASSERT_EQ(writerruns::FamiliesListed(via, ":charset=6e").find("OpenSymbol"), std::string::npos);
    ASSERT_EQ(writerruns::FamiliesListed(via, ":charset=323"), "");

    const std::vector<std::string> texts = {kComposed, kPlaced, kPlain, kBoxed};
    for (const writerruns::LineWriter& writer : writerruns::PageLineWriters()) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchFolder folder;
        std::string output;
        const std::string path = writer.write(folder, texts, output, via);
        const std::string text = testsupport::pdfText(path);
        for (const std::string& line : texts)
            EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
        ExpectPlacedMark(path);
        EXPECT_NE(output.find("U+0323"), std::string::npos) << output;
        EXPECT_EQ(output.find("U+0308"), std::string::npos) << output;
        EXPECT_EQ(output.find("U+0327"), std::string::npos) << output;
    }

    // The flattened merge draws the first three and stops at the fourth.
    {
        testsupport::ScratchFolder folder;
        std::string output;
        int status = -1;
        const std::string path =
            writerruns::FlattenedField(folder, {kComposed, kPlaced, kPlain}, output, status, via);
        ASSERT_EQ(status, 0) << output;
        const std::vector<std::string> lines = testsupport::pdfTextLines(path);
        for (const std::string& line : {kComposed, kPlaced, kPlain})
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        ExpectPlacedMark(path);
    }
    {
        testsupport::ScratchFolder folder;
        std::string output;
        int status = 0;
        const std::string path = writerruns::FlattenedField(folder, {kPlaced, kBoxed}, output, status, via);
        EXPECT_NE(status, 0) << output;
        EXPECT_EQ(path, "");
        EXPECT_NE(output.find("U+0323"), std::string::npos) << output;
    }
}

} // namespace

namespace {

// Greek letters from OpenSymbol, each with U+0313, which no font has, then
// a mark OpenSymbol has: ἒ and Ἄθηνα written decomposed; and the same
// without that mark. A Thai letter no font has ends each line.
const std::string kEpsilon = "\xCE\xB5";
const std::string kAlpha = "\xCE\x91";
const std::string kPsili = "\xCC\x93";
const std::string kEpsilonBoxed = kEpsilon + kPsili;
const std::string kEpsilonMarked = kEpsilonBoxed + "\xCC\x80";
const std::string kAthenaBoxed = kAlpha + kPsili;
const std::string kAthenaMarked = kAthenaBoxed + "\xCC\x81";
const std::string kAthenaRest = "\xCE\xB8\xCE\xB7\xCE\xBD\xCE\xB1";

std::vector<std::string> GreekLines(const std::string& epsilon, const std::string& athena)
{
    return {kEpsilon + " " + epsilon + " \xE0\xB8\x81", kAlpha + " " + athena + kAthenaRest + " \xE0\xB8\x81"};
}

// `marked` (in the file at `withMark`) is `boxed` (in the file at
// `without`, drawn in the same place) with a mark after the box, over the
// letter `plain` begins with: the pixels only the mark inks stand within
// the letter's width, and the word is no wider.
void ExpectMarkOverItsLetter(const std::string& withMark, const std::string& without, const std::string& marked,
                             const std::string& boxed, const std::string& plain)
{
    SCOPED_TRACE(marked);
    const testsupport::PageWords page = testsupport::pdfWordBoxes(withMark, 1);
    const testsupport::WordBox* word = testsupport::findWord(page, marked);
    const testsupport::WordBox* letter = testsupport::findWord(page, plain);
    const testsupport::WordBox* unmarked = testsupport::findWord(testsupport::pdfWordBoxes(without, 1), boxed);
    ASSERT_TRUE(word && letter && unmarked) << testsupport::pdfText(withMark) << testsupport::pdfText(without);
    EXPECT_NEAR(word->xMin, unmarked->xMin, 0.01);
    EXPECT_NEAR(word->xMax, unmarked->xMax, 0.01);
    // The word, and above it as far as a mark over a capital goes.
    testsupport::WordBox area = *word;
    area.yMin -= 0.5 * (word->yMax - word->yMin);
    constexpr int kPixelsPerPoint = 4;
    const testsupport::InkMap with = testsupport::inkIn(withMark, 1, area, kPixelsPerPoint);
    const testsupport::InkMap plainInk = testsupport::inkIn(without, 1, area, kPixelsPerPoint);
    ASSERT_TRUE(with.width == plainInk.width && with.height == plainInk.height && with.width > 0);
    const testsupport::InkMap added = with.addedTo(plainInk);
    const int letterEnd = static_cast<int>((letter->xMax - letter->xMin) * kPixelsPerPoint) + 2;
    const int mark = added.countInColumns(0, letterEnd);
    const int beside = added.countInColumns(letterEnd, added.width);
    EXPECT_GE(mark, 6) << "the mark's ink over the letter";
    EXPECT_LE(beside, 2) << "the mark's ink beside the letter";
}

TEST(DecomposedMarks, AMarkAfterABoxedMarkSitsOverItsLetterFromAnotherFont)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder fonts;
    const std::string via = writerruns::FontsOnlyFrom(fonts, {writerruns::kUrwFonts, writerruns::kOpenSymbolFonts});
    ASSERT_NE(writerruns::FamiliesListed(via, ":charset=3b5").find("OpenSymbol"), std::string::npos);
    ASSERT_EQ(writerruns::FamiliesListed(via, ":charset=313"), "");
    ASSERT_EQ(writerruns::FamiliesListed(via, ":charset=300"), "OpenSymbol\n");

    // Each word without its mark, the other lines as they are.
    const std::vector<std::string> marked = GreekLines(kEpsilonMarked, kAthenaMarked);
    const struct {
        std::string marked, boxed, letter;
        std::vector<std::string> lines;
    } words[] = {
        {kEpsilonMarked, kEpsilonBoxed, kEpsilon, GreekLines(kEpsilonBoxed, kAthenaMarked)},
        {kAthenaMarked + kAthenaRest, kAthenaBoxed + kAthenaRest, kAlpha, GreekLines(kEpsilonMarked, kAthenaBoxed)},
    };
    for (const writerruns::LineWriter& writer : writerruns::PageLineWriters()) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchFolder folder;
        std::string output;
        const std::string path = writer.write(folder, marked, output, via);
        const std::string text = testsupport::pdfText(path);
        for (const std::string& line : marked)
            EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
        EXPECT_NE(output.find("U+0313"), std::string::npos) << output;
        for (const auto& word : words) {
            testsupport::ScratchFolder plainFolder;
            const std::string plainPath = writer.write(plainFolder, word.lines, output, via);
            ExpectMarkOverItsLetter(path, plainPath, word.marked, word.boxed, word.letter);
        }
    }
}

} // namespace
