/*
 * Checks the fixed-point helpers, where one is 0x10000: 1.5 becomes 0x00018000. Conversions and
 * arithmetic saturate to FixedMax or FixedMin, so 40000 is too big for the whole part and division
 * by zero gives FixedMax. The tests also cover matrix order, inversion and rectangle bounds.
 */
#include <gtest/gtest.h>

#include "host/fixed.h"

using namespace host;

TEST(Fixed, ConversionsSaturate)
{
    EXPECT_EQ(fixedFromDouble(1.5), 0x00018000);
    EXPECT_EQ(fixedFromDouble(1e9), FixedMax);
    EXPECT_EQ(fixedFromDouble(-1e9), FixedMin);
    EXPECT_EQ(fixedFromInt(40000), FixedMax);
    EXPECT_EQ(fixedFromInt(-2), -2 * FixedOne);
    EXPECT_EQ(fixedMul(FixedMax, 4 * FixedOne), FixedMax);
    EXPECT_EQ(fixedDiv(FixedOne, 0), FixedMax);
    EXPECT_EQ(fixedDiv(3 * FixedOne, 2 * FixedOne), 0x00018000);
}

TEST(Fixed, ConcatAppliesTheSecondMatrixFirst)
{
    const ASFixedMatrix scale{2 * FixedOne, 0, 0, 2 * FixedOne, 0, 0};
    const ASFixedMatrix shift{FixedOne, 0, 0, FixedOne, 10 * FixedOne, 0};
    // concat(scale, shift): shift then scale, so (1,1) -> (11,1) -> (22,2)
    const ASFixedPoint p = fixedMatrixTransform(fixedMatrixConcat(scale, shift), {FixedOne, FixedOne});
    EXPECT_EQ(p, (ASFixedPoint{22 * FixedOne, 2 * FixedOne}));
}

TEST(Fixed, InverseUndoesAndSingularIsRefused)
{
    const ASFixedMatrix rotateAndShift{0, FixedOne, -FixedOne, 0, 100 * FixedOne, 50 * FixedOne};
    ASFixedMatrix inverse;
    ASSERT_TRUE(fixedMatrixInvert(rotateAndShift, inverse));
    const ASFixedPoint p{7 * FixedOne, 3 * FixedOne};
    EXPECT_EQ(fixedMatrixTransform(inverse, fixedMatrixTransform(rotateAndShift, p)), p);
    ASFixedMatrix untouched{};
    // A singular matrix is refused with false, and the output is not written.
    EXPECT_FALSE(fixedMatrixInvert(ASFixedMatrix{0, 0, 0, 0, 0, 0}, untouched));
    EXPECT_EQ(untouched, ASFixedMatrix{});
}

TEST(Fixed, RectanglesTransformToNormalisedBounds)
{
    const ASFixedMatrix rotate90{0, FixedOne, -FixedOne, 0, 0, 0};
    const ASFixedRect r{0, 20 * FixedOne, 10 * FixedOne, 0};
    // Transforming as x' = a x + c y + h and y' = b x + d y + v sends the corners (0,20) and
    // (10,0) to (-20,0) and (0,10), bounded by {-20,10,0,0}. Normalising puts the smaller x first
    // and the larger y second, so {5,1,2,9} becomes {2,9,5,1}.
    EXPECT_EQ(fixedMatrixTransformRect(rotate90, r), (ASFixedRect{-20 * FixedOne, 10 * FixedOne, 0, 0}));
    EXPECT_EQ(fixedRectNormalize({5, 1, 2, 9}), (ASFixedRect{2, 9, 5, 1}));
}
