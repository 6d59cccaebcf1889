// Geometry of a run: the imposed box, sheet count and folds, sheet size and
// scale, bleed allowances, and which source page goes into which cell.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include <QString>
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "UImposition.h"

namespace {

// Height is top minus bottom, so boxes have y growing upward; a box whose top lies below its
// bottom gets a negative height, which Prepare rejects for the page box.
double Width(const SheetRect& r) { return r.right - r.left; }
double Height(const SheetRect& r) { return r.top - r.bottom; }

// Beyond any sheet, scaling or margin that makes sense; keeps every sum finite.
constexpr double kLargestLength = 1e9;
// Cells on one side of a sheet: a 100 x 100 grid. A million cells a sheet
// took gigabytes before a page was written.
constexpr int kMostCellsPerSheet = 10000;
// Lengths are shown and typed with two decimals of the preference unit.
constexpr double kShownPrecision = 0.01;

} // namespace

// Pads the page count up to the next multiple of the pages one unit needs: 8 for a sheetwise 4-up
// booklet, 4 for work-and-turn or a 2-up booklet, none for other types. For example, 10 pages in a
// 2-up booklet need 2 blanks, and sheetwise 4-up needs 6.
int UImposition::BlankPagesNeeded(int n) const
{
    int unit = 0;
    if (mImposType == kImp4UpBooklet && mPageOrder == kOrderSheetwise)
        unit = 8;
    else if (mImposType == kImp4UpBooklet && mPageOrder == kOrderWorkAndTurn)
        unit = 4;
    else if (mImposType == kImp2UpBooklet)
        unit = 4;
    return unit == 0 || n % unit == 0 ? 0 : unit - n % unit;
}

// The first of trim, bleed and crop that differs from the media box wins, in that order. A page
// whose boxes all equal its media box is imposed by the media box.
SheetRect UImposition::ImposedBox(const SheetRect& media, const SheetRect& crop, const SheetRect& bleed,
                                  const SheetRect& trim)
{
    for (const SheetRect* box : {&trim, &bleed, &crop})
        if (!(*box == media))
            return *box;
    return media;
}

// Only the box is chosen here; ReCalcWorkRect copies it into mWorkRect before each cell is placed.
void UImposition::SetWorkRect() { mPageBox = ImposedBox(mMediaBox, mCropBox, mBleedBox, mTrimBox); }

