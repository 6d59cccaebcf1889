// Font objects of the page-content layer.
#include <gtest/gtest.h>

#include "host/pde_fonts.h"

using namespace host;

TEST(PDEFonts, AStandardFontKeepsItsDictionaryAndMeasuresByItsMetrics)
{
    // "Times" resolves to the standard face Times-Roman. The true argument writes WinAnsiEncoding
    // into the dictionary.
    const PDEFont times = createStandardFont("Times", true);
    ASSERT_FALSE(times.isNull());
    const CosObj dictionary = times.cosObj();
    EXPECT_STREQ(atomToString(cosNameValue(cosDictGet(dictionary, "BaseFont"))), "Times-Roman");
    EXPECT_STREQ(atomToString(cosNameValue(cosDictGet(dictionary, "Encoding"))), "WinAnsiEncoding");
    // Measuring through the PDEFont gives the same box as measuring through the standard metrics
    // of its face, here at 12 points.
    EXPECT_EQ(textRunBox(times, "VODOrurivi", 12), textRunBox(standardFontMetrics("Times-Roman"), "VODOrurivi", 12));

    // The caller chooses the encoding.
    const PDEFont symbol = createStandardFont("Symbol", false);
    EXPECT_TRUE(cosDictGet(symbol.cosObj(), "Encoding").isNull());
    // The lowercase spelling is accepted, and the dictionary gets the canonical BaseFont "Symbol".
    // Passing true puts WinAnsiEncoding even on the symbolic face.
    const PDEFont ansiSymbol = createStandardFont("symbol", true);
    EXPECT_STREQ(atomToString(cosNameValue(cosDictGet(ansiSymbol.cosObj(), "Encoding"))), "WinAnsiEncoding");
    EXPECT_STREQ(atomToString(cosNameValue(cosDictGet(ansiSymbol.cosObj(), "BaseFont"))), "Symbol");
    // Copies share the font.
    const PDEFont copy = times;
    // A copy compares equal to the original and hands back the very same dictionary object.
    EXPECT_EQ(copy, times);
    EXPECT_EQ(copy.cosObj(), dictionary);
}

TEST(PDEFonts, ASystemFontIsEmbeddedWholeOrNotAtAll)
{
    const std::optional<SystemFont> found = findSystemFont("NimbusSans-Regular");
    ASSERT_TRUE(found.has_value());
    const PDEFont embedded = createSystemFont(*found, true);
    const CosObj descriptor = cosDictGet(embedded.cosObj(), "FontDescriptor");
    // Which font-file key to expect depends on the outlines: FontFile2 for TrueType, FontFile3 for
    // the other kind (CFF here).
    const bool trueType = found->outlines == SystemFont::Outlines::TrueType;
    EXPECT_EQ(cosType(cosDictGet(descriptor, trueType ? "FontFile2" : "FontFile3")), CosType::Stream);
    EXPECT_EQ(embedded.metrics().widths, systemFontMetrics(*found).widths);

    // The dictionary lives as long as the font.
    const PDEFont notEmbedded = createSystemFont(*found, false);
    // When not embedded, the descriptor carries neither font-file key.
    const CosObj bare = cosDictGet(notEmbedded.cosObj(), "FontDescriptor");
    EXPECT_FALSE(cosDictKnown(bare, "FontFile2"));
    EXPECT_FALSE(cosDictKnown(bare, "FontFile3"));
}

TEST(PDEFonts, UnknownNamesAndMissingFontsAreHostErrors)
{
    try {
        createStandardFont("NoSuchFace", true);
        FAIL() << "a font that is no standard font was made";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::FontNotFound);
    }
    // A default-constructed PDEFont has a null dictionary, and measuring with it raises HostError
    // rather than giving an empty box.
    const PDEFont none;
    EXPECT_TRUE(none.cosObj().isNull());
    EXPECT_THROW(textRunBox(none, "x", 10), HostError);
}
