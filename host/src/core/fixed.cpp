/*
 * 16.16 fixed-point arithmetic: an ASFixed value n stands for n / 65536. Conversions into fixed
 * point saturate at FixedMin and FixedMax instead of wrapping. Matrix and rectangle operations
 * convert to double, compute there, and convert back with the same saturation. A matrix maps a
 * point as x' = a·x + c·y + h and y' = b·x + d·y + v.
 */
#include "host/fixed.h"

#include <algorithm>
#include <cmath>

namespace host {

ASFixed fixedFromDouble(double value)
{
    // NaN has no sensible fixed value and becomes 0.
    if (std::isnan(value))
        return 0;
    // For example, 1.5 gives round(98304.0) = 98304.
    const double scaled = std::round(value * 65536.0);
    if (scaled >= static_cast<double>(FixedMax))
        return FixedMax;
    if (scaled <= static_cast<double>(FixedMin))
        return FixedMin;
    return static_cast<ASFixed>(scaled);
}

ASFixed fixedFromInt(int64_t value)
{
    // Saturates before the multiplication: inputs of 32768 or more, or below -32768, go straight
    // to the limits.
    if (value >= 32768)
        return FixedMax;
    if (value < -32768)
        return FixedMin;
    return static_cast<ASFixed>(value * 65536);
}

double fixedToDouble(ASFixed value) { return value / 65536.0; }

int32_t fixedRoundToInt(ASFixed value)
{
    // lround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int32_t>(std::lround(fixedToDouble(value)));
}

ASFixed fixedMul(ASFixed a, ASFixed b)
{
    // The product is formed in 64 bits and then shifted. For example, 1.5 (98304) times 2.0
    // (131072) is 12884901888, and shifting right by 16 gives 196608, which is 3.0.
    const int64_t product = (static_cast<int64_t>(a) * b) >> 16;
    return static_cast<ASFixed>(std::clamp<int64_t>(product, FixedMin, FixedMax));
}

ASFixed fixedDiv(ASFixed a, ASFixed b)
{
    // Division by zero saturates toward the sign of a, and 0 divided by 0 gives FixedMax.
    if (b == 0)
        return a >= 0 ? FixedMax : FixedMin;
    // For example, 3.0 / 2.0: 196608 shifted left by 16 is 12884901888, and dividing by 131072
    // gives 98304, which is 1.5. Integer division truncates toward zero.
    const int64_t quotient = (static_cast<int64_t>(a) << 16) / b;
    return static_cast<ASFixed>(std::clamp<int64_t>(quotient, FixedMin, FixedMax));
}

DoubleMatrix toDouble(const ASFixedMatrix& m)
{
    return {fixedToDouble(m.a), fixedToDouble(m.b), fixedToDouble(m.c),
            fixedToDouble(m.d), fixedToDouble(m.h), fixedToDouble(m.v)};
}

ASFixedMatrix toFixed(const DoubleMatrix& m)
{
    return {fixedFromDouble(m.a), fixedFromDouble(m.b), fixedFromDouble(m.c),
            fixedFromDouble(m.d), fixedFromDouble(m.h), fixedFromDouble(m.v)};
}

DoubleMatrix doubleMatrixConcat(const DoubleMatrix& m1, const DoubleMatrix& m2)
{
    // Apply m2 first, then m1.
    return {
        m1.a * m2.a + m1.c * m2.b,
        m1.b * m2.a + m1.d * m2.b,
        m1.a * m2.c + m1.c * m2.d,
        m1.b * m2.c + m1.d * m2.d,
        m1.a * m2.h + m1.c * m2.v + m1.h,
        m1.b * m2.h + m1.d * m2.v + m1.v,
    };
}

bool doubleMatrixInvert(const DoubleMatrix& m, DoubleMatrix& result)
{
    const double determinant = m.a * m.d - m.b * m.c;
    // A determinant this close to zero is treated as singular. result is then left as it was, and
    // the function returns false.
    if (std::fabs(determinant) < 1e-12)
        return false;
    result = {
        m.d / determinant,
        -m.b / determinant,
        -m.c / determinant,
        m.a / determinant,
        (m.c * m.v - m.d * m.h) / determinant,
        (m.b * m.h - m.a * m.v) / determinant,
    };
    return true;
}

void doubleMatrixTransform(const DoubleMatrix& m, double x, double y, double& outX, double& outY)
{
    outX = m.a * x + m.c * y + m.h;
    outY = m.b * x + m.d * y + m.v;
}

ASFixedMatrix fixedMatrixConcat(const ASFixedMatrix& m1, const ASFixedMatrix& m2)
{
    return toFixed(doubleMatrixConcat(toDouble(m1), toDouble(m2)));
}

bool fixedMatrixInvert(const ASFixedMatrix& m, ASFixedMatrix& result)
{
    DoubleMatrix inverse;
    if (!doubleMatrixInvert(toDouble(m), inverse))
        return false;
    result = toFixed(inverse);
    return true;
}

ASFixedPoint fixedMatrixTransform(const ASFixedMatrix& m, const ASFixedPoint& p)
{
    double h, v;
    doubleMatrixTransform(toDouble(m), fixedToDouble(p.h), fixedToDouble(p.v), h, v);
    return {fixedFromDouble(h), fixedFromDouble(v)};
}

// Orders the edges so that left ≤ right and top ≥ bottom, with the y axis pointing up.
ASFixedRect fixedRectNormalize(const ASFixedRect& r)
{
    return {std::min(r.left, r.right), std::max(r.top, r.bottom),
            std::max(r.left, r.right), std::min(r.top, r.bottom)};
}

ASFixedRect fixedMatrixTransformRect(const ASFixedMatrix& m, const ASFixedRect& r)
{
    // All four corners are mapped, because a rotation or skew can move any corner to an extreme.
    const ASFixedPoint corners[4] = {
        fixedMatrixTransform(m, {r.left, r.bottom}), fixedMatrixTransform(m, {r.right, r.bottom}),
        fixedMatrixTransform(m, {r.left, r.top}), fixedMatrixTransform(m, {r.right, r.top})};
    ASFixedRect bounds{corners[0].h, corners[0].v, corners[0].h, corners[0].v};
    for (const auto& corner : corners) {
        bounds.left = std::min(bounds.left, corner.h);
        bounds.right = std::max(bounds.right, corner.h);
        bounds.bottom = std::min(bounds.bottom, corner.v);
        bounds.top = std::max(bounds.top, corner.v);
    }
    return bounds;
}

} // namespace host
