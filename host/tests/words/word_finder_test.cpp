// The word finder over PDF bytes: words, quads, styles and the page order.
#include <gtest/gtest.h>
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "TextPdf.h"
#include "host/core.h"
#include "host/words.h"
#include "word_texts.h"

using namespace host;
using testsupport::buildTextPdf;
using testsupport::pageWithLine;
using testsupport::showText;
using testsupport::TextPdfPage;

namespace {

// Turns the finder's fixed-point coordinates into doubles so they can be checked against point
// values with a tolerance.
double toPoints(ASFixed value) { return fixedToDouble(value); }

} // namespace

TEST(WordFinder, RedHelloHasItsQuadFontSizeAndColour)
{
    TextPdfPage page;
    // The rg operator sets the fill colour to pure red before the text object, so every character
    // should report an RGB style with components 1, 0, 0.
    page.content = "1 0 0 rg\n" + showText("F1", 12, 72, 700, "Hello");
    WordFinder finder(buildTextPdf({page}));
    ASSERT_EQ(finder.pageCount(), 1);
    const PageWords words = finder.pageWords(0);
    ASSERT_EQ(words.size(), 1u);
    const Word& hello = words[0];
    EXPECT_EQ(hello.text(), "Hello");
    EXPECT_EQ(hello.charCount(), 5u);
    EXPECT_FALSE(hello.rotated());
    const Quad& quad = hello.quad();
    EXPECT_NEAR(toPoints(quad.topLeft.h), 72, 0.01);
    EXPECT_NEAR(toPoints(quad.bottomLeft.h), 72, 0.01);
    // Helvetica's widths: H 722, e 556, l 222, l 222, o 556 = 2278 / 1000 em.
    EXPECT_NEAR(toPoints(quad.topRight.h), 72 + 2.278 * 12, 0.01);
    EXPECT_NEAR(toPoints(quad.bottomRight.h), 72 + 2.278 * 12, 0.01);
    // The top edge must rise more than half the 12 pt size above the 700 baseline. The bottom edge
    // must sit below the baseline, on the descent side, but by less than 6 pt.
    EXPECT_GT(toPoints(quad.topLeft.v), 700 + 6);
    EXPECT_LT(toPoints(quad.bottomLeft.v), 700);
    EXPECT_GT(toPoints(quad.bottomLeft.v), 700 - 6);
    // Unrotated text gives an axis-aligned rectangle: the two top corners share v, as do the two
    // bottom corners.
    EXPECT_EQ(quad.topLeft.v, quad.topRight.v);
    EXPECT_EQ(quad.bottomLeft.v, quad.bottomRight.v);
    // Style is kept per character, so all five are checked rather than only the first.
    for (size_t i = 0; i < hello.charCount(); ++i) {
        const TextStyle& style = hello.charStyle(i);
        EXPECT_EQ(style.fontName, "Helvetica");
        EXPECT_EQ(style.fontSize, fixedFromInt(12));
        EXPECT_EQ(style.colorSpace, ColorSpaceKind::RGB);
        // The colour always has four slots, with FixedOne standing for 1.0. An RGB colour leaves
        // the fourth slot 0.
        EXPECT_EQ(style.color, (std::array<ASFixed, 4>{FixedOne, 0, 0, 0}));
    }
}

TEST(WordFinder, OrdersWordsLineByLineFromTheTopThenLeftToRight)
{
    TextPdfPage page;
    // Drawn out of order: second column first, a lower line before an upper
    // one, and a word whose baseline sits a little off its line.
    page.content = showText("F1", 12, 300, 700, "right") + showText("F1", 12, 72, 650, "third")
        + showText("F1", 12, 200, 701.5, "middle") + showText("F1", 12, 72, 700, "left")
        + showText("F1", 10, 300, 650, "fourth");
    // "middle" sits 1.5 pt above the 700 baseline yet is expected on that line, between "left" at
    // x 72 and "right" at x 300. "fourth" is drawn at 10 pt, not 12, yet joins the 650 line after
    // "third" by x.
    const PageWords words = WordFinder(buildTextPdf({page})).pageWords(0);
    EXPECT_EQ(texts(words), (std::vector<std::string>{"left", "middle", "right", "third", "fourth"}));
}