// Finds, for one cell, how far the page may print past its box on each side. Each side is capped
// by the bleed and by the room it faces: the margin on an outer edge, half the gutter between
// cells, and creep at a booklet spine. The result is stored in page units in mBleedAllowance.
void UImposition::ReCalcWorkRect(int s, int c, int r, int rotation)
{
    mWorkRect = mPageBox;
    mBleedAllowance = {};
    if (!(mHorScaling > 0) || !(mVertScaling > 0))
        return; // no scale yet (fit to the sheet before it is computed)
    const double B = mBleed;
    // Caps an allowance at the bleed: with a bleed of 9 and a gutter of 12, an inner edge gets
    // min(6, 9) = 6.
    auto lim = [B](double x) { return std::min(x, B); };
    double left = 0, top = 0, right = 0, bottom = 0;
    const int C = mHorCopies;
    const int R = mVertCopies;
    const bool front = s % 2 == 0;
    // Outer edges get the margin and inner edges half the gutter, so two neighbouring cells never
    // bleed over each other. With a single column, both margin tests apply and neither gutter test
    // does.
    if (mImposType == kImpNUp || mImposType == kImpStepAndRepeat) {
        if (c == 0)
            left = lim(mMarginLeft);
        if (c == C - 1)
            right = lim(mMarginRight);
        if (c > 0)
            left = lim(mHorGutter / 2);
        if (c < C - 1)
            right = lim(mHorGutter / 2);
        // The back of a double-sided sheet is laid out mirrored from the right edge, so its left
        // and right allowances trade places.
        if (mDoubleSided && !front)
            std::swap(left, right);
        if (r == 0)
            top = lim(mMarginTop);
        if (r == R - 1)
            bottom = lim(mMarginBottom);
        if (r > 0)
            top = lim(mVertGutter / 2);
        if (r < R - 1)
            bottom = lim(mVertGutter / 2);
    } else if (mImposType == kImp2UpBooklet) {
        const int F = mFoldSheets;
        const int half = mSheetCount / 2;
        // Index of the innermost sheet in the current fold; a last, shorter fold is counted from
        // the remaining sheets. For example, with 5 sheets, F = 2 and fold 3, it is 5 - 4 - 1 = 0.
        const int last = mFoldNumber * F > half ? half - (mFoldNumber - 1) * F - 1 : F - 1;
        // Guards the modulo below against a fold size of 0.
        const int d = F == 0 ? 1 : F;
        // The outermost sheet of a fold, (s/2)%d = 0, is pushed out by the most creep steps, and
        // the innermost by none. With F = 4 the multipliers run 3, 2, 1, 0.
        const double creep = mCreep * (last - (s / 2) % d);
        // Creep is not capped by the bleed, only the half gutter is.
        const double spine = std::max(lim(mHorGutter / 2), creep);
        // The front's cell 1 and the back's cell 0 sit left of the fold, so their right edge faces
        // the spine; the outer margin swaps sides on the back.
        if ((c == 1 && front) || (c == 0 && !front)) {
            right = spine;
            left = lim(front ? mMarginLeft : mMarginRight);
        } else {
            left = spine;
            right = lim(front ? mMarginRight : mMarginLeft);
        }
        top = lim(mMarginTop);
        bottom = lim(mMarginBottom);
    } else if (mImposType == kImp4UpBooklet) {
        const double gutter = lim(mHorGutter / 2);
        const double outerTop = lim(mMarginTop);
        const double outerBottom = lim(mMarginBottom);
        top = lim(mVertGutter / 2);
        // Slot k runs 0 upper-left, 1 upper-right, 2 lower-left, 3 lower-right. PlaceFourUpCell
        // turns the upper row, so an upper page's left edge lies on the sheet's right.
        const int k = c + 2 * r;
        // Page-left faces the vertical fold in slots 0 and 3; slot 1 (turned) meets the right
        // margin and slot 2 the left margin.
        left = (k == 0 || k == 3) ? gutter : lim(k == 1 ? mMarginRight : mMarginLeft);
        right = (k == 1 || k == 2) ? gutter : lim(k == 0 ? mMarginLeft : mMarginRight);
        // Both rows put their page top at the horizontal fold, so the bottom meets an outer
        // margin: top margin for row 0 on the front, bottom margin on the back, and the reverse
        // for row 1.
        if (r == 0)
            bottom = front ? outerTop : outerBottom;
        else
            bottom = front ? outerBottom : outerTop;
    }
    // A page turned 180 degrees shows its edges reversed on the sheet, so both pairs of allowances
    // swap.
    if (rotation == 180) {
        std::swap(left, right);
        std::swap(top, bottom);
    }
    // Sheet lengths become page lengths through the scale: a 9 pt allowance at scale 0.5 lets 18
    // units of the page show.
    mBleedAllowance = {left / mHorScaling, top / mVertScaling, right / mHorScaling, bottom / mVertScaling};
}

