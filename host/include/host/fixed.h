// Fixed-point numbers (16.16) and fixed matrices, points and rectangles.
//
// Concatenation order, stated once: concat(m1, m2) is the matrix that maps a
// point first through m2, then through m1 (m1 × m2 with column vectors).
// A point p is mapped as h' = a·h + c·v + h0, v' = b·h + d·v + v0.
#pragma once

#include <cstdint>

namespace host {

using ASFixed = int32_t;

constexpr ASFixed FixedZero = 0;
constexpr ASFixed FixedOne = 0x00010000;
constexpr ASFixed FixedHalf = 0x00008000;
constexpr ASFixed FixedMax = 0x7FFFFFFF;
constexpr ASFixed FixedMin = static_cast<ASFixed>(0x80000000);

// Conversions saturate at FixedMin and FixedMax instead of wrapping.
ASFixed fixedFromDouble(double value);
ASFixed fixedFromInt(int64_t value);
double fixedToDouble(ASFixed value);
// Rounds to the nearest integer, halves away from zero.
int32_t fixedRoundToInt(ASFixed value);
// Saturating arithmetic.
ASFixed fixedMul(ASFixed a, ASFixed b);
ASFixed fixedDiv(ASFixed a, ASFixed b); // division by zero saturates by sign

struct ASFixedPoint {
    ASFixed h = 0;
    ASFixed v = 0;
    bool operator==(const ASFixedPoint&) const = default;
};

// left/right along h, bottom/top along v (default user space: top > bottom).
struct ASFixedRect {
    ASFixed left = 0;
    ASFixed top = 0;
    ASFixed right = 0;
    ASFixed bottom = 0;
    bool operator==(const ASFixedRect&) const = default;
};

struct ASFixedMatrix {
    ASFixed a = FixedOne, b = 0, c = 0, d = FixedOne, h = 0, v = 0;
    bool operator==(const ASFixedMatrix&) const = default;
};

// The same shapes in doubles, for code that computes before it rounds.
struct DoubleMatrix {
    double a = 1, b = 0, c = 0, d = 1, h = 0, v = 0;
    bool operator==(const DoubleMatrix&) const = default;
};

ASFixedMatrix fixedMatrixConcat(const ASFixedMatrix& m1, const ASFixedMatrix& m2);
// False (and `result` untouched) when the matrix cannot be inverted.
bool fixedMatrixInvert(const ASFixedMatrix& m, ASFixedMatrix& result);
ASFixedPoint fixedMatrixTransform(const ASFixedMatrix& m, const ASFixedPoint& p);
// The bounding rectangle of the transformed corners, normalised.
ASFixedRect fixedMatrixTransformRect(const ASFixedMatrix& m, const ASFixedRect& r);
// left <= right and bottom <= top.
ASFixedRect fixedRectNormalize(const ASFixedRect& r);

DoubleMatrix toDouble(const ASFixedMatrix& m);
ASFixedMatrix toFixed(const DoubleMatrix& m);
DoubleMatrix doubleMatrixConcat(const DoubleMatrix& m1, const DoubleMatrix& m2);
bool doubleMatrixInvert(const DoubleMatrix& m, DoubleMatrix& result);
// (x, y) mapped by m, as stated at the top of this file.
void doubleMatrixTransform(const DoubleMatrix& m, double x, double y, double& outX, double& outY);

} // namespace host
