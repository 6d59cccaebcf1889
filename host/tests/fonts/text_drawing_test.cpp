// Text of every script drawn through the chosen font and system fonts,
// read back from the written file.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include "PdfFixtures.h"
#include "ScriptSamples.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "host/cos.h"
#include "host/fonts.h"
#include "host/pd.h"
#include "host/text_drawing.h"

using namespace host;

namespace {

// A document with one page drawing every line in Helvetica at 12 points
// (fallback fonts as they come), one line under the other.
struct DrawnPage {
    PDDoc doc = createDocument();
    CosObj fonts;
    TextDrawer drawer;

    DrawnPage()
    {
        PDPage page = createPage(doc, -1, ASFixedRect{0, fixedFromDouble(842), fixedFromDouble(595), 0});
        const CosDoc cos = cosDocOf(doc);
        CosObj resources = cosNewDict(cos, false, 1);
        fonts = cosNewDict(cos, false, 1);
        cosDictPut(fonts, "F1", makeStandardFontDictionary(cos, "Helvetica"));
        cosDictPut(resources, "Font", fonts);
        cosDictPut(page.dict(), "Resources", resources);
        releasePage(page);
        drawer = TextDrawer(cos, standardFontMetrics("Helvetica"));
    }

    void draw(const std::vector<std::string>& lines)
    {
        std::string content;
        double y = 800;
        for (const std::string& line : lines) {
            content += "BT /F1 12 Tf 40 " + std::to_string(y) + " Td " +
                       drawer.showOperators(drawer.shape(line), "F1", 12, fonts) + " ET\n";
            y -= 20;
        }
        PDPage page = acquirePage(doc, 0);
        cosDictPut(page.dict(), "Contents", cosNewStream(cosDocOf(doc), content, CosObj()));
        releasePage(page);
    }

    std::string save(const testsupport::ScratchFolder& folder, const std::string& name)
    {
        const std::string path = folder.file(name);
        testsupport::writeBytes(path, saveDocumentToMemory(doc));
        return path;
    }
};

} // namespace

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
    page.draw({text});
    const std::string path = page.save(folder, "missing.pdf");
    EXPECT_EQ(testsupport::pdfTextLines(path), std::vector<std::string>{text});
}
