// Measuring text in a font dictionary that is already in a document.
#include <gtest/gtest.h>

#include "host/fonts.h"
#include "host/pd.h"

using namespace host;

namespace {

class FontMetricsOf : public ::testing::Test {
protected:
    void SetUp() override { doc = createDocument(); }
    void TearDown() override { closeDocument(doc); }

    CosObj parsed(const std::string& text) { return CosObj(QPDFObjectHandle::parse(text)); }

    PDDoc doc;
};

} // namespace

TEST_F(FontMetricsOf, AStandardFontMeasuresByItsAfmMetrics)
{
    // Counting document changes before and after shows that makeStandardFontDictionary writes into
    // the document it is given, not only into a detached object.
    const uint64_t before = documentChangeCount(doc);
    const CosObj times = makeStandardFontDictionary(cosDocOf(doc), "Times");
    EXPECT_GT(documentChangeCount(doc), before);
    const FontMetrics metrics = fontMetricsOf(times);
    EXPECT_EQ(metrics.name, "Times-Roman");
    EXPECT_EQ(metrics.widths, standardFontMetrics("Times-Roman").widths);
    // fontMetricsOf reads the dictionary back to the standard face's metrics, so a run measured
    // through either set gives the same box.
    EXPECT_EQ(textRunBox(metrics, "VODOrurivi", 10), textRunBox(standardFontMetrics("Times-Roman"), "VODOrurivi", 10));
    // A subset tag does not hide the standard face.
    EXPECT_EQ(fontMetricsOf(parsed("<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Helvetica >>")).widths['H'], 722);
}

TEST_F(FontMetricsOf, AnEmbeddedSystemFontMeasuresAsItWasWritten)
{
    // This needs the URW face to be installed; the true argument makes the dictionary embed the
    // font file before it is measured back.
    const std::optional<SystemFont> font = findSystemFont("NimbusSans-Regular");
    ASSERT_TRUE(font.has_value());
    const FontMetrics written = systemFontMetrics(*font);
    const FontMetrics read = fontMetricsOf(makeSystemFontDictionary(cosDocOf(doc), *font, true));
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.widths, written.widths);
    EXPECT_EQ(read.ascent, written.ascent);
    EXPECT_EQ(read.descent, written.descent);
    EXPECT_EQ(read.flags, written.flags);
}

TEST_F(FontMetricsOf, TheDictionarysOwnWidthsAndDescriptorCount)
{
    // The Widths array starts at FirstChar 65, so 'A' gets 500 and 'B' gets 600. 'C' lies past the
    // array's end and falls back to the descriptor's MissingWidth of 250.
    const FontMetrics custom = fontMetricsOf(parsed(
        "<< /Type /Font /Subtype /TrueType /BaseFont /Custom /FirstChar 65 /Widths [500 600]"
        " /FontDescriptor << /Ascent 800 /Descent -150 /MissingWidth 250 /Flags 32 >> >>"));
    EXPECT_EQ(custom.widths['A'], 500);
    EXPECT_EQ(custom.widths['B'], 600);
    EXPECT_EQ(custom.widths['C'], 250);
    // The box is traced in thousandths of the size: "AB" is (500 + 600) * 10 / 1000 = 11 wide,
    // Ascent 800 gives a top of 8 and Descent -150 gives a bottom of -1.5.
    const ASFixedRect box = textRunBox(custom, "AB", 10);
    EXPECT_EQ(box.right, fixedFromInt(11));
    EXPECT_EQ(box.top, fixedFromInt(8));
    EXPECT_EQ(box.bottom, fixedFromDouble(-1.5));

    // A Type 3 font's widths are in its glyph space.
    const FontMetrics type3 = fontMetricsOf(parsed(
        "<< /Type /Font /Subtype /Type3 /FontMatrix [0.01 0 0 0.01 0 0] /FirstChar 97 /Widths [50] >>"));
    // The width 50 is in glyph space; through the FontMatrix scale of 0.01 it is 0.5 text units,
    // which is 500 in the thousandths the other fonts use.
    EXPECT_EQ(type3.widths['a'], 500);
}

TEST_F(FontMetricsOf, FontsWithoutSimpleMetricsAreRefused)
{
    // A Type0 font is refused even though its BaseFont names a standard face. A TrueType font with
    // an unknown name and no Widths has nothing to measure by. Both raise FontNotFound.
    for (const char* font : {"<< /Type /Font /Subtype /Type0 /BaseFont /Helvetica >>",
                             "<< /Type /Font /Subtype /TrueType /BaseFont /Unknown >>"}) {
        try {
            fontMetricsOf(parsed(font));
            ADD_FAILURE() << font;
        } catch (const HostError& error) {
            EXPECT_EQ(error.code(), errors::FontNotFound) << font;
        }
    }
    // An object that is not a dictionary also raises HostError; its code is left unchecked.
    EXPECT_THROW(fontMetricsOf(parsed("[1 2 3]")), HostError);
}