// Computes the scaling when it is zero, then the smallest sheet that holds the grid and the fold
// lines. If a sheet size is set, it widens the sheet to that size. Margins may be rewritten, which
// is why SheetSizeAndOrientation saves them.
void UImposition::CalcMinimumMediaBox()
{
    const double W = mHorSheetSize;
    const double H = mVertSheetSize;
    const int C = mHorCopies;
    const int R = mVertCopies;
    const int F = mFoldSheets;
    mSheetRect.left = mSheetRect.bottom = 0;
    SetWorkRect();
    // Resets mWorkRect to the page box so w and h are the page's own size.
    ReCalcWorkRect(0, 0, 0, 0);
    const double w = Width(mWorkRect);
    const double h = Height(mWorkRect);
    // When centring on a fixed sheet, the minimal layout is first made symmetric; the spare room
    // is split evenly further down.
    if (mCenterContent && !mAutoSizeMedia) {
        mMarginRight = mMarginLeft;
        mMarginBottom = mMarginTop;
    }
    // Fit to the sheet: scale = room left after margins, gutters and creep, divided by the pages'
    // total width. For example, W 612, margins 36 + 36, 2 columns, gutter 18 and w 612 gives (612
    // - 90) / 1224 ≈ 0.426. The smaller of the two axes is used for both, keeping proportions.
    if (mHorScaling == 0.0 || mVertScaling == 0.0) {
        const double hs = (W - mMarginLeft - mMarginRight - (C - 1) * mHorGutter - mCreep * (2 * F - 2)) / (C * w);
        const double vs = (H - mMarginTop - mMarginBottom - (R - 1) * mVertGutter) / (R * h);
        mHorScaling = mVertScaling = std::min(hs, vs);
    }
    const double hs = mHorScaling;
    const double vs = mVertScaling;
    double right = mMarginLeft + mMarginRight + hs * C * w + (C - 1) * mHorGutter;
    double top = mMarginTop + mMarginBottom + vs * R * h + (R - 1) * mVertGutter;
    // Creep widens the sheet by one step on each side of the fold for every fold sheet but the
    // innermost: 2F - 2 steps. Sheetwise 4-up counts all sides as one fold.
    if (mImposType == kImp2UpBooklet)
        right += mCreep * (2 * F - 2);
    else if (mImposType == kImp4UpBooklet && mPageOrder == kOrderSheetwise)
        right += mCreep * (2 * mSheetCount - 2);
    else if (mImposType == kImp4UpBooklet)
        right += mCreep * (2 * F - 2);
    mSheetRect.right = right;
    mSheetRect.top = top;
    mMinMediaBox = mSheetRect;
    // The vertical fold lies midway between the margins, and the front's horizontal fold lies half
    // a gutter under the first row.
    mFoldXFront = mMarginLeft + (right - mMarginRight - mMarginLeft) / 2;
    mFoldYFront = top - mMarginTop - vs * h - mVertGutter / 2;
    mFoldYBack = mMarginBottom + (top - mMarginTop - mMarginBottom) / 2;
    if (mCenterContent && !mAutoSizeMedia) {
        if (W != right)
            mMarginLeft = mMarginRight = (W - (hs * C * w + (C - 1) * mHorGutter)) / 2;
        if (H != top)
            mMarginTop = mMarginBottom = (H - (vs * R * h + (R - 1) * mVertGutter)) / 2;
        mFoldXFront = mMarginLeft + (W - mMarginRight - mMarginLeft) / 2;
        mFoldYFront = mFoldYBack = mMarginBottom + (H - mMarginTop - mMarginBottom) / 2;
    }
    // With a fixed sheet, spare room goes to the right and bottom margins, and the sheet takes the
    // set size even when the layout is larger; CheckSheet reports that case.
    if (W != 0 && H != 0) {
        if (W > right)
            mMarginRight = W - right;
        if (H > top)
            mMarginBottom = H - top;
        mSheetRect.right = right = W;
        mSheetRect.top = top = H;
        mFoldYFront = H - mMarginTop - vs * h - mVertGutter / 2;
        // The back's horizontal fold lies as far from the bottom edge as the front's lies from the
        // top, mirroring the sheet vertically.
        mFoldYBack = vs * h + mMarginTop + mVertGutter / 2;
    }
    // Mirrors the vertical fold for the back.
    mFoldXBack = right - mFoldXFront;
}

