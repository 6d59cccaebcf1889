// Reading glyph metrics from AFM text that is not what the format says.
#include <gtest/gtest.h>

#include <cmath>

#include "../../src/fonts/afm.h"

using namespace host;

namespace {

struct MetricsLine {
    const char* line;
    int code;
    double width;
};

// Codes outside a byte, fractions, and numbers a double holds but no int
// does (or "inf" and "nan", which the number reader also takes) encode no
// glyph and measure nothing; the glyph itself is still read by its name.
const MetricsLine kLines[] = {
    {"C 65 ; WX 722 ; N A ; B 14 0 654 729 ;", 65, 722},
    {"C -1 ; WX 500 ; N a ;", -1, 500},
    {"C 1e11 ; WX 500 ; N a ;", -1, 500},
    {"C -1e300 ; WX 500 ; N a ;", -1, 500},
    {"C 256 ; WX 500 ; N a ;", -1, 500},
    {"C 65.5 ; WX 500 ; N a ;", -1, 500},
    {"C nan ; WX inf ; N a ;", -1, 0},
    {"C 66 ; WX nan ; N a ; B nan 0 inf 1 ;", 66, 0},
};

TEST(AfmMetrics, OutOfRangeAndNonFiniteNumbersAreReadAsAbsent)
{
    for (const MetricsLine& c : kLines) {
        SCOPED_TRACE(c.line);
        const std::string text = std::string("StartFontMetrics 4.1\nStartCharMetrics 1\n") + c.line +
                                 "\nEndCharMetrics\nEndFontMetrics\n";
        const std::optional<AfmFont> font = parseAfm(text);
        ASSERT_TRUE(font);
        ASSERT_EQ(font->glyphs.size(), 1u);
        const AfmGlyph& glyph = font->glyphs.begin()->second;
        EXPECT_EQ(glyph.code, c.code);
        EXPECT_EQ(glyph.width, c.width);
        for (double edge : glyph.box)
            EXPECT_TRUE(std::isfinite(edge));
    }
}

} // namespace
