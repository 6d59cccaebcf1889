// CAcroMatrix: concatenation order, point transforms, and the fixed-point
// conversions in both directions.
#include <gtest/gtest.h>

#include "Libraries/Corvale/Utilities/CAcroMatrix.h"
#include "Libraries/Corvale/Utilities/UAcroMatrixUtils.h"
#include "Libraries/Corvale/Utilities/UFixedUtils.h"

namespace {

// Compares all six fields exactly against the expected doubles.
void ExpectMatrix(const CAcroMatrix& m, double a, double b, double c, double d, double h, double v)
{
    EXPECT_DOUBLE_EQ(m.a, a);
    EXPECT_DOUBLE_EQ(m.b, b);
    EXPECT_DOUBLE_EQ(m.c, c);
    EXPECT_DOUBLE_EQ(m.d, d);
    EXPECT_DOUBLE_EQ(m.h, h);
    EXPECT_DOUBLE_EQ(m.v, v);
}

// Concat applies this matrix first and the argument second. Scaling by 2 and then moving by (10,
// 20) keeps the offset (10, 20), while moving and then scaling doubles it to (20, 40).
TEST(CAcroMatrixTest, ThisMatrixAppliesFirstInAConcatenation)
{
    CAcroMatrix scaleThenMove(2, 0, 0, 2, 0, 0);
    scaleThenMove.Concat(CAcroMatrix(1, 0, 0, 1, 10, 20));
    ExpectMatrix(scaleThenMove, 2, 0, 0, 2, 10, 20);

    CAcroMatrix moveThenScale(1, 0, 0, 1, 10, 20);
    moveThenScale.Concat(CAcroMatrix(2, 0, 0, 2, 0, 0));
    ExpectMatrix(moveThenScale, 2, 0, 0, 2, 20, 40);

    // Concatenation agrees with transforming by one matrix after the other.
    CAcroMatrix rotate(0, 1, -1, 0, 5, 0);
    const CAcroMatrix shear(1, 0.5, 0.25, 1, -3, 7);
    double x = 2, y = 3;
    rotate.TransformPoint(x, y);
    shear.TransformPoint(x, y);
    rotate.Concat(shear);
    double cx = 2, cy = 3;
    rotate.TransformPoint(cx, cy);
    EXPECT_DOUBLE_EQ(cx, x);
    EXPECT_DOUBLE_EQ(cy, y);
}

TEST(CAcroMatrixTest, TransformsPointsFromTheOldCoordinates)
{
    // With a=0, b=1, c=-1, d=0, h=5, the new x is a·x + c·y + h = 0 - 1 + 5 = 4 and the new y is
    // b·x + d·y + v = 1. The new y uses the old x, not the x just computed.
    const CAcroMatrix rotate(0, 1, -1, 0, 5, 0);
    double x = 1, y = 1;
    rotate.TransformPoint(x, y);
    EXPECT_DOUBLE_EQ(x, 4);
    EXPECT_DOUBLE_EQ(y, 1);

    host::ASFixedPoint user;
    // TransformPointToUser gives the same point as fixed values: 4 and 1 times FixedOne.
    UAcroMatrixUtils::TransformPointToUser(rotate, 1, 1, user);
    EXPECT_EQ(user.h, 4 * host::FixedOne);
    EXPECT_EQ(user.v, 1 * host::FixedOne);
}

TEST(CAcroMatrixTest, ConvertsToAndFromFixedPoint)
{
    // In fixed point, 1.5 is 0x18000 and -2 is -0x20000; 0.25 is 0x4000, so 100.25 is 100 whole
    // units plus 0x4000.
    CAcroMatrix m(1.5, 0, 0, -2, 100.25, 0.5);
    // The matrix converts implicitly to a pointer to an ASFixedMatrix holding its values.
    host::ASFixedMatrix* fixed = m;
    EXPECT_EQ(fixed->a, 0x18000);
    EXPECT_EQ(fixed->d, -0x20000);
    EXPECT_EQ(fixed->h, 100 * host::FixedOne + 0x4000);
    EXPECT_EQ(fixed->v, host::FixedHalf);
    ExpectMatrix(CAcroMatrix(*fixed), 1.5, 0, 0, -2, 100.25, 0.5);

    // The host's fixed-to-real conversion is single precision: a value that
    // needs more than 24 bits does not come back exactly.
    host::ASFixedMatrix fine;
    fine.h = 0x12345679;
    const CAcroMatrix fromFine(fine);
    EXPECT_EQ(fromFine.h, static_cast<double>(static_cast<float>(0x12345679 / 65536.0)));
    EXPECT_NE(fromFine.h, 0x12345679 / 65536.0);

    CAcroMatrix copy;
    copy = m;
    // Self-assignment must leave all six values intact.
    copy = copy;
    ExpectMatrix(copy, 1.5, 0, 0, -2, 100.25, 0.5);
    copy.SetIdentity();
    ExpectMatrix(copy, 1, 0, 0, 1, 0, 0);
}

TEST(CAcroMatrixTest, EqualRectsComparesAllFourSides)
{
    const host::ASFixedRect rect{1, 2, 3, 4};
    host::ASFixedRect other = rect;
    EXPECT_TRUE(UFixedUtils::EqualRects(rect, other));
    other.bottom = 5;
    EXPECT_FALSE(UFixedUtils::EqualRects(rect, other));
}

} // namespace
