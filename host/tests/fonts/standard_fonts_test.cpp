// The 14 standard fonts: the spellings that name them, and their metrics.
#include <gtest/gtest.h>

#include "host/fonts.h"

using namespace host;

TEST(StandardFonts, SpellingsNameTheirStandardFont)
{
    // Each pair maps a spelling to its canonical face. The pairs cover case-insensitive names, the
    // short "Times", the TrueType-style family names with a ",Bold"/",Italic"/",BoldItalic" suffix
    // mapped to the standard variants (Arial to Helvetica's Oblique faces), and "Courier New" with
    // a space.
    const std::pair<const char*, const char*> cases[] = {
        {"Helvetica", "Helvetica"},
        {"helvetica-bold", "Helvetica-Bold"},
        {"Times", "Times-Roman"},
        {"TimesNewRoman", "Times-Roman"},
        {"TimesNewRoman,Bold", "Times-Bold"},
        {"TimesNewRoman,Italic", "Times-Italic"},
        {"TimesNewRoman,BoldItalic", "Times-BoldItalic"},
        {"Arial", "Helvetica"},
        {"Arial,Italic", "Helvetica-Oblique"},
        {"Arial,BoldItalic", "Helvetica-BoldOblique"},
        {"CourierNew", "Courier"},
        {"CourierNew,Bold", "Courier-Bold"},
        {"Courier New", "Courier"},
        {"SYMBOL", "Symbol"},
        {"ZapfDingbats", "ZapfDingbats"},
    };
    for (const auto& [spelling, name] : cases)
        EXPECT_EQ(standardFontName(spelling).value_or("none"), name) << spelling;
    // These spellings must give no face: the empty name, a family outside the 14, a style suffix
    // on Symbol, and variants the standard set lacks.
    for (const char* other : {"", "Garamond", "Symbol,Bold", "Helvetica-Narrow", "Times,Heavy"})
        EXPECT_FALSE(standardFontName(other).has_value()) << other;
}

TEST(StandardFonts, EveryNameThePickerOffersIsTheEngineFontAtTheSameIndex)
{
    // The picker's spellings in its own order: Courier, Helvetica and Times in four styles each,
    // then Symbol and ZapfDingbats.
    const char* picker[] = {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique",
                            "Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
                            "Times", "TimesNewRoman,Bold", "TimesNewRoman,Italic", "TimesNewRoman,BoldItalic",
                            "Symbol", "ZapfDingbats"};
    const std::vector<std::string>& names = standardFontNames();
    ASSERT_EQ(names.size(), std::size(picker));
    for (size_t i = 0; i < names.size(); ++i) {
        // Index i of the picker must resolve to entry i of standardFontNames, so reordering either
        // list breaks the index match.
        EXPECT_EQ(standardFontName(picker[i]).value_or("none"), names[i]) << picker[i];
        // standardFontMetrics accepts these spellings directly, not only the canonical names.
        EXPECT_NO_THROW(standardFontMetrics(picker[i])) << picker[i];
    }
}

TEST(StandardFonts, WidthsAreThoseOfTheStandardFaces)
{
    struct Case {
        const char* font;
        unsigned char code;
        double width;
    };
    // Widths are in thousandths of an em, looked up by code in each face's own encoding. A code
    // the encoding leaves undefined has width 0.
    const Case cases[] = {
        {"Helvetica", 'H', 722}, {"Helvetica", 'i', 222}, {"Helvetica", 'W', 944},
        {"Helvetica", 0x80, 556}, // Euro, which the AFM leaves unencoded
        {"Helvetica", 0xA0, 278}, // the no-break space is "space" in WinAnsiEncoding
        {"Helvetica-Bold", 'i', 278}, {"Times-Roman", 'A', 722}, {"Times-Roman", 'i', 278},
        {"Times-Italic", 'A', 611}, {"Courier", 'W', 600}, {"Courier-BoldOblique", 'i', 600},
        {"Symbol", 'a', 631}, // alpha, in the font's own encoding
        {"ZapfDingbats", 33, 974},
        {"Helvetica", 0x81, 0}, // undefined in WinAnsiEncoding
    };
    for (const Case& c : cases)
        EXPECT_EQ(standardFontMetrics(c.font).widths[c.code], c.width) << c.font << " " << int(c.code);
    // winAnsi tells whether codes are read as WinAnsiEncoding; Symbol keeps its built-in encoding.
    EXPECT_TRUE(standardFontMetrics("Helvetica").winAnsi);
    EXPECT_FALSE(standardFontMetrics("Symbol").winAnsi);
}

TEST(StandardFonts, RunBoxReachesBelowTheBaselineByTheFontsDescent)
{
    const FontMetrics& helvetica = standardFontMetrics("Helvetica");
    const ASFixedRect box = textRunBox(helvetica, "VODOrurivi", 10);
    // V 667 O 778 D 722 O 778 r 333 u 556 r 333 i 222 v 500 i 222.
    EXPECT_EQ(box.left, 0);
    // The ten widths sum to 5111, and 5111 * 10 / 1000 gives the right edge at 51.11.
    EXPECT_EQ(box.right, fixedFromDouble(51.11));
    EXPECT_LT(box.bottom, 0);
    // The bottom is the font's descent scaled by the size (here 10 / 1000, so descent / 100),
    // whatever glyphs the run holds. The check below fixes that descent at -218.
    EXPECT_EQ(box.bottom, fixedFromDouble(helvetica.descent / 100));
    EXPECT_EQ(box.bottom, fixedFromDouble(-2.18)); // the bottom of "p"
    EXPECT_EQ(box.top, fixedFromDouble(7.29));     // the top of "d"

    // Every standard face, symbolic ones included, gives a run box that reaches both below and
    // above the baseline.
    for (const std::string& name : standardFontNames()) {
        const ASFixedRect run = textRunBox(standardFontMetrics(name), "VODOrurivi", 10);
        EXPECT_LT(run.bottom, 0) << name;
        EXPECT_GT(run.top, 0) << name;
    }
    // An empty run has zero width but keeps the full height, (ascent - descent) * 12 / 1000, so a
    // blank line still takes vertical room.
    const ASFixedRect empty = textRunBox(helvetica, "", 12);
    EXPECT_EQ(empty.right, 0);
    EXPECT_EQ(empty.top - empty.bottom, fixedFromDouble((helvetica.ascent - helvetica.descent) * 12 / 1000));
}

TEST(StandardFonts, UnknownNamesRaiseFontNotFound)
{
    // A name outside the 14 raises HostError with the code FontNotFound, not an empty set of
    // metrics.
    try {
        standardFontMetrics("Garamond");
        FAIL() << "found metrics for Garamond";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::FontNotFound);
    }
}
