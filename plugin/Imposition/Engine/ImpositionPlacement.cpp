// Where each placed page lands on its sheet, and the marks of its cell.
#include <QtCore/QString>

#include "UImposition.h"

namespace {

std::string Describe(const char* format, int a, const std::string& side)
{
    // printf-style formatting through Qt; side is passed as a C string for the %s.
    return QString::asprintf(format, a, side.c_str()).toStdString();
}

std::string Describe(const char* format, int a, int b, const std::string& side)
{
    return QString::asprintf(format, a, b, side.c_str()).toStdString();
}

// Corner flags, each naming the two edges a crop mark stands against.
constexpr uint32_t kTL = kPrintMark_Left | kPrintMark_Top;
constexpr uint32_t kTR = kPrintMark_Top | kPrintMark_Right;
constexpr uint32_t kBL = kPrintMark_Left | kPrintMark_Bottom;
constexpr uint32_t kBR = kPrintMark_Right | kPrintMark_Bottom;

} // namespace

// Sets the translation so the work rect's top-left lands at (xL, yT). When turned, both scales are
// negated and the rect's right-bottom lands there instead, which is a half turn within the same
// cell. For example, sx = sy = 0.5, top 792, xL 36, yT 756 gives f = 756 - 396 = 360, so (0, 792)
// maps to (36, 756).
void UImposition::MatrixFromCell(PlacementMatrix& m, double xL, double yT, bool turned) const
{
    const double sx = m.a;
    const double sy = m.d;
    if (turned)
        m = {-sx, 0, 0, -sy, xL + sx * mWorkRect.right, yT + sy * mWorkRect.bottom};
    else
        m = {sx, 0, 0, sy, xL - sx * mWorkRect.left, yT - sy * mWorkRect.top};
}

void UImposition::SetMatrix(int s, int c, int r, PlacementMatrix& m, int rotation)
{
    const bool back = mDoubleSided && s % 2 == 1;
    const double sx = m.a;
    const double sy = m.d;
    const double PW = mWorkRect.right - mWorkRect.left;
    const double PH = mWorkRect.top - mWorkRect.bottom;
    double xL, xR;
    // The back is laid out from the right edge with the left margin, so each back cell sits behind
    // its front cell.
    if (back) {
        xR = mSheetRect.right - mMarginLeft - sx * mCellOffsetX;
        xL = xR - sx * PW;
    } else {
        xL = mMarginLeft + sx * mCellOffsetX;
        xR = xL + sx * PW;
    }
    const double yT = mSheetRect.top - mMarginTop - sy * mCellOffsetY;
    const double yB = yT - sy * PH;
    MatrixFromCell(m, xL, yT, rotation == 180);

    CPrintMarks& marks = *mPrintMarks;
    marks.AddCell({xL, yT, xR, yB});
    // Only the first row adds column edges and only the first column adds row edges, so each grid
    // line is recorded once.
    if (r == 0) {
        if (back) {
            marks.AddHorValue(xR);
            marks.AddHorValue(xL);
            marks.SetReverseHorizontal();
        } else {
            marks.AddHorValue(xL);
            marks.AddHorValue(xR);
        }
    }
    if (c == 0) {
        marks.AddVertValue(yT);
        marks.AddVertValue(yB);
    }
    if (mAddDescription && r == 0 && c == 0) {
        if (back)
            marks.AddPoint(yB, 9 - xL, kPrintMark_GridTextAfter, Describe("Sheet: %d, %s", s / 2 + 1, mBackText));
        else
            marks.AddPoint(yB, 9 - xL, kPrintMark_GridTextBefore,
                           Describe("Sheet: %d, %s", mDoubleSided ? s / 2 + 1 : s + 1, mFrontText));
    }
    if (mAddRegMarks) {
        const double midX = (xL + xR) / 2;
        const double midY = (yT + yB) / 2;
        if (r == 0)
            marks.AddPoint(midX, yT, kPrintMark_RegTop);
        if (r == mVertCopies - 1)
            marks.AddPoint(midX, yB, kPrintMark_RegBottom);
        if (c == 0) {
            marks.AddPoint(back ? xR : xL, midY, kPrintMark_RegLeft);
            if (back)
                marks.SetReverseHorizontal();
        }
        if (c == mHorCopies - 1) {
            marks.AddPoint(back ? xL : xR, midY, kPrintMark_RegRight);
            if (back)
                marks.SetReverseHorizontal();
        }
    }
    // The gutter is divided by the scale because the offset is in page units: with sx 0.5, PW 612
    // and gutter 18, the offset grows by 648, which is 324 pt on the sheet.
    mCellOffsetX += PW + mHorGutter / sx;
    if (c == mHorCopies - 1)
        mCellOffsetY += PH + mVertGutter / sy;
}