TEST(WordFinder, OrdersTheWordsOfARotatedPageAsTheyShow)
{
    TextPdfPage page;
    page.rotate = 90;
    // On a page shown turned a quarter clockwise, text running up the
    // user space reads left to right; a smaller x is higher up.
    auto upright = [](double x, double y, const std::string& text) {
        // The text matrix 0 1 -1 0 makes each glyph advance along +y, so on the page turned 90
        // degrees these words read upright.
        return "BT /F1 12 Tf 0 1 -1 0 " + std::to_string(x) + " " + std::to_string(y) + " Tm (" + text + ") Tj ET\n";
    };
    // Alpha and Beta share x 100, so they form the top displayed line, with Alpha (y 100) first.
    // Gamma at x 150 shows lower, and Sideways, drawn with the plain matrix at x 300, lower still.
    page.content = upright(150, 100, "Gamma") + upright(100, 200, "Beta") + upright(100, 100, "Alpha")
        + showText("F1", 12, 300, 300, "Sideways");
    const PageWords words = WordFinder(buildTextPdf({page})).pageWords(0);
    ASSERT_EQ(texts(words), (std::vector<std::string>{"Alpha", "Beta", "Gamma", "Sideways"}));
    // rotated() is judged against the page as shown: the upright words are not rotated, while the
    // unturned "Sideways" is.
    EXPECT_FALSE(words[0].rotated());
    EXPECT_FALSE(words[2].rotated());
    EXPECT_TRUE(words[3].rotated());

    // The quad is in user space and follows the text: its top edge lies on
    // the ascent side (smaller x here), its start at the word's origin.
    const Quad& alpha = words[0].quad();
    // Alpha starts at y 100. Its ascent goes more than 6 pt toward smaller x, and its descent goes
    // past x 100 toward larger x.
    EXPECT_NEAR(toPoints(alpha.bottomLeft.v), 100, 0.01);
    EXPECT_LT(toPoints(alpha.topLeft.h), 100 - 6);
    EXPECT_GT(toPoints(alpha.bottomLeft.h), 100);
    // The top edge is a line of constant h, and the word runs toward larger v.
    EXPECT_EQ(alpha.topLeft.h, alpha.topRight.h);
    EXPECT_GT(alpha.topRight.v, alpha.topLeft.v);
}

TEST(WordFinder, SplitsWordsAtSpacesAndGapsButNotAtKerning)
{
    struct Case {
        const char* content;
        std::vector<std::string> words;
    };
    // The cases, in order: a space splits; a TJ adjustment of -300 moves 3.6 pt at 12 pt and
    // splits; +80 is kerning and does not; consecutive Tj shows join; a font change at the same
    // size joins; a size change splits; a glyph moved 5 pt up by Td splits; the same word
    // overdrawn 0.3 pt apart counts once; a word starting at x -100 off the page is dropped.
    const Case cases[] = {
        {"BT /F1 12 Tf 72 700 Td (Hello world) Tj ET", {"Hello", "world"}},
        {"BT /F1 12 Tf 72 700 Td [(Hello) -300 (world)] TJ ET", {"Hello", "world"}},
        {"BT /F1 12 Tf 72 700 Td [(W) 80 (ave)] TJ ET", {"Wave"}},
        {"BT /F1 12 Tf 72 700 Td (Hel) Tj (lo) Tj ET", {"Hello"}},
        {"BT /F1 12 Tf 72 700 Td (Hel) Tj /F2 12 Tf (lo) Tj ET", {"Hello"}},
        {"BT /F1 12 Tf 72 700 Td (big) Tj /F1 8 Tf (small) Tj ET", {"big", "small"}},
        {"BT /F1 12 Tf 72 700 Td (x) Tj 6 5 Td (2) Tj ET", {"x", "2"}},
        {"BT /F1 12 Tf 72 700 Td (Title) Tj ET BT /F1 12 Tf 72.3 700 Td (Title) Tj ET", {"Title"}},
        {"BT /F1 12 Tf -100 700 Td (gone) Tj ET BT /F1 12 Tf 72 700 Td (kept) Tj ET", {"kept"}},
    };
    for (const Case& c : cases) {
        TextPdfPage page;
        // F2 gives the font-switch case a second font.
        page.fonts = {{"F1", "Helvetica"}, {"F2", "Times-Roman"}};
        page.content = c.content;
        // Streaming the content names the failing case in the test output.
        EXPECT_EQ(texts(WordFinder(buildTextPdf({page})).pageWords(0)), c.words) << c.content;
    }
}

