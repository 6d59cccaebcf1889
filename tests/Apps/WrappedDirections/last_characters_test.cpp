// Characters that show nothing where they met a right-to-left letter or
// stood first, drawn by the contents page, the Bad Bookmarks report, a text
// stamp and a fillable field's appearance, with the machine's fonts and
// with the URW fonts only. A Hangul filler after a Hebrew or an Arabic
// letter counted as a letter of its own direction: it parted the word in
// two runs and stood in one of its own, which the letter's fallback font
// drew as its missing-glyph box (6 pt wider than the line without it). A
// variation selector first in a text selected nothing and was left out of
// the text read back.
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

const struct {
    const char* name;
    const char* utf8;
} kFillers[] = {
    {"U+3164", "\xE3\x85\xA4"},
    {"U+115F", "\xE1\x85\x9F"},
    {"U+1160", "\xE1\x85\xA0"},
    {"U+FFA0", "\xEF\xBE\xA0"},
};

// Two letters the filler goes between: Hebrew shin and lamed, and Arabic
// seen and lam, which join.
const struct {
    const char* tag;
    const char* first;
    const char* second;
} kScripts[] = {
    {"Heb", "\xD7\xA9", "\xD7\x9C"},
    {"Ara", "\xD8\xB3", "\xD9\x84"},
};

// The tag of the line of a script and a filler ("Heb0"), and of the line
// of the same letters without it ("Heb0s").
std::string Tag(const char* script, size_t filler) { return std::string(script) + std::to_string(filler); }

} // namespace

TEST(LastCharacters, FillerAfterHebrewOrArabicDrawsNoBox)
{
    const testsupport::AppDataScope appData;
    // Clear of what the page holds at its top.
    std::vector<std::string> lines = {"Top", "Top"};
    for (const auto& script : kScripts)
        for (size_t f = 0; f < std::size(kFillers); ++f) {
            const std::string tag = Tag(script.tag, f);
            lines.push_back(tag + " " + script.first + kFillers[f].utf8 + script.second + " end");
            lines.push_back(tag + "s " + script.first + script.second + " end");
        }
    writerruns::ForEachLineWriterAndFonts(lines, [&](const std::string& path, const std::string&) {
        const testsupport::PageWords page = testsupport::pdfWordBoxes(path, 1);
        const std::string text = testsupport::pdfText(path);
        const std::vector<std::string> read = testsupport::pdfTextLines(path);
        for (const auto& script : kScripts)
            for (size_t f = 0; f < std::size(kFillers); ++f) {
                SCOPED_TRACE(std::string(script.tag) + " " + kFillers[f].name);
                const std::string tag = Tag(script.tag, f);
                const std::optional<testsupport::WordBox> with = writerruns::DrawnBetween(page, tag);
                const std::optional<testsupport::WordBox> without = writerruns::DrawnBetween(page, tag + "s");
                if (!with || !without) {
                    ADD_FAILURE() << "no line " << tag << " in " << text;
                    continue;
                }
                // As wide, with as much ink: no box, nor any advance.
                EXPECT_NEAR(with->xMax - with->xMin, without->xMax - without->xMin, 0.05);
                const int inkWith = testsupport::inkIn(path, 1, *with, 4).count();
                const int inkWithout = testsupport::inkIn(path, 1, *without, 4).count();
                EXPECT_GT(inkWithout, 0);
                EXPECT_LE(std::abs(inkWith - inkWithout), inkWithout / 8) << inkWith << " and " << inkWithout;
                // The filler still reads back, with its letters (in
                // the order a reader gives them: it takes the filler
                // as a letter of its own direction).
                const auto line = std::find_if(read.begin(), read.end(), [&](const std::string& each) {
                    return each.find(tag + " ") != std::string::npos;
                });
                ASSERT_NE(line, read.end()) << tag << " in " << text;
                const std::string words = line->substr(line->find(tag + " "));
                for (const char* part : {kFillers[f].utf8, script.first, script.second, "end"})
                    EXPECT_NE(words.find(part), std::string::npos) << part << " in " << words;
            }
    });
}

TEST(LastCharacters, LeadingVariationSelectorReadsBack)
{
    const testsupport::AppDataScope appData;
    // The emoji and the text presentation selectors, and an ideographic
    // one, each first in its text.
    const std::string titles[] = {"\xEF\xB8\x8F" "Start vs16 end", "\xEF\xB8\x8E" "Start vs15 end",
                                  "\xF3\xA0\x84\x80" "Start ivs end"};
    const std::vector<std::string> lines = {"Top", "Top", titles[0], titles[1], titles[2]};
    writerruns::ForEachLineWriterAndFonts(lines, [&](const std::string& path, const std::string&) {
        const std::vector<std::string> read = testsupport::pdfTextLines(path);
        for (const std::string& title : titles) {
            // The selector first, right before the word it stood before.
            EXPECT_TRUE(std::any_of(read.begin(), read.end(),
                                    [&](const std::string& line) { return line.find(title) != std::string::npos; }))
                << title << " in " << testsupport::pdfText(path);
        }
    });
}