void UImposition::SetMatrixForBooklet(int side, int cell, PlacementMatrix& m, int rotation)
{
    const bool front = side % 2 == 0;
    const int SPF = mFoldSheets;
    const int S = mSheetCount / 2;
    // The same innermost-sheet index ReCalcWorkRect uses, so creep here matches the spine
    // allowance there.
    const int k = mFoldNumber * SPF <= S ? SPF - 1 : S - (mFoldNumber - 1) * SPF - 1;
    const double cr = mCreep * (k - (side / 2) % SPF);
    const double g = mHorGutter / 2;
    const double sx = m.a;
    const double sy = m.d;
    const double PW = mWorkRect.right - mWorkRect.left;
    const double PH = mWorkRect.top - mWorkRect.bottom;
    const double yT = mSheetRect.top - mMarginTop;
    const double yB = yT - sy * PH;
    double xL, xR;
    // The front's cell 0 and the back's cell 1 lie right of the fold.
    const bool rightOfFold = (cell == 0) == front;
    if (rightOfFold) {
        // Each cell is pushed off the fold by half the gutter plus its creep; with F = 3 and a
        // creep of 0.5, the outer sheet moves 1 pt.
        xL = (front ? mFoldXFront : mFoldXBack) + g + cr;
        xR = xL + sx * PW;
    } else {
        xR = (front ? mFoldXFront : mFoldXBack) - g - cr;
        xL = xR - sx * PW;
    }
    MatrixFromCell(m, xL, yT, rotation == 180);

    CPrintMarks& marks = *mPrintMarks;
    marks.AddCell({xL, yT, xR, yB});
    const bool leftHand = !rightOfFold;
    // Outer corners always get crop marks; corners at the fold only get them when inner marks are
    // asked for.
    if (mDrawInnerMarks || leftHand) {
        marks.AddPoint(xL, yT, kTL);
        marks.AddPoint(xL, yB, kBL);
    }
    if (mDrawInnerMarks || !leftHand) {
        marks.AddPoint(xR, yT, kTR);
        marks.AddPoint(xR, yB, kBR);
    }
    if (mAddRegMarks) {
        marks.AddPoint((xL + xR) / 2, yT, kPrintMark_RegTop);
        marks.AddPoint((xL + xR) / 2, yB, kPrintMark_RegBottom);
        if (leftHand)
            marks.AddPoint(xL, (yT + yB) / 2, kPrintMark_RegLeft);
        else
            marks.AddPoint(xR, (yT + yB) / 2, kPrintMark_RegRight);
    }
    // One pair of fold targets a side, 18 units above and below the pages.
    if (cell == 0) {
        const double x = front ? mFoldXFront : mFoldXBack;
        marks.AddPoint(x, yT + 18, kPrintMark_Target);
        marks.AddPoint(x, yB - 18, kPrintMark_Target);
    }
    if (leftHand && mAddDescription) {
        const int fold = mSheetsPerFold == 0 ? 1 : side / (2 * mSheetsPerFold) + 1;
        marks.AddPoint(yB, 9 - xL, kPrintMark_TextUp,
                       Describe("Fold %d, Sheet %d, %s", fold, (side / 2) % SPF + 1, front ? mFrontText : mBackText));
    }
}

void UImposition::SetMatrixForBooklet_4Up(int sheet, int cell, PlacementMatrix& m, int rotation)
{
    // Other page orders place nothing here.
    if (mPageOrder == kOrderSheetwise)
        SetMatrixForBooklet_4UpSW(sheet, cell, m, rotation);
    else if (mPageOrder == kOrderWorkAndTurn)
        SetMatrixForBooklet_4UpWT(sheet, cell, m, rotation);
}

void UImposition::SetMatrixForBooklet_4UpWT(int sheet, int cell, PlacementMatrix& m, int rotation)
{
    const int SPF = mFoldSheets;
    // A fold begins at the first cell of every SPF-th sheet.
    if (sheet % SPF == 0 && cell == 0)
        ++mFoldNumber;
    const int N = mSheetCount;
    const int k = mFoldNumber * SPF <= N ? SPF - 1 : N - (mFoldNumber - 1) * SPF - 1;
    std::string text;
    // Only cells 1 and 2 carry the description: back text on the upper-right cell, front text on
    // the lower-left.
    if (cell == 1 || cell == 2)
        text = Describe("Fold %d, Sheet %d, %s", mFoldNumber, sheet % SPF + 1, cell == 1 ? mBackText : mFrontText);
    // The outer sheet of a fold gets k creep steps and the innermost none.
    PlaceFourUpCell(sheet, cell, m, rotation, k - sheet % SPF, text);
}

