/*
 * Turns the stored placement settings into one page matrix, and nothing is recomputed until
 * CalculateMatrix runs. That call reads the crop box, turns it into the displayed orientation when
 * page rotation is ignored, and measures the rotated element box by its half-diagonals. It then
 * picks a quadrant from the angle and computes a fixed-point translation from the justification
 * and offsets. Finally it joins scale, rotation and translation, and maps the result back through
 * the inverse of the page's default matrix when rotation is ignored. InPageCropBox reads the
 * mCropBox left by the last CalculateMatrix, so it needs that call first.
 */
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Utilities/UFixedUtils.h"

namespace {

// The placement keeps the rounder π of the matrix's first users, so that
// placements stay where they always landed.
constexpr double kPlacementPi = 3.14;

host::ASFixed F(double value) { return host::fixedFromDouble(value); }

// Fixed-point terms summed in fixed point, held to the fixed range.
host::ASFixed FixedSum(std::initializer_list<int64_t> terms)
{
    // Summed in int64_t, so a total past the ASFixed range clamps to FixedMax or FixedMin instead
    // of wrapping.
    int64_t sum = 0;
    for (int64_t term : terms)
        sum += term;
    if (sum > std::numeric_limits<host::ASFixed>::max())
        return host::FixedMax;
    if (sum < std::numeric_limits<host::ASFixed>::min())
        return host::FixedMin;
    return static_cast<host::ASFixed>(sum);
}

// 1 for 0..90 inclusive, 2 above 90 up to 180, 3 above 180 up to 270,
// 4 above 270.
int QuadrantOf(double angle)
{
    // SetAngle keeps angles in [0, 360). So 90 gives quadrant 1, 90.5 gives 2 and 359 gives 4.
    if (angle <= 90)
        return 1;
    if (angle <= 180)
        return 2;
    if (angle <= 270)
        return 3;
    return 4;
}

// The projections of the rotated element box's two half-diagonals.
struct HalfDiagonals {
    double c1 = 0;
    double s1 = 0;
    double c2 = 0;
    double s2 = 0;
};

HalfDiagonals HalfDiagonalsOf(const host::ASFixedRect& box, double angle)
{
    const double left = UFixedUtils::FixedToReal(box.left);
    const double right = UFixedUtils::FixedToReal(box.right);
    const double top = UFixedUtils::FixedToReal(box.top);
    const double bottom = UFixedUtils::FixedToReal(box.bottom);
    const double a = angle * kPlacementPi / 180;
    // Only side differences are used, so the box's position is irrelevant. For a box 100 wide and
    // 50 tall at angle 0, c1 = c2 = 50 and s1 = s2 = 25: half the width and half the height.
    const double diagonal = std::atan2(top - bottom, right - left);
    const double half = std::sqrt((top - bottom) * (top - bottom) + (right - left) * (right - left)) * 0.5;
    return {half * std::cos(diagonal + a), half * std::sin(diagonal + a), half * std::cos(diagonal - a),
            half * std::sin(diagonal - a)};
}

host::ASFixed HorizontalPosition(int32_t justify, int quadrant, const host::ASFixedRect& box, const HalfDiagonals& p,
                                 double placeX)
{
    const int64_t left = box.left;
    const int64_t right = box.right;
    if (justify == CPDFMatrix::kJustifyLeft) {
        switch (quadrant) {
        // With the 100 by 50 box at angle 0, this gives left + placeX. The rotated cases shift by
        // the diagonal projections so that the box's leftmost corner, not its origin, meets the
        // edge.
        case 1: return FixedSum({left, F(p.c2 - p.c1), F(placeX)});
        case 2: return FixedSum({left, F(-2 * p.c1), F(placeX)});
        case 3: return FixedSum({left, F(-p.c2 - p.c1), F(placeX)});
        default: return FixedSum({left, F(placeX)});
        }
    }
    if (justify == CPDFMatrix::kJustifyRight) {
        switch (quadrant) {
        // For a page 612 wide at angle 0, this gives 612 - 100 - placeX = 512 - placeX.
        case 1: return FixedSum({right, -int64_t(F(p.c2 + p.c1)), -int64_t(F(placeX))});
        case 2: return FixedSum({right, -int64_t(F(placeX))});
        case 3: return FixedSum({right, -int64_t(F(p.c1 - p.c2)), -int64_t(F(placeX))});
        default: return FixedSum({right, -int64_t(F(2 * p.c1)), -int64_t(F(placeX))});
        }
    }
    // halfWidth stays in fixed units, while c1 is converted. For a page 612 wide and the 100-wide
    // box, this gives 306 - 50 = 256 before placeX.
    const int64_t halfWidth = (right - left) / 2;
    return FixedSum({left, halfWidth, -int64_t(F(p.c1)), F(placeX)});
}

host::ASFixed VerticalPosition(int32_t justify, int quadrant, const host::ASFixedRect& box, const HalfDiagonals& p,
                               double placeY)
{
    const int64_t bottom = box.bottom;
    const int64_t top = box.top;
    if (justify == CPDFMatrix::kJustifyBottom) {
        switch (quadrant) {
        case 1: return FixedSum({bottom, F(placeY)});
        case 2: return FixedSum({bottom, F(-p.s1 - p.s2), F(placeY)});
        case 3: return FixedSum({bottom, F(-2 * p.s1), F(placeY)});
        default: return FixedSum({bottom, F(p.s2 - p.s1), F(placeY)});
        }
    }
    if (justify == CPDFMatrix::kJustifyTop) {
        switch (quadrant) {
        // For a page 792 tall at angle 0, this gives 792 - 50 - placeY = 742 - placeY.
        case 1: return FixedSum({top, -int64_t(F(2 * p.s1)), -int64_t(F(placeY))});
        case 2: return FixedSum({top, -int64_t(F(p.s1 - p.s2)), -int64_t(F(placeY))});
        case 3: return FixedSum({top, -int64_t(F(placeY))});
        default: return FixedSum({top, -int64_t(F(p.s1 + p.s2)), -int64_t(F(placeY))});
        }
    }
    // For a page 792 tall and the 50-tall box, this gives 396 - 25 = 371 before placeY.
    const int64_t halfHeight = (top - bottom) / 2;
    return FixedSum({bottom, halfHeight, -int64_t(F(p.s1)), F(placeY)});
}

void RequirePageHost() { ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=PDModelHFT_VERSION_2"); }

} // namespace

CPDFMatrix::CPDFMatrix()
    : mWidth(1.0),
      mHeight(1.0),
      mCorrection(true),
      mPageBox{},
      mCropBox{},
      mJustifyH(kJustifyLeft),
      mJustifyV(kJustifyBottom),
      mScaleX(1.0),
      mScaleY(1.0),
      mPlaceX(0),
      mPlaceY(0),
      mAngle(0),
      mIgnorePageRotation(true),
      mElementRect{}
{
    // Starts from the identity, so mMatrix holds a defined value before any calculation.
    SetBaseMatrix();
}

void CPDFMatrix::SetSize(double width, double height)
{
    mWidth = width;
    mHeight = height;
}

void CPDFMatrix::SetScale(double x, double y)
{
    mScaleX = x;
    mScaleY = y;
}

void CPDFMatrix::SetJustify(int horizontal, int vertical)
{
    mJustifyH = horizontal;
    if (vertical == 0)
        mJustifyV = kJustifyTop;
    else if (vertical == 1)
        mJustifyV = kJustifyBottom;
    else
        mJustifyV = vertical;
}

void CPDFMatrix::SetPlace(double x, double y)
{
    mPlaceX = x;
    mPlaceY = y;
}

void CPDFMatrix::SetAngle(double degrees)
{
    // Removes whole turns and keeps the sign. So 720 becomes 0, and -450 becomes -90, which the
    // next step raises to 270.
    if (degrees >= 360 || degrees <= -360)
        degrees -= 360 * std::trunc(degrees / 360);
    if (degrees < 0)
        degrees += 360;
    mAngle = degrees;
}

void CPDFMatrix::SetCorrection(signed char on) { mCorrection = on != 0; }

void CPDFMatrix::SetBaseMatrix() { mMatrix = host::ASFixedMatrix{host::FixedOne, 0, 0, host::FixedOne, 0, 0}; }

bool CPDFMatrix::CalculateMatrix()
{
    SetBaseMatrix();
    const host::ASFixed scaleX = F(mScaleX);
    const host::ASFixed scaleY = F(mScaleY);

    RequirePageHost();
    // mCropBox stays in page space for InPageCropBox. mPageBox may be turned into the displayed
    // orientation below.
    mCropBox = host::pageBox(mPage, host::PageBox::Crop);
    mPageBox = mCropBox;
    host::ASFixedMatrix displayed{0, 0, 0, 0, 0, 0};
    if (mIgnorePageRotation) {
        displayed = host::pageDefaultMatrix(mPage);
        mPageBox = host::fixedMatrixTransformRect(displayed, mPageBox);
    }
    // With correction off, all projections are zero and every formula places the element's origin:
    // edge plus or minus the offset, or the box centre plus the offset.
    const HalfDiagonals diagonals = mCorrection ? HalfDiagonalsOf(mElementRect, mAngle) : HalfDiagonals{};

    try {
        const int quadrant = QuadrantOf(mAngle);
        const host::ASFixedMatrix translation{
            host::FixedOne, 0, 0, host::FixedOne,
            HorizontalPosition(mJustifyH, quadrant, mPageBox, diagonals, mPlaceX),
            VerticalPosition(mJustifyV, quadrant, mPageBox, diagonals, mPlaceY)};
        const double a = mAngle * kPlacementPi / 180;
        // The third entry, sin of the negated angle, is -sin a, which makes the rotation
        // counter-clockwise.
        const host::ASFixedMatrix rotation{F(std::cos(a)), F(std::sin(a)), F(std::sin(mAngle * -kPlacementPi / 180)),
                                           F(std::cos(a)), 0, 0};
        const host::ASFixedMatrix scale{scaleX, 0, 0, scaleY, 0, 0};
        // Scaled first, then rotated about the origin, then moved.
        mMatrix = host::fixedMatrixConcat(host::fixedMatrixConcat(translation, rotation), scale);
        if (mIgnorePageRotation) {
            host::ASFixedMatrix toPage;
            // The inverse of the same default matrix that turned mPageBox brings the translation
            // computed in displayed space back into page space. A singular matrix answers false,
            // and mMatrix keeps the unmapped placement.
            if (!host::fixedMatrixInvert(displayed, toPage))
                return false;
            mMatrix = host::fixedMatrixConcat(toPage, mMatrix);
        }
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

bool CPDFMatrix::CalculateScaleMatrix(host::ASFixedMatrix* out)
{
    try {
        *out = host::ASFixedMatrix{F(mScaleX), 0, 0, F(mScaleY), 0, 0};
    } catch (const host::HostError&) {
        return false;
    }
    return true;
}

bool CPDFMatrix::InPageCropBox(host::ASFixedRect* overhang)
{
    *overhang = host::ASFixedRect{};
    // Each side is checked on its own. A box whose left edge is at -10 against a crop-box left of
    // 0 gets overhang->left = 10, and other sides can be set at the same time.
    bool inside = true;
    const host::ASFixedRect& box = mElementRect;
    if (box.left < mCropBox.left) {
        overhang->left = mCropBox.left - box.left;
        inside = false;
    }
    if (mCropBox.right < box.right) {
        overhang->right = box.right - mCropBox.right;
        inside = false;
    }
    if (mCropBox.top < box.top) {
        overhang->top = box.top - mCropBox.top;
        inside = false;
    }
    if (box.bottom < mCropBox.bottom) {
        overhang->bottom = mCropBox.bottom - box.bottom;
        inside = false;
    }
    return inside;
}
