// Characters that show nothing of their own (joiners, direction marks, the
// word joiner, variation selectors: Unicode's default-ignorable characters)
// drawn by the contents page, the Bad Bookmarks report, a text stamp and a
// fillable field's appearance on a machine whose only fonts are the URW
// fonts, which have none of them: each is drawn as nothing, between
// missing-glyph boxes as between letters, reads back where it was given
// and is not named. A joiner between two boxes was lost from the text, and
// the others were drawn as boxes and named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "AppDataScope.h"
#include "PageInk.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "writer_runs.h"

namespace {

// A word holding such characters, each line "<tag> <word> end"; the same
// word without them is written too, under the tag "<tag>s", to show what
// the line draws without them (a direction mark may set it otherwise).
const struct {
    const char* tag;
    const char* word;
    const char* without;
    const char* named; // how the run would name the character
} kWords[] = {
    // A family: man, ZWJ, woman, both boxes.
    {"Fam", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", "\xF0\x9F\x91\xA8\xF0\x9F\x91\xA9", "U+200D"},
    // Persian, boxes set right to left, a ZWNJ among them.
    {"Pers", "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE", "\xD9\x85\xDB\x8C\xD8\xAE", "U+200C"},
    // Hebrew boxes with a left-to-right mark between them and a number.
    {"Heb", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D\xE2\x80\x8E" "2", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D" "2", "U+200E"},
    // Between letters of the chosen font: ZWJ, ZWNJ, WJ, ZWSP, CGJ, LRM,
    // RLM (a right-to-left run of its own), a byte order mark, an
    // invisible plus, a text presentation selector.
    {"Zwj", "a\xE2\x80\x8D" "b", "ab", "U+200D"},
    {"Zwnj", "c\xE2\x80\x8C" "d", "cd", "U+200C"},
    {"Wj", "e\xE2\x81\xA0" "f", "ef", "U+2060"},
    {"Zwsp", "g\xE2\x80\x8B" "h", "gh", "U+200B"},
    {"Cgj", "i\xCD\x8F" "j", "ij", "U+034F"},
    {"Lrm", "k\xE2\x80\x8E" "l", "kl", "U+200E"},
    {"Rlm", "m\xE2\x80\x8F" "n", "mn", "U+200F"},
    {"Bom", "o\xEF\xBB\xBF" "p", "op", "U+FEFF"},
    {"Plus", "q\xE2\x81\xA4" "r", "qr", "U+2064"},
    {"Vs", "s\xEF\xB8\x8E" "t", "st", "U+FE0E"},
    // A box with an ideographic variation selector; a letter isolated left
    // to right; letters embedded left to right.
    {"Ivs", "\xE4\xB8\xAD\xF3\xA0\x84\x81", "\xE4\xB8\xAD", "U+E0101"},
    {"Iso", "u\xE2\x81\xA6" "v\xE2\x81\xA9" "w", "uvw", "U+2066"},
    {"Emb", "x\xE2\x80\xAA" "y", "xy", "U+202A"},
};

std::vector<std::string> Lines()
{
    // Clear of what the page holds at its top.
    std::vector<std::string> lines = {"Top", "Top"};
    for (const auto& word : kWords) {
        lines.push_back(std::string(word.tag) + " " + word.word + " end");
        lines.push_back(std::string(word.tag) + "s " + word.without + " end");
    }
    return lines;
}

// Each line is as wide as the line without those characters and shows as
// much ink: nothing is drawn for them.
void ExpectNothingDrawn(const std::string& path)
{
    const testsupport::PageWords page = testsupport::pdfWordBoxes(path, 1);
    for (const auto& word : kWords) {
        SCOPED_TRACE(word.tag);
        const std::optional<testsupport::WordBox> with = writerruns::DrawnBetween(page, word.tag);
        const std::optional<testsupport::WordBox> without =
            writerruns::DrawnBetween(page, std::string(word.tag) + "s");
        if (!with || !without) {
            ADD_FAILURE() << "no line " << word.tag << " in " << testsupport::pdfText(path);
            continue;
        }
        EXPECT_NEAR(with->xMax - with->xMin, without->xMax - without->xMin, 0.3);
        // A box would add more than a quarter of the ink there.
        const int inkWith = testsupport::inkIn(path, 1, *with, 4).count();
        const int inkWithout = testsupport::inkIn(path, 1, *without, 4).count();
        EXPECT_GT(inkWithout, 0);
        EXPECT_LE(std::abs(inkWith - inkWithout), inkWithout / 4) << inkWith << " and " << inkWithout;
    }
}

TEST(DrawnAsNothing, ACharacterThatShowsNothingAndNoFontHasReadsBackWithoutABox)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder fonts;
    const std::string via = writerruns::FontsOnlyFrom(fonts, {writerruns::kUrwFonts});
    for (const char* pattern : {":charset=200d", ":charset=200c", ":charset=2060", ":charset=34f", ":charset=200e",
                                ":charset=5e9", ":charset=627"})
        ASSERT_EQ(writerruns::FamiliesListed(via, pattern), "") << pattern;

    const std::vector<std::string> lines = Lines();
    for (const auto& writer : writerruns::LineWritersWithFillableField()) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchFolder folder;
        std::string output;
        const std::string path = writer.write(folder, lines, output, via);
        ASSERT_FALSE(path.empty()) << output;
        const std::string text = testsupport::pdfText(path);
        for (const auto& word : kWords) {
            const std::string line = std::string(word.tag) + " " + word.word + " end";
            EXPECT_NE(writerruns::Compared(text).find(writerruns::Compared(line)), std::string::npos)
                << line << " in " << text;
        }
        ExpectNothingDrawn(path);
        for (const auto& word : kWords)
            EXPECT_EQ(output.find(word.named), std::string::npos) << word.named << " in " << output;
    }
}

} // namespace