void UImposition::SheetSizeAndOrientation()
{
    // CalcMinimumMediaBox may rewrite the margins, so each further try starts from the values
    // given.
    const double margins[4] = {mMarginLeft, mMarginTop, mMarginRight, mMarginBottom};
    auto restoreMargins = [&] {
        mMarginLeft = margins[0];
        mMarginTop = margins[1];
        mMarginRight = margins[2];
        mMarginBottom = margins[3];
    };
    // Orientation is only chosen here when it is automatic and the sheet is not sized to the
    // content.
    if (mOrientation != kOrientAuto || mAutoSizeMedia) {
        CalcMinimumMediaBox();
    } else if (mHorScaling == 0.0 || mVertScaling == 0.0) {
        CalcMinimumMediaBox();
        const double first = mHorScaling;
        // Scaling is cleared so the second pass fits again instead of reusing the first result.
        mHorScaling = mVertScaling = 0.0;
        std::swap(mHorSheetSize, mVertSheetSize);
        restoreMargins();
        CalcMinimumMediaBox();
        if (first > mHorScaling) {
            mHorScaling = mVertScaling = 0.0;
            std::swap(mHorSheetSize, mVertSheetSize);
            restoreMargins();
            CalcMinimumMediaBox();
        }
    } else {
        CalcMinimumMediaBox();
        // With a set scaling, a layout wider than tall on a portrait sheet turns the sheet.
        if (Width(mMinMediaBox) > Height(mMinMediaBox) && mHorSheetSize < mVertSheetSize) {
            std::swap(mHorSheetSize, mVertSheetSize);
            restoreMargins();
            CalcMinimumMediaBox();
        }
    }
}

bool UImposition::Prepare(const SheetRect& media, const SheetRect& crop, const SheetRect& bleed,
                          const SheetRect& trim, int pageCount)
{
    mError = SettingsError();
    if (!mError.empty())
        return false;
    mMediaBox = media;
    mCropBox = crop;
    mBleedBox = bleed;
    mTrimBox = trim;
    SetWorkRect();
    mPageCount = pageCount;
    mFoldNumber = 0;
    mFoldSheets = mSheetsPerFold;
    // Booklets force their grid and double-sided printing before the range checks below see the
    // copies.
    if (mImposType == kImp2UpBooklet) {
        mHorCopies = 2;
        mVertCopies = 1;
        mDoubleSided = true;
    } else if (mImposType == kImp4UpBooklet) {
        mHorCopies = 2;
        mVertCopies = 2;
        mDoubleSided = true;
    }
    if (mImposType < kImpNUp || mImposType > kImp4UpBooklet) {
        mError = "The imposition type is not one of N-up, Step & Repeat, 2-Up Booklet or 4-Up Booklet.";
        return false;
    }
    if (mHorCopies < 1 || mVertCopies < 1 || mHorCopies > kMostCopies || mVertCopies > kMostCopies) {
        mError = QString("Columns and rows must each be between 1 and %1.").arg(kMostCopies).toStdString();
        return false;
    }
    // The product is taken in 64 bits so two large counts cannot overflow before the comparison.
    if (int64_t(mHorCopies) * mVertCopies > kMostCellsPerSheet) {
        mError = QString("A sheet of %1 x %2 cells has more than %3: every cell is a placed page with its marks. "
                         "Choose fewer columns or rows.")
                     .arg(mHorCopies)
                     .arg(mVertCopies)
                     .arg(kMostCellsPerSheet)
                     .toStdString();
        return false;
    }
    if (mSheetsPerFold < 0 || mSheetsPerFold > kMostSheetsPerFold) {
        mError = QString("Sheets per fold must be between 0 and %1.").arg(kMostSheetsPerFold).toStdString();
        return false;
    }
    // Non-finite and huge values are refused before any sign test or arithmetic relies on them.
    for (const double value : {mHorSheetSize, mVertSheetSize, mMarginLeft, mMarginTop, mMarginRight, mMarginBottom,
                               mHorScaling, mVertScaling, mBleed, mHorGutter, mVertGutter, mCreep}) {
        if (!std::isfinite(value) || std::abs(value) > kLargestLength) {
            mError = "A length or scaling of the settings is out of range.";
            return false;
        }
    }
    if (mHorSheetSize < 0 || mVertSheetSize < 0 || mHorScaling < 0 || mVertScaling < 0 || mBleed < 0
        || mHorGutter < 0 || mVertGutter < 0) {
        mError = "Sheet sizes, scalings, bleed and gutters cannot be negative.";
        return false;
    }
    const bool grid = mImposType == kImpNUp || mImposType == kImpStepAndRepeat;
    if ((grid && mPageOrder != kOrderSequential && mPageOrder != kOrderCutStacks)
        || (mImposType == kImp4UpBooklet && mPageOrder != kOrderSheetwise && mPageOrder != kOrderWorkAndTurn)) {
        mError = "The page order does not belong to this imposition type.";
        return false;
    }
    if (Width(mPageBox) <= 0 || Height(mPageBox) <= 0) {
        mError = "The first page has an empty page box.";
        return false;
    }
    mPagesPerSheet = mHorCopies * mVertCopies;
    // Sides needed, rounded up in 64 bits: 10 pages at 4 a side give 3.
    const int q = int((int64_t(mPageCount) + mPagesPerSheet - 1) / mPagesPerSheet);
    switch (mImposType) {
    case kImpNUp:
        mCreep = 0;
        // mSheetCount counts sides, and s % 2 later tells front from back; an odd count on a
        // double-sided run is padded, so 3 becomes 4.
        mSheetCount = q + (mDoubleSided && q % 2 == 1 ? 1 : 0);
        break;
    case kImpStepAndRepeat:
        mCreep = 0;
        // One side per page: every cell of side s repeats page s.
        mSheetCount = mPageCount;
        break;
    case kImp2UpBooklet:
        // Sides are made even, and a fold larger than the run becomes one fold of all sheets. For
        // example, 6 sides with 4 sheets per fold give 3.
        mSheetCount = q + q % 2;
        if (2 * mFoldSheets > mSheetCount || mFoldSheets <= 0)
            mFoldSheets = mSheetCount / 2;
        break;
    default:
        mSheetCount = q;
        // Sheetwise compares the fold's four sides a sheet with the side count; work-and-turn
        // compares it with the page count.
        if ((mPageOrder == kOrderSheetwise ? 4 * mFoldSheets > mSheetCount : 4 * mFoldSheets > mPageCount)
            || mFoldSheets <= 0)
            mFoldSheets = mSheetCount;
        break;
    }
    const double longSide = std::max(mHorSheetSize, mVertSheetSize);
    // Margins are tested against the long side only, since the sheet may still be turned; a size
    // of 0 means the sheet follows the content.
    if (mHorSheetSize != 0 && mVertSheetSize != 0
        && (mMarginLeft + mMarginRight >= longSide || mMarginTop + mMarginBottom >= longSide)) {
        mError = "The margins are larger than the sheet.";
        return false;
    }
    // Cleared so no allowance from an earlier run outlives a failed layout.
    mBleedAllowance = {};
    SheetSizeAndOrientation();
    return CheckSheet();
}

