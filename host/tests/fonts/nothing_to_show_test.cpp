// Characters that show nothing of their own (Unicode's default-ignorable
// characters: joiners, direction marks and isolates, the word joiner, the
// byte order mark, invisible operators, variation selectors) and the soft
// hyphen, shaped with the fonts installed: a line holding them is set as
// the line without them (the same fonts, width and height) and reads back
// with them where they were given. With a fallback font that maps them,
// they pulled the letter before them into that font.
#include <gtest/gtest.h>

#include <qpdf/QPDFObjGen.hh>

#include "PageInk.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "drawn_page.h"
#include "host/text_drawing.h"

using namespace host;
using fonttest::DrawnPage;

namespace {

// The fonts that draw the pieces, in their order, one entry for each
// change of font.
std::vector<QPDFObjGen> FontsOf(const ShapedText& shaped)
{
    std::vector<QPDFObjGen> fonts;
    for (const TextPiece& piece : shaped.pieces) {
        const QPDFObjGen font = piece.font.isNull() ? QPDFObjGen() : piece.font.handle().getObjGen();
        if (fonts.empty() || !(fonts.back() == font))
            fonts.push_back(font);
    }
    return fonts;
}

// The text as pdftotext gives it back: without the embedding marks
// (U+202A to U+202E), which it sets around right-to-left lines of its own.
std::string WithoutEmbeddingMarks(std::string text)
{
    for (const char* mark : {"\xE2\x80\xAA", "\xE2\x80\xAB", "\xE2\x80\xAC", "\xE2\x80\xAD", "\xE2\x80\xAE"})
        for (size_t at; (at = text.find(mark)) != std::string::npos;)
            text.erase(at, 3);
    return text;
}

} // namespace

TEST(NothingToShow, TheDrawerSetsALineAsItWouldWithoutWhatShowsNothing)
{
    const struct {
        const char* what;
        std::string with;
        std::string without;
    } cases[] = {
        {"zero width joiner", "Lat a\xE2\x80\x8D" "b end", "Lat ab end"},
        {"zero width non-joiner", "Lat a\xE2\x80\x8C" "b end", "Lat ab end"},
        {"word joiner", "Lat a\xE2\x81\xA0" "b end", "Lat ab end"},
        {"zero width space", "Lat a\xE2\x80\x8B" "b end", "Lat ab end"},
        {"combining grapheme joiner", "Lat a\xCD\x8F" "b end", "Lat ab end"},
        {"byte order mark", "Lat a\xEF\xBB\xBF" "b end", "Lat ab end"},
        {"invisible times", "Lat a\xE2\x81\xA2" "b end", "Lat ab end"},
        {"left-to-right mark", "Lat a\xE2\x80\x8E" "b end", "Lat ab end"},
        {"Arabic letter mark", "Lat a\xD8\x9C" "b end", "Lat ab end"},
        {"an isolate", "Lat a\xE2\x81\xA6" "b\xE2\x81\xA9" "c end", "Lat abc end"},
        {"an embedding", "Lat a\xE2\x80\xAA" "b\xE2\x80\xAC" "c end", "Lat abc end"},
        {"Khmer inherent vowel", "Lat a\xE1\x9E\xB4" "b end", "Lat ab end"},
        {"Hangul filler", "Lat a\xE3\x85\xA4" "b end", "Lat ab end"},
        {"ten joiners in a row",
         "Lat a\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80"
         "\x8D\xE2\x80\x8D" "b end",
         "Lat ab end"},
        {"a word joiner after digits", "Bates 000123\xE2\x81\xA0 end", "Bates 000123 end"},
        {"a joiner first on the line", "\xE2\x80\x8D" "Lat ab end", "Lat ab end"},
        {"a joiner between Greek letters a fallback font draws", "Gr \xCE\xB1\xE2\x80\x8D\xCE\xB2 end",
         "Gr \xCE\xB1\xCE\xB2 end"},
        {"a text selector after a symbol a fallback font draws", "Sym \xE2\x98\xBA\xEF\xB8\x8E end",
         "Sym \xE2\x98\xBA end"},
        {"a soft hyphen within the line", "SHY co\xC2\xAD" "op end", "SHY coop end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::ScratchFolder folder;
        DrawnPage page;
        const ShapedText with = page.drawer.shape(c.with);
        const ShapedText without = page.drawer.shape(c.without);
        EXPECT_NEAR(with.width, without.width, 1e-9);
        EXPECT_EQ(FontsOf(with), FontsOf(without));
        EXPECT_DOUBLE_EQ(with.ascent, without.ascent);
        EXPECT_DOUBLE_EQ(with.descent, without.descent);
        EXPECT_DOUBLE_EQ(with.inkTop, without.inkTop);
        EXPECT_DOUBLE_EQ(with.inkBottom, without.inkBottom);
        EXPECT_EQ(with.missing, without.missing);
        page.draw({c.with});
        const std::vector<std::string> read = testsupport::pdfTextLines(page.save(folder, "line.pdf"));
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0], WithoutEmbeddingMarks(c.with));
    }
}

// A soft hyphen that ends a line (where a writer broke the line at it) is
// drawn as a hyphen, which reads back as the soft hyphen.
TEST(NothingToShow, ASoftHyphenEndingTheLineIsDrawnAsAHyphen)
{
    testsupport::ScratchFolder folder;
    DrawnPage page;
    const std::string broken = "SHY co\xC2\xAD";
    EXPECT_NEAR(page.drawer.shape(broken).width, page.drawer.shape("SHY co-").width, 1e-9);
    EXPECT_FALSE(page.drawer.shape(broken).usesFallback());
    page.draw({broken, "SHY co"});
    const std::string path = page.save(folder, "broken.pdf");
    EXPECT_EQ(testsupport::pdfTextLines(path), (std::vector<std::string>{broken, "SHY co"}));
    // The hyphen is drawn: the first line shows more than the second.
    const testsupport::PageWords words = testsupport::pdfWordBoxes(path, 1);
    ASSERT_EQ(words.words.size(), 4u);
    testsupport::WordBox hyphen = words.words[1];
    hyphen.xMin = words.words[3].xMax;
    EXPECT_GT(testsupport::inkIn(path, 1, hyphen, 4).count(), 0);
}