TEST(WordFinder, KeepsTheFontOfEachCharacter)
{
    TextPdfPage page;
    page.fonts = {{"F1", "Helvetica"}, {"F2", "Times-Bold"}};
    page.content = "BT /F1 12 Tf 72 700 Td (Hel) Tj /F2 12 Tf (lo) Tj ET";
    const PageWords words = WordFinder(buildTextPdf({page})).pageWords(0);
    ASSERT_EQ(words.size(), 1u);
    // Characters 0 to 2 come from the F1 show and 3 to 4 from the F2 show, so one word holds two
    // fonts.
    EXPECT_EQ(words[0].charStyle(2).fontName, "Helvetica");
    EXPECT_EQ(words[0].charStyle(3).fontName, "Times-Bold");
}

TEST(WordFinder, ReportsColourSpacesAndComponents)
{
    struct Case {
        const char* colour;
        ColorSpaceKind space;
        std::array<ASFixed, 4> components;
    };
    // Exact fixed-point halves and quarters let the components be compared with EXPECT_EQ rather
    // than a tolerance.
    const ASFixed half = FixedHalf, quarter = FixedOne / 4;
    const Case cases[] = {
        {"0.5 g", ColorSpaceKind::Gray, {half, 0, 0, 0}},
        {"0 0.5 1 rg", ColorSpaceKind::RGB, {0, half, FixedOne, 0}},
        {"0.25 0.5 0 1 k", ColorSpaceKind::CMYK, {quarter, half, 0, FixedOne}},
        {"/DeviceRGB cs 1 0.5 0 sc", ColorSpaceKind::RGB, {FixedOne, half, 0, 0}},
        // A spot colour whose tint 1 shows as black.
        {"/Spot cs 1 scn", ColorSpaceKind::Other, {0, 0, 0, 0}},
        {"", ColorSpaceKind::Gray, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        TextPdfPage page;
        // Every case's page declares the Spot resource, but only the /Spot case selects it. The
        // empty case keeps the default gray of 0.
        page.moreResources = "/ColorSpace << /Spot [/Separation /Spot /DeviceGray "
                             "<< /FunctionType 2 /Domain [0 1] /C0 [1] /C1 [0] /N 1 >>] >>";
        // The colour operator comes before BT, so the text takes its fill colour from the graphics
        // state.
        page.content = std::string(c.colour) + "\n" + showText("F1", 12, 72, 700, "Ink");
        const PageWords words = WordFinder(buildTextPdf({page})).pageWords(0);
        ASSERT_EQ(words.size(), 1u) << c.colour;
        EXPECT_EQ(words[0].charStyle(0).colorSpace, c.space) << c.colour;
        EXPECT_EQ(words[0].charStyle(0).color, c.components) << c.colour;
    }
}

TEST(WordFinder, ReportsTheSizeTheTextShowsAt)
{
    // Three ways to show 12 pt text at x 72: size 12 directly; size 1 scaled by a 12x text matrix;
    // size 6 with 36 350 doubled by cm. fontSize must be the size as shown in all three.
    const char* contents[] = {
        "BT /F1 12 Tf 72 700 Td (Size) Tj ET",
        "BT /F1 1 Tf 12 0 0 12 72 700 Tm (Size) Tj ET",
        "2 0 0 2 0 0 cm BT /F1 6 Tf 36 350 Td (Size) Tj ET",
    };
    for (const char* content : contents) {
        TextPdfPage page;
        page.content = content;
        const PageWords words = WordFinder(buildTextPdf({page})).pageWords(0);
        ASSERT_EQ(words.size(), 1u) << content;
        EXPECT_EQ(words[0].charStyle(0).fontSize, fixedFromInt(12)) << content;
        EXPECT_NEAR(toPoints(words[0].quad().bottomLeft.h), 72, 0.01) << content;
    }
}

TEST(WordFinder, FlagsDigitsPerCharacterAndPerWord)
{
    TextPdfPage page;
    // Only the space splits here, so the comma stays in the first word.
    page.content = showText("F1", 12, 72, 700, "A12b, Page");
    const PageWords words = WordFinder(buildTextPdf({page})).pageWords(0);
    ASSERT_EQ(texts(words), (std::vector<std::string>{"A12b,", "Page"}));
    const Word& mixed = words[0];
    // Each character carries exactly one class flag.
    EXPECT_EQ(mixed.charFlags(0), charflags::UpperCase);
    EXPECT_EQ(mixed.charFlags(1), charflags::Digit);
    EXPECT_EQ(mixed.charFlags(2), charflags::Digit);
    EXPECT_EQ(mixed.charFlags(3), charflags::LowerCase);
    EXPECT_EQ(mixed.charFlags(4), charflags::Punctuation);
    // The word reports Digit because a character of it is a digit; "Page" has none.
    EXPECT_TRUE(mixed.flags() & charflags::Digit);
    EXPECT_FALSE(words[1].flags() & charflags::Digit);

    // Each character's quad covers its own glyph: the digits of "A12b,"
    // lie between the A and the b.
    EXPECT_EQ(mixed.charQuad(1).bottomLeft.h, mixed.charQuad(0).bottomRight.h);
    EXPECT_LT(mixed.charQuad(2).bottomRight.h, mixed.charQuad(3).bottomRight.h);
    EXPECT_EQ(mixed.charQuad(4).bottomRight.h, mixed.quad().bottomRight.h);
}

TEST(WordFinder, GivesTextInUtf8AndUtf16)
{
    TextPdfPage page;
    // Each octal escape is a single code of the font's encoding. Each becomes a character of two
    // UTF-8 bytes, so text() is 7 bytes while charCount() is 5.
    page.content = showText("F1", 12, 72, 700, "Gr\\374\\337e");
    const PageWords words = WordFinder(buildTextPdf({page})).pageWords(0);
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(words[0].text(), "Gr\xC3\xBC\xC3\x9F" "e");
    EXPECT_EQ(words[0].charCount(), 5u);
    EXPECT_EQ(words[0].charText(2), "\xC3\xBC");
    // utf16Text is big-endian with no byte-order mark: five characters give ten bytes, high byte
    // first.
    EXPECT_EQ(words[0].utf16Text(), std::string("\0G\0r\0\xFC\0\xDF\0e", 10));
}

// Each glyph of one word stands for characters of every UTF-8 length, a
// ligature for two, a lone surrogate half for the replacement character:
// the word's text, its characters and where each one's text starts.
TEST(WordFinder, GivesEachCharacterItsUtf8BytesWhateverTheirLength)
{
    // A plain "ABCDEF" page is built, then F1's ToUnicode map is replaced. The six codes drawn map
    // to seven characters, because one glyph maps to two.
    QPDF pdf;
    const std::string plain = buildTextPdf({pageWithLine("ABCDEF")});
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    QPDFObjectHandle page = pdf.getAllPages().at(0);
    QPDFObjectHandle font = page.getKey("/Resources").getKey("/Font").getKey("/F1");
    font.replaceKey("/ToUnicode",
                    QPDFObjectHandle::newStream(
                        &pdf, "/CIDInit /ProcSet findresource begin 12 dict begin begincmap /CMapName /Lengths def "
                              "1 begincodespacerange <00> <FF> endcodespacerange 6 beginbfchar "
                              "<41> <0041> <42> <00E9> <43> <20AC> <44> <D83DDE00> <45> <00660069> <46> <D800> "
                              "endbfchar endcmap CMapName currentdict /CMap defineresource pop end end"));
    // The edited document is written back to memory so WordFinder reads it as ordinary PDF bytes.
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    const std::string bytes(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());

    const PageWords words = WordFinder(bytes).pageWords(0);
    ASSERT_EQ(words.size(), 1u);
    const std::vector<std::string> characters = {"A", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
                                                 "f", "i", "\xEF\xBF\xBD"};
    std::string text;
    for (const std::string& character : characters)
        text += character;
    EXPECT_EQ(words[0].text(), text);
    // ASSERT rather than EXPECT stops the loop before charText is called past charCount.
    ASSERT_EQ(words[0].charCount(), characters.size());
    for (size_t i = 0; i < characters.size(); ++i)
        EXPECT_EQ(words[0].charText(i), characters[i]) << "character " << i;
}

TEST(WordFinder, CutsWordsLongerThanACharacterCountCanHold)
{
    TextPdfPage page;
    // At 2 pt each Helvetica x is 1 pt wide, so the 300 characters, from x 10, take 300 pt on one
    // line.
    page.content = "BT /F1 2 Tf 10 700 Td (" + std::string(300, 'x') + ") Tj ET";
    const PageWords words = WordFinder(buildTextPdf({page})).pageWords(0);
    ASSERT_EQ(words.size(), 2u);
    // The first word holds exactly MaxWordCharacters, and the rest go to a second word.
    EXPECT_EQ(words[0].charCount(), MaxWordCharacters);
    EXPECT_EQ(words[1].charCount(), 300 - MaxWordCharacters);
}

TEST(WordFinder, RefusesBadInputWithHostErrors)
{
    // Returns the HostError's code, or 0 if the call returns normally, so a missing throw fails
    // the comparison. Other exceptions escape and fail the test.
    auto codeOf = [](auto&& call) {
        try {
            call();
        } catch (const HostError& error) {
            return error.code();
        }
        return ErrorCode(0);
    };
    EXPECT_EQ(codeOf([] { WordFinder finder(std::string("not a pdf at all")); }), errors::PDDocOpen);
    // Braces are needed because WordFinder finder(std::string()) would declare a function, not
    // construct an object.
    EXPECT_EQ(codeOf([] { WordFinder finder{std::string()}; }), errors::PDDocOpen);
    WordFinder finder(buildTextPdf({TextPdfPage()}));
    // The document has one page, so index 1 is past the end and -1 is before the start.
    EXPECT_EQ(codeOf([&] { finder.pageWords(1); }), errors::PDPageRange);
    EXPECT_EQ(codeOf([&] { finder.pageWords(-1); }), errors::PDPageRange);
    // A page without text yields an empty list, not an error.
    EXPECT_TRUE(finder.pageWords(0).empty());
}

TEST(WordFinder, AsksForThePasswordOfAnEncryptedDocument)
{
    QPDF pdf;
    const std::string plain = buildTextPdf({TextPdfPage()});
    pdf.processMemoryFile("plain", plain.data(), plain.size());
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    // AES-256 (R6) encryption with a user password. WordFinder gets no password, so construction
    // must throw PDDocPassword.
    writer.setR6EncryptionParameters("user", "owner", true, true, true, true, true, true, qpdf_r3p_full, true);
    writer.write();
    auto buffer = writer.getBufferSharedPointer();
    const std::string locked(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    try {
        WordFinder finder(locked);
        // Reached only if the locked document opened.
        FAIL() << "opened without the password";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::PDDocPassword);
    }
}