bool UImposition::CheckSheet()
{
    const double sheetW = Width(mSheetRect);
    const double sheetH = Height(mSheetRect);
    // The negated tests also refuse NaN.
    if (!(mHorScaling > 0) || !(mVertScaling > 0) || !std::isfinite(mHorScaling) || !std::isfinite(mVertScaling)) {
        mError = "The margins, gutters and creep leave no room for the pages on the sheet.";
        return false;
    }
    const bool fixedSheet = mHorSheetSize != 0 && mVertSheetSize != 0;
    // A size typed in the unit the dialog shows is rounded to its last
    // digit: A3 as 16.54 x 11.69 in is 0.3 pt short of the built-in A3.
    const double slack = std::max(1.0 / 64, UUnitConverter::ConvertToPoints(UUnitConverter::EUnitType(UUnitsUtils::GetUnits()),
                                                                       kShownPrecision / 2));
    if (fixedSheet && (Width(mMinMediaBox) > sheetW + slack || Height(mMinMediaBox) > sheetH + slack)) {
        mError = QString("The pages do not fit on the sheet: the layout needs %1 x %2 pt, the sheet is %3 x %4 pt. %5")
                     .arg(Width(mMinMediaBox), 0, 'f', 2)
                     .arg(Height(mMinMediaBox), 0, 'f', 2)
                     .arg(sheetW, 0, 'f', 2)
                     .arg(sheetH, 0, 'f', 2)
                     .arg(QString::fromUtf8(WhatWouldFit()))
                     .toStdString();
        return false;
    }
    // Negative creep that empties the width gets its own message before the general range check.
    if (!(sheetW > 0) && mCreep < 0) {
        // A booklet's creep is taken from the sheet's width once for every
        // sheet of a fold but the innermost, on either side of the fold.
        mError = QString("A creep of %1 pt a sheet pulls the pages of a fold's outer sheets in by more than their "
                         "width: the sheet would be %2 pt wide. Give a creep nearer 0.")
                     .arg(mCreep, 0, 'f', 2)
                     .arg(sheetW, 0, 'f', 2)
                     .toStdString();
        return false;
    }
    if (!(sheetW > 0) || !(sheetH > 0) || sheetW > kLargestSheetSide || sheetH > kLargestSheetSide) {
        mError = QString("The sheet would be %1 x %2 pt; a sheet side must lie between 0 and %3 pt.")
                     .arg(sheetW, 0, 'f', 2)
                     .arg(sheetH, 0, 'f', 2)
                     .arg(kLargestSheetSide, 0, 'f', 0)
                     .toStdString();
        return false;
    }
    return true;
}

