// Characters no installed font has, drawn by the contents page, the Bad
// Bookmarks report, a text stamp and a fillable field's appearance on a
// machine whose only fonts are the URW fonts, whose missing-glyph boxes are
// empty: each character shows a box where a reader finds it, and the text
// reads back as given. Nothing at all was drawn for them, and the text read
// "Thai  end".
#include <gtest/gtest.h>

#include "AppDataScope.h"
#include "PageInk.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "writer_runs.h"

namespace {

// Words of characters no font there has, each a character of the same box,
// between words the chosen font draws; and a mark no font has on a letter
// the chosen font draws.
const struct {
    const char* word;
    int characters;
} kBoxedWords[] = {
    {"\xE0\xB8\x81\xE0\xB8\x82", 2},         // Thai
    {"\xE4\xB8\xAD\xE6\x96\x87", 2},         // Han
    {"\xE1\x88\x80\xE1\x88\x81\xE1\x88\x82", 3}, // Ethiopic
};
const std::string kBoxedMark = "q\xE1\xB7\xBA";

std::vector<std::string> Lines()
{
    std::vector<std::string> lines;
    for (const auto& boxed : kBoxedWords)
        lines.push_back(std::string("one ") + boxed.word + " end");
    lines.push_back("Mark " + kBoxedMark + " end");
    return lines;
}

// Each box of the word, in its share of the word's width, shows ink.
void ExpectBoxes(const std::string& path, int page)
{
    const testsupport::PageWords words = testsupport::pdfWordBoxes(path, page);
    for (const auto& boxed : kBoxedWords) {
        SCOPED_TRACE(boxed.word);
        const testsupport::WordBox* word = testsupport::findWord(words, boxed.word);
        ASSERT_TRUE(word) << testsupport::pdfText(path);
        const double share = (word->xMax - word->xMin) / boxed.characters;
        for (int k = 0; k < boxed.characters; ++k) {
            testsupport::WordBox one = *word;
            one.xMin = word->xMin + share * k;
            one.xMax = one.xMin + share;
            EXPECT_GT(testsupport::inkIn(path, page, one, 4).count(), 20) << "box " << k;
        }
    }
}

TEST(MissingGlyphBox, IsDrawnAndReadsBackWhereNoInstalledFontHasAVisibleOne)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder fonts;
    const std::string via = writerruns::FontsOnlyFrom(fonts, {writerruns::kUrwFonts});
    for (const char* pattern : {":charset=e01", ":charset=4e2d", ":charset=1200", ":charset=1dfa"})
        ASSERT_EQ(writerruns::FamiliesListed(via, pattern), "") << pattern;

    const std::vector<std::string> lines = Lines();
    for (const auto& writer : writerruns::LineWritersWithFillableField()) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchFolder folder;
        std::string output;
        const std::string path = writer.write(folder, lines, output, via);
        ASSERT_FALSE(path.empty()) << output;
        const std::string text = testsupport::pdfText(path);
        for (const std::string& line : lines)
            EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
        ExpectBoxes(path, 1);
        for (const char* named : {"U+0E01", "U+4E2D", "U+1200", "U+1DFA"})
            EXPECT_NE(output.find(named), std::string::npos) << named << " in " << output;
    }

    // Flattened, the merge stops at the record and names them.
    testsupport::ScratchFolder folder;
    std::string output;
    int status = 0;
    EXPECT_EQ(writerruns::FlattenedField(folder, lines, output, status, via), "");
    EXPECT_NE(status, 0) << output;
    EXPECT_NE(output.find("U+0E01"), std::string::npos) << output;
}

} // namespace