void UImposition::SetMatrixForBooklet_4UpSW(int sheet, int cell, PlacementMatrix& m, int rotation)
{
    mFoldNumber = 1;
    const bool front = sheet % 2 == 0;
    const bool upper = cell < 2;
    // All sides form one fold; the two sides of a sheet share sheet / 2. For example, with 4
    // sides, side 0 gives creep 2 upper and 3 lower, and side 2 gives 0 and 1.
    const int base = upper != front ? mSheetCount - 1 : mSheetCount - 2;
    std::string text;
    if (cell == 1)
        text = Describe("Fold %d, Sheet %d, %s", 1, front ? sheet + 2 : sheet, mBackText);
    else if (cell == 2)
        text = Describe("Fold %d, Sheet %d, %s", 1, sheet + 1, mFrontText);
    PlaceFourUpCell(sheet, cell, m, rotation, base - 2 * (sheet / 2), text);
}

void UImposition::PlaceFourUpCell(int sheet, int cell, PlacementMatrix& m, int rotation, int creepIndex,
                                  const std::string& description)
{
    const bool front = sheet % 2 == 0;
    const double F = front ? mFoldYFront : mFoldYBack;
    const double g = mHorGutter / 2;
    const double gv = mVertGutter / 2;
    const double cr = mCreep * creepIndex;
    const double sx = m.a;
    const double sy = m.d;
    const double PW = mWorkRect.right - mWorkRect.left;
    const double PH = mWorkRect.top - mWorkRect.bottom;
    const bool upper = cell < 2;
    // Both sides use the front's vertical fold. Even cells end half a gutter plus creep left of
    // it; odd cells start the same distance right of it.
    const double xL = cell % 2 == 0 ? mFoldXFront - g - cr - sx * PW : mFoldXFront + g + cr;
    const double xR = xL + sx * PW;
    // Upper cells sit above the horizontal fold by half the vertical gutter, and lower cells below
    // it.
    const double yT = upper ? F + gv + sy * PH : F - gv;
    const double yB = yT - sy * PH;
    // The upper row is turned, and a page already rotated 180 there ends upright.
    MatrixFromCell(m, xL, yT, upper ? rotation != 180 : rotation == 180);

    CPrintMarks& marks = *mPrintMarks;
    marks.AddCell({xL, yT, xR, yB});
    const bool inner = mDrawInnerMarks;
    struct Corner {
        bool right, top, isInner;
    };
    // The crop corners of each cell in their order; inner ones face the folds.
    static const Corner kCorners[4][4] = {
        {{true, false, true}, {false, true, false}, {true, true, true}, {false, false, false}},
        {{false, false, true}, {false, true, true}, {true, false, false}, {true, true, false}},
        {{true, true, true}, {false, true, false}, {true, false, true}, {false, false, false}},
        {{false, true, true}, {true, false, false}, {true, true, false}, {false, false, true}},
    };
    for (const Corner& corner : kCorners[cell]) {
        if (corner.isInner && !inner)
            continue;
        const uint32_t flags = (corner.right ? kPrintMark_Right : kPrintMark_Left)
                               | (corner.top ? kPrintMark_Top : kPrintMark_Bottom);
        marks.AddPoint(corner.right ? xR : xL, corner.top ? yT : yB, flags);
    }
    // Cell 1's text runs downward beside its right edge, and cell 2's runs upward beside its left
    // edge.
    if (mAddDescription && cell == 1)
        marks.AddPoint(yT, -xR - 9, kPrintMark_TextDown, description);
    if (mAddDescription && cell == 2)
        marks.AddPoint(yB, 9 - xL, kPrintMark_TextUp, description);
    if (mAddRegMarks) {
        const double midX = (xL + xR) / 2;
        const double midY = (yT + yB) / 2;
        if (upper)
            marks.AddPoint(midX, yT, kPrintMark_RegTop);
        else
            marks.AddPoint(midX, yB, kPrintMark_RegBottom);
        if (cell % 2 == 0)
            marks.AddPoint(xL, midY, kPrintMark_RegLeft);
        else
            marks.AddPoint(xR, midY, kPrintMark_RegRight);
    }
    // Fold targets are added once a side, 18 units beyond the top of the upper row and the bottom
    // of the lower row.
    if (cell == 0) {
        marks.AddPoint(mFoldXFront, F + gv + sy * PH + 18, kPrintMark_Target);
        marks.AddPoint(mFoldXFront, F - gv - sy * PH - 18, kPrintMark_Target);
    }
}