std::string UImposition::WhatWouldFit() const
{
    // One remedy a clause, then what does not help.
    std::vector<std::string> remedies = {"choose \"Fit to media size\" (it shrinks the pages to the sheet)",
                                         "choose a larger sheet"};
    // Fewer columns or rows is only offered for grids that have more than one cell.
    if ((mImposType == kImpNUp || mImposType == kImpStepAndRepeat) && mHorCopies * mVertCopies > 1)
        remedies.push_back("choose fewer columns or rows");
    remedies.push_back(mImposType == kImp2UpBooklet || mImposType == kImp4UpBooklet
                           ? "make the margins, gutters, creep or scaling smaller"
                           : "make the margins, gutters or scaling smaller");
    std::string text = "To make them fit, " + remedies.front();
    // Joins with commas and puts "or" before the last item: "To make them fit, A, B, or C."
    for (size_t i = 1; i < remedies.size(); ++i)
        text += (i + 1 == remedies.size() ? ", or " : ", ") + remedies[i];
    text += ".";
    if (mScaleLargePages)
        text += " (\"Scale large pages\" does not make them fit: it only evens out pages of different sizes.)";
    return text;
}

// Writes the page for one cell into p, which the caller sets to the placing count beforehand.
// Sheetwise and work-and-turn booklets leave p unchanged here; CalcPageIndex_4UpBooklet handles
// them.
void UImposition::CalcPageIndex(int s, int c, int r, int fallback, int& p)
{
    const int C = mHorCopies;
    if (mImposType == kImp2UpBooklet) {
        const int F = mFoldSheets;
        // A new fold starts at the first cell of the first side of every 2F sides.
        if (s % (2 * F) == 0 && c == 0)
            ++mFoldNumber;
        // Cell 0 counts up from the fold's first page and cell 1 counts down from its last. With F
        // = 1 and 8 pages, sides 0 and 1 hold 0|3 and 1|2, and side 2 holds 4|7.
        if (c == 0)
            p = (4 * mFoldNumber - 4) * F + s % (2 * F);
        else if (int64_t(mFoldNumber) * mSheetsPerFold * 4 > mPageCount)
            p = mPageCount - 1 - s % (2 * F);
        else
            p = (s / (2 * F) + 1) * 4 * F - 1 - s % (2 * F);
    } else if (mImposType == kImpStepAndRepeat) {
        p = s;
    } else if (mPageOrder == kOrderSequential) {
        if (mDoubleSided)
            p = mPagesPerSheet * (s - s % 2) + 2 * (r * C + c) + s % 2;
        else
            p = fallback;
    } else if (mPageOrder == kOrderCutStacks) {
        // Each cell takes a run of consecutive pages down the stack: with 3 sides, cell 0 gets
        // pages 0 to 2 and cell 1 gets 3 to 5, so cut stacks piled in cell order read in order.
        p = (r * C + c) * mSheetCount + s;
    } else if (mPageOrder != kOrderSheetwise && mPageOrder != kOrderWorkAndTurn) {
        p = fallback;
    }
}

