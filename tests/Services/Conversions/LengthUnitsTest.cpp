// The two length-conversion families, each with its own factors, and the
// unit-dependent pair that follows the dialogs' unit choice.
#include <gtest/gtest.h>

#include "Libraries/Corvale/Utilities/LengthUnits.h"

namespace {

TEST(LengthUnitsTest, ConvertUnitsUsesTheTableFactors)
{
    struct Case {
        TUnits from;
        TUnits to;
        double x;
        double expected;
    } cases[] = {
        {kInch, kPoint, 1.0, 72.0},         {kMillimetre, kPoint, 10.0, 28.3},
        {kPoint, kMillimetre, 100.0, 35.3}, {kCentimetre, kCentimetre, 5.0, 5.0},
        {kMillimetre, kInch, 1.0, 0.0393694}, {kPoint, kInch, 72.0, 72 * 0.01389},
        {kCentimetre, kMillimetre, 2.5, 25.0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(ConvertUnits(c.from, c.to, c.x), c.expected) << c.from << "->" << c.to;
}

// For metric lengths the point functions scale by 842 points per 297 mm, so 1 mm gives 842 / 297 ≈
// 2.835017 and 29.7 cm gives 842. Inches use 72, and points pass through unchanged.
TEST(LengthUnitsTest, PointFunctionsUseTheA4AndInchRatios)
{
    EXPECT_DOUBLE_EQ(MM2Fixed(297.0), 842.0);
    EXPECT_NEAR(MM2Fixed(1.0), 2.835017, 1e-6);
    EXPECT_DOUBLE_EQ(Fixed2MM(842.0), 297.0);
    EXPECT_DOUBLE_EQ(CM2Fixed(29.7), 842.0);
    EXPECT_DOUBLE_EQ(Fixed2CM(842.0), 29.7);
    EXPECT_DOUBLE_EQ(Inch2Fixed(1.0), 72.0);
    EXPECT_DOUBLE_EQ(Fixed2Inch(72.0), 1.0);
    EXPECT_DOUBLE_EQ(Point2Fixed(3.5), 3.5);
    EXPECT_DOUBLE_EQ(Fixed2Point(3.5), 3.5);
    // The two families disagree, each keeping its own answer.
    EXPECT_NE(MM2Fixed(1.0), ConvertUnits(kMillimetre, kPoint, 1.0));
}

TEST(LengthUnitsTest, TheChosenUnitSelectsTheConversion)
{
    // units is the global that _2Fixed and Fixed2_ read. It is saved here and restored at the end
    // so that later tests see the value they started with.
    const TUnits saved = units;
    struct Case {
        int unit;
        double toPoints;   // _2Fixed(1.0)
        double fromPoints; // Fixed2_(72.0)
    } cases[] = {
        {kMillimetre, 842.0 / 297, 72 * 297.0 / 842}, {kCentimetre, 842.0 / 29.7, 72 * 297.0 / 842 / 10},
        {kInch, 72.0, 1.0}, {kPoint, 1.0, 72.0}, {4, 1.0, 72.0}, {-1, 1.0, 72.0},
    };
    // Codes outside the four units, such as 4 and -1, are expected to act as points, giving 1.0
    // from _2Fixed(1.0) and 72.0 from Fixed2_(72.0).
    for (const auto& c : cases) {
        units = static_cast<TUnits>(c.unit);
        EXPECT_DOUBLE_EQ(_2Fixed(1.0), c.toPoints) << c.unit;
        EXPECT_DOUBLE_EQ(Fixed2_(72.0), c.fromPoints) << c.unit;
    }
    units = saved;
}

} // namespace