void UImposition::CalcPageIndex_4UpBooklet(int s, int k, int& p) const
{
    const int N = mPageCount;
    static constexpr int kSlots = 4;
    // A slot outside 0 to 3 leaves p as the caller set it.
    if (k < 0 || k >= kSlots)
        return;
    if (mPageOrder == kOrderSheetwise && s % 2 == 0) {
        // With 8 pages, side 0 holds 4, 3, 7, 0 and side 1 holds 6, 1, 5, 2, covering every page
        // once.
        const int table[kSlots] = {N - 2 * s - 4, 2 * s + 3, N - 1 - 2 * s, 2 * s};
        p = table[k];
    } else if (mPageOrder == kOrderSheetwise) {
        const int table[kSlots] = {N - 2 * s, 2 * s - 1, N - 1 - 2 * s, 2 * s};
        p = table[k];
    } else if (mPageOrder == kOrderWorkAndTurn) {
        // With 8 pages, side 0 holds 6, 1, 7, 0.
        const int table[kSlots] = {N - 2 * s - 2, 2 * s + 1, N - 2 * s - 1, 2 * s};
        p = table[k];
    }
}

std::vector<UImposition::Cell> UImposition::LayOutSheet(int s, const std::vector<int>& rotations)
{
    std::vector<Cell> cells;
    const int N = mPageCount;
    // A page with no rotation entry is taken as unrotated.
    auto rotationOf = [&rotations](int p) { return p < int(rotations.size()) ? rotations[p] : 0; };
    auto place = [&](int c, int r, int p) {
        Cell cell;
        cell.column = c;
        cell.row = r;
        cell.page = p;
        const int rotation = rotationOf(p);
        // Must come before the matrix call: it resets mWorkRect, whose edges the Set functions
        // read.
        ReCalcWorkRect(s, c, r, rotation);
        cell.allowance = mBleedAllowance;
        // The matrix starts as pure scaling; the Set functions read its a and d as the scale and
        // overwrite it.
        cell.matrix = {mHorScaling, 0, 0, mVertScaling, 0, 0};
        if (mImposType == kImp2UpBooklet)
            SetMatrixForBooklet(s, c, cell.matrix, rotation);
        else if (mImposType == kImp4UpBooklet)
            SetMatrixForBooklet_4Up(s, c + 2 * r, cell.matrix, rotation);
        else
            SetMatrix(s, c, r, cell.matrix, rotation);
        cells.push_back(cell);
    };
    mCellOffsetX = mCellOffsetY = 0;
    if (mImposType == kImp4UpBooklet) {
        for (int k = 0; k < 4; ++k) {
            int p = mPlacedCount;
            CalcPageIndex_4UpBooklet(s, k, p);
            // Slots whose formula falls outside the document stay empty.
            if (p >= 0 && p < N) {
                place(k % 2, k / 2, p);
                ++mPlacedCount;
            }
        }
        return cells;
    }
    const int rows = mImposType == kImp2UpBooklet ? 1 : mVertCopies;
    for (int r = 0; r < rows; ++r) {
        // Cell offsets are in page units and restart at each row; SetMatrix advances them.
        mCellOffsetX = 0;
        for (int c = 0; c < mHorCopies; ++c) {
            if (mImposType == kImp2UpBooklet)
                mCellOffsetY = 0;
            // Once every page is placed, the remaining cells of the side stay empty.
            if (mPlacedCount >= N)
                return cells;
            int p = mPlacedCount;
            CalcPageIndex(s, c, r, mPlacedCount, p);
            // An index past the last page, as in the last cut stacks, leaves that cell empty.
            if (p < 0 || p >= N)
                continue;
            place(c, r, p);
            // Step and Repeat does not advance the count, so every cell of side s repeats page s.
            if (mImposType != kImpStepAndRepeat)
                ++mPlacedCount;
        }
    }
    return cells;
}
