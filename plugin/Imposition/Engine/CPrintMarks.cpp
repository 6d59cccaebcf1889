/*
 * Collects mark positions and draws printer's marks into page content. It draws crop marks along a
 * grid of trim lines (mHorValues by mVertValues) or at single flagged points, registration targets
 * and crosses, and text descriptions in Courier. PrepareDrawing must run first against the
 * document: it builds the graphic state in the "All" separation and the font that every drawing
 * call uses, and releases those made for a previous run. PathBuilder gathers strokes into one
 * stroked path and cuts straight strokes so they stay out of the cells' trim boxes. Clear empties
 * the points, grid and cells between sheets, and GetTrimBox reports the extent of the grid or of
 * the points.
 */
#include "CPrintMarks.h"

#include <algorithm>
#include <utility>

#include "host/core.h"
#include "host/cos.h"
#include "host/fixed.h"
#include "host/fonts.h"

using namespace host;

namespace {

// This is the control-point offset per unit of radius; Target draws each ring from four cubic
// quarter-circles using it.
constexpr double kBezierCircle = 0.5522847498307935;
// A gutter this wide holds the inner marks of both its sides at full length.
constexpr double kRoomForTwoInnerMarks = 80;
// Any one of these bits asks for a registration mark.
constexpr uint32_t kRegFlags = kPrintMark_RegLeft | kPrintMark_RegTop | kPrintMark_RegRight | kPrintMark_RegBottom;

// This is true only when every bit of `wanted` is set, so a corner test needs both of its sides.
bool Has(uint32_t flags, uint32_t wanted) { return (flags & wanted) == wanted; }

} // namespace

// One stroked path element under construction. Its straight strokes keep
// clear of the cells' trim boxes: the parts that would paint inside one are
// left out.
class CPrintMarks::PathBuilder {
public:
    PathBuilder(const PDEGraphicState& state, const std::vector<SheetRect>& cells)
        : mPath(pdePathCreate()), mCells(cells)
    {
        pdeElementSetGState(mPath, state);
        pdePathSetPaintOp(mPath, pdepaint::Stroke);
    }
    ~PathBuilder() { pdeRelease(mPath); }
    PathBuilder(const PathBuilder&) = delete;
    PathBuilder& operator=(const PathBuilder&) = delete;

    void Move(double x, double y)
    {
        // Move only places the pen; the next Line or Curve emits the MoveTo when it is needed.
        mPenX = x;
        mPenY = y;
        mAtPen = false;
    }
    void Line(double x, double y)
    {
        // Each clear piece is added, with a MoveTo only when the path's current point is not
        // already at the piece's start, so a stroke that no cell interrupts stays one connected
        // run. From (0,0) to (100,0) across a cell spanning x 40 to 60 with the line inside its
        // height, the pieces are 0 to 39 and 61 to 100, each preceded by a MoveTo.
        for (const Segment& part : ClearOfCells({mPenX, mPenY, x, y})) {
            if (!mAtPen || part.x1 != mPenX || part.y1 != mPenY)
                Add(pdesegment::MoveTo, part.x1, part.y1);
            Add(pdesegment::LineTo, part.x2, part.y2);
            mPenX = part.x2;
            mPenY = part.y2;
            mAtPen = true;
        }
        // If a cell cut the end of the stroke, the pen still moves to the target without drawing,
        // so the next Line continues from there.
        if (mPenX != x || mPenY != y)
            Move(x, y);
    }
    void Stroke(double x1, double y1, double x2, double y2)
    {
        Move(x1, y1);
        Line(x2, y2);
    }
    void Curve(double x1, double y1, double x2, double y2, double x3, double y3)
    {
        // Curves are added whole; no cell clipping applies to them.
        if (!mAtPen)
            Add(pdesegment::MoveTo, mPenX, mPenY);
        pdePathAddSegment(mPath, pdesegment::CurveTo, fixedFromDouble(x1), fixedFromDouble(y1), fixedFromDouble(x2),
                          fixedFromDouble(y2), fixedFromDouble(x3), fixedFromDouble(y3));
        ++mSegments;
        mPenX = x3;
        mPenY = y3;
        mAtPen = true;
    }
    // A crop mark at corner (x, y) whose outside lies toward (dx, dy).
    void Corner(double x, double y, double dx, double dy, bool doubleStyle)
    {
        // The double style draws two L shapes: each runs along one trim line from 20.25 to 9 pt
        // out and then turns across for 18 pt at 9 pt out. The single style draws two straight
        // strokes from 9 to 36 pt out, leaving a 9 pt gap at the corner.
        if (doubleStyle) {
            Move(x + 20.25 * dx, y);
            Line(x + 9 * dx, y);
            Line(x + 9 * dx, y + 18 * dy);
            Move(x, y + 20.25 * dy);
            Line(x, y + 9 * dy);
            Line(x + 18 * dx, y + 9 * dy);
        } else {
            Stroke(x + 36 * dx, y, x + 9 * dx, y);
            Stroke(x, y + 36 * dy, x, y + 9 * dy);
        }
    }
    // A cross with `rings` open circles of radius 4, 6, 8 ... around it.
    void Target(double x, double y, int rings)
    {
        // The cross arms reach 13.5 pt on every side; only these straight strokes are cut by
        // cells, not the rings.
        Stroke(x - 13.5, y, x + 13.5, y);
        Stroke(x, y - 13.5, x, y + 13.5);
        for (int k = 0; k < rings; ++k) {
            // k = 0 gives radius 4, so 4 rings have radii 4, 6, 8 and 10 and 2 rings have radii 4
            // and 6.
            const double r = 4 + 2 * k;
            const double c = kBezierCircle * r;
            Move(x - r, y);
            // Each ring starts at its leftmost point and runs through the top, right and bottom
            // points back to the left.
            Curve(x - r, y + c, x - c, y + r, x, y + r);
            Curve(x + c, y + r, x + r, y + c, x + r, y);
            Curve(x + r, y - c, x + c, y - r, x, y - r);
            Curve(x - c, y - r, x - r, y - c, x - r, y);
        }
    }
    void AppendTo(PDEContent content)
    {
        // An empty path is not added, so a builder that drew nothing leaves the content unchanged.
        if (mSegments > 0)
            pdeContentAddElem(content, -1, mPath);
    }

private:
    struct Segment {
        double x1, y1, x2, y2;
    };
    // The parts of a straight stroke that paint inside no cell, with a
    // point to spare. A stroke along a cell's edge paints half its width
    // inside, so it counts as inside. Only level and upright strokes are
    // drawn; others are kept.
    std::vector<Segment> ClearOfCells(const Segment& s) const
    {
        const bool level = s.y1 == s.y2;
        if (!level && s.x1 != s.x2)
            return {s};
        // The stroke is handled as the interval from `from` to `to` on the line at `across`. Each
        // cell that the line's half width plus the clearance reaches removes its span, widened by
        // the clearance on both ends, from every interval kept so far.
        const double across = level ? s.y1 : s.x1;
        const double from = level ? s.x1 : s.y1;
        const double to = level ? s.x2 : s.y2;
        std::vector<std::pair<double, double>> parts{{std::min(from, to), std::max(from, to)}};
        for (const SheetRect& cell : mCells) {
            const double lo = level ? std::min(cell.left, cell.right) : std::min(cell.top, cell.bottom);
            const double hi = level ? std::max(cell.left, cell.right) : std::max(cell.top, cell.bottom);
            const double low = level ? std::min(cell.top, cell.bottom) : std::min(cell.left, cell.right);
            const double high = level ? std::max(cell.top, cell.bottom) : std::max(cell.left, cell.right);
            if (!(across - kHalfLine < high + kClearance && across + kHalfLine > low - kClearance))
                continue;
            std::vector<std::pair<double, double>> kept;
            for (const auto& [a, b] : parts) {
                // The part of an interval below the cut and the part above it are kept; an
                // interval lying wholly inside the cut is dropped.
                if (a < lo - kClearance)
                    kept.emplace_back(a, std::min(b, lo - kClearance));
                if (b > hi + kClearance)
                    kept.emplace_back(std::max(a, hi + kClearance), b);
            }
            parts = std::move(kept);
        }
        std::vector<Segment> clear;
        for (const auto& [a, b] : parts) {
            if (b - a < kTouch)
                continue;
            // The pieces are rebuilt in the stroke's own direction and, for a reversed stroke, in
            // reverse order, so Line walks them from the pen toward the target.
            const double start = from <= to ? a : b;
            const double end = from <= to ? b : a;
            clear.push_back(level ? Segment{start, across, end, across} : Segment{across, start, across, end});
        }
        if (from > to)
            std::reverse(clear.begin(), clear.end());
        return clear;
    }
    void Add(uint32_t op, double x, double y)
    {
        // A line or move needs only its first point; the unused coordinates are zero.
        pdePathAddSegment(mPath, op, fixedFromDouble(x), fixedFromDouble(y), 0, 0, 0, 0);
        ++mSegments;
    }
    // Half the marks' line width; how far a cut stroke stays from a cell
    // (a renderer may widen a hairline by a device pixel); what is too short
    // to draw.
    static constexpr double kHalfLine = 0.125;
    static constexpr double kClearance = 1;
    static constexpr double kTouch = 1e-6;

    PDEPath mPath;
    const std::vector<SheetRect>& mCells;
    int mSegments = 0;
    double mPenX = 0;
    double mPenY = 0;
    bool mAtPen = false; // the path's current point is the pen
};

CPrintMarks::~CPrintMarks()
{
    releaseInDestructor([this] {
        pdeRelease(mFont);
        pdeRelease(mSpace);
        for (auto& [number, font] : mFallbacks)
            pdeRelease(font);
    });
}

void CPrintMarks::PrepareDrawing(const CosDoc& doc)
{
    // PrepareDrawing may run more than once, so the font, colour space and fallback fonts from the
    // previous run are released first.
    pdeRelease(mFont);
    pdeRelease(mSpace);
    for (auto& [number, font] : mFallbacks)
        pdeRelease(font);
    mFallbacks.clear();
    mMarksGState = CreateSpotColorAllGState(doc);
    mSpace = mMarksGState.strokeColorSpec.space;
    // A quarter-point line, whose half width is the kHalfLine that ClearOfCells allows for.
    mMarksGState.lineWidth = FixedOne / 4;
    // One Courier font for every description of the run.
    const CosObj font = cosNewDict(doc, true, 3);
    cosDictPut(font, "Type", cosNewName(doc, false, atomFromString("Font")));
    cosDictPut(font, "Subtype", cosNewName(doc, false, atomFromString("Type1")));
    cosDictPut(font, "BaseFont", cosNewName(doc, false, atomFromString("Courier")));
    cosDictPut(font, "Encoding", cosNewName(doc, false, atomFromString("WinAnsiEncoding")));
    mFont = pdeFontCreateFromCosObj(font);
    // Text is shaped with Courier's standard metrics, matching the font dictionary above.
    mDrawer = TextDrawer(doc, standardFontMetrics("Courier"));
}

PDEGraphicState CPrintMarks::CreateSpotColorAllGState(const CosDoc& doc)
{
    auto intArray = [&doc](std::initializer_list<int> values) {
        const CosObj array = cosNewArray(doc, false, int(values.size()));
        int i = 0;
        for (int value : values)
            cosArrayPut(array, i++, cosNewInteger(doc, false, value));
        return array;
    };
    const CosObj function = cosNewDict(doc, true, 5);
    // A type 2 function with exponent 1 maps a tint t linearly from C0 to C1, so t = 1 paints full
    // ink in all four CMYK components, and the "All" separation paints on every plate.
    cosDictPut(function, "FunctionType", cosNewInteger(doc, false, 2));
    cosDictPut(function, "Domain", intArray({0, 1}));
    cosDictPut(function, "C0", intArray({0, 0, 0, 0}));
    cosDictPut(function, "C1", intArray({1, 1, 1, 1}));
    cosDictPut(function, "N", cosNewInteger(doc, false, 1));
    const CosObj space = cosNewArray(doc, true, 4);
    cosArrayPut(space, 0, cosNewName(doc, false, atomFromString("Separation")));
    cosArrayPut(space, 1, cosNewName(doc, false, atomFromString("All")));
    cosArrayPut(space, 2, cosNewName(doc, false, atomFromString("DeviceCMYK")));
    cosArrayPut(space, 3, function);

    PDEGraphicState state;
    // Fill and stroke share the one colour space, each at tint 1.
    PDEColorSpace colorSpace = pdeColorSpaceCreate(space);
    state.fillColorSpec.space = colorSpace;
    state.fillColorSpec.value.color[0] = FixedOne;
    state.strokeColorSpec.space = colorSpace;
    state.strokeColorSpec.value.color[0] = FixedOne;
    return state;
}

void CPrintMarks::AddPoint(double x, double y, uint32_t flags, const std::string& text)
{
    mPoints.push_back({x, y, flags, text});
}

void CPrintMarks::Clear()
{
    mPoints.clear();
    mHorValues.clear();
    mVertValues.clear();
    mCells.clear();
    mReverseHorizontal = false;
}

void CPrintMarks::DrawMarks(PDEContent content) const
{
    // The grid is drawn only when both trim-line lists are filled, crop marks are on, and the crop
    // type is 0 or 1 (type 1 being the twin style). Any other type draws only the description.
    if (!mHorValues.empty() && !mVertValues.empty() && mOptions.addCropMarks
        && (mOptions.cropMarksType == 0 || mOptions.cropMarksType == 1)) {
        PathBuilder grid(mMarksGState, mCells);
        DrawGrid(grid);
        grid.AppendTo(content);
    }
    // The description is added between the grid marks and the point marks in content order.
    DrawDescription(content);
    if (mOptions.cropMarksType == 0 || mOptions.cropMarksType == 1) {
        PathBuilder points(mMarksGState, mCells);
        DrawPoints(points);
        points.AppendTo(content);
    }
}

void CPrintMarks::DrawGrid(PathBuilder& path) const
{
    const bool twin = mOptions.cropMarksType == 1;
    // s flips the horizontal outward directions when the sheet is mirrored.
    const double s = mReverseHorizontal ? -1 : 1;
    const auto& H = mHorValues;
    const auto& V = mVertValues;
    const int nH = int(H.size());
    const int nV = int(V.size());
    auto mid = [](double a, double b) { return (a + b) / 2; };
    for (int i = 0; i < nH; ++i) {
        for (int j = 0; j < nV; ++j) {
            const double x = H[i];
            const double y = V[j];
            // The lines pair up across gaps: for an odd i before the last line, H[i] and H[i+1]
            // bound the gap between two cells, which the strokes below mark at both edges and at
            // its middle.
            const bool innerColumn = i % 2 == 1 && i < nH - 1;
            // The four outer corners of the grid get crop marks facing outward.
            if (i == 0 && j == 0)
                path.Corner(x, y, -s, 1, twin);
            if (i == nH - 1 && j == 0)
                path.Corner(x, y, s, 1, twin);
            if (i == 0 && j == nV - 1)
                path.Corner(x, y, -s, -1, twin);
            if (i == nH - 1 && j == nV - 1)
                path.Corner(x, y, s, -1, twin);
            // At the first row (outward +y) and the last row (outward -y), each gap gets three
            // strokes from 9 to 36 pt out; the twin style adds a bar 22.5 pt out that spans the
            // gap and 27 pt more on each side.
            for (const double dy : {1.0, -1.0}) {
                if (!innerColumn || j != (dy > 0 ? 0 : nV - 1))
                    continue;
                const double x2 = H[i + 1];
                for (const double u : {x, x2, mid(x, x2)})
                    path.Stroke(u, y + 9 * dy, u, y + 36 * dy);
                if (twin)
                    path.Stroke(x - 27 * s, y + 22.5 * dy, x2 + 27 * s, y + 22.5 * dy);
            }
            // The first and last columns mark each vertical gap between rows the same way, with
            // the twin bar running from 27 pt inside the gap's lower line to 27 pt inside its
            // upper line.
            for (const double dx : {-1.0, 1.0}) {
                if (i != (dx < 0 ? 0 : nH - 1) || j % 2 != 1 || j >= nV - 1)
                    continue;
                const double y2 = V[j + 1];
                for (const double v : {y, y2, mid(y, y2)})
                    path.Stroke(x + 9 * dx * s, v, x + 36 * dx * s, v);
                if (twin)
                    path.Stroke(x + 22.5 * dx * s, y + 27, x + 22.5 * dx * s, y2 - 27);
            }
            if (!mOptions.drawInnerMarks)
                continue;
            // The marks between cells run 9 to 36 pt from the corner, shrunk
            // to keep clear of each other in a gutter narrower than 80 pt.
            auto fit = [](double gutter) { return std::min(1.0, std::abs(gutter) / kRoomForTwoInnerMarks); };
            auto across = [&](double x1, double x2, double from, double yy, double dx) {
                const double k = fit(x2 - x1);
                if (k > 0)
                    path.Stroke(from + 9 * k * dx, yy, from + 36 * k * dx, yy);
            };
            auto upright = [&](double xx, double from, double gutter, double dy) {
                const double k = fit(gutter);
                if (k > 0)
                    path.Stroke(xx, from + 9 * k * dy, xx, from + 36 * k * dy);
            };
            // At interior rows, both edges of a column gap get a short stroke across the gap and
            // another one upright into the row gap that lies toward dy.
            if (innerColumn && j > 0 && j < nV - 1) {
                const double x2 = H[i + 1];
                const bool rowBottom = j % 2 == 1;
                const double dy = rowBottom ? -1 : 1;
                // The row gap is measured to the neighbouring horizontal line on the side the
                // upright stroke goes: below for an odd j, above for an even j.
                const double rowGutter = rowBottom ? y - V[j + 1] : V[j - 1] - y;
                across(x, x2, x, y, s);
                upright(x, y, rowGutter, dy);
                across(x, x2, x2, y, -s);
                upright(x2, y, rowGutter, dy);
            }
            // The twin style skips the inner marks on the outer rows and columns, since its bars
            // already cover them.
            if (twin)
                continue;
            if (innerColumn && (j == 0 || j == nV - 1)) {
                const double x2 = H[i + 1];
                across(x, x2, x, y, s);
                across(x, x2, x2, y, -s);
            }
            if ((i == 0 || i == nH - 1) && j % 2 == 1 && j < nV - 1) {
                const double y2 = V[j + 1];
                upright(x, y, y - y2, -1);
                upright(x, y2, y - y2, 1);
            }
        }
    }
}

void CPrintMarks::DrawPoints(PathBuilder& path) const
{
    const bool twin = mOptions.cropMarksType == 1;
    const double s = mReverseHorizontal ? -1 : 1;
    for (const CPrintMarksData& p : mPoints) {
        const double x = p.x;
        const double y = p.y;
        const uint32_t f = p.mFlags;
        if (mOptions.addCropMarks) {
            // A point gets a corner mark only when both of its side flags are set, for example
            // Left and Top together.
            if (Has(f, kPrintMark_Left | kPrintMark_Top))
                path.Corner(x, y, -1, 1, twin);
            if (Has(f, kPrintMark_Right | kPrintMark_Top))
                path.Corner(x, y, 1, 1, twin);
            if (Has(f, kPrintMark_Left | kPrintMark_Bottom))
                path.Corner(x, y, -1, -1, twin);
            if (Has(f, kPrintMark_Right | kPrintMark_Bottom))
                path.Corner(x, y, 1, -1, twin);
        }
        if (mOptions.addRegMarks && (f & kRegFlags) != 0) {
            // Type 0 places one four-ring target 18 pt out for each flagged side, so two sides
            // move it diagonally: with RegLeft and RegTop at (100,200) and s = 1, the target sits
            // at (82,218).
            if (mOptions.regMarksType == 0) {
                double cx = x;
                double cy = y;
                if (f & kPrintMark_RegLeft)
                    cx -= 18 * s;
                if (f & kPrintMark_RegRight)
                    cx += 18 * s;
                if (f & kPrintMark_RegTop)
                    cy += 18;
                if (f & kPrintMark_RegBottom)
                    cy -= 18;
                path.Target(cx, cy, 4);
            } else if (mOptions.regMarksType == 1) {
                if (f & kPrintMark_RegLeft) {
                    path.Stroke(x - 22.5 * s, y, x - 31.5 * s, y);
                    path.Stroke(x - 24.75 * s, y - 13.5, x - 24.75 * s, y + 13.5);
                }
                if (f & kPrintMark_RegTop) {
                    path.Stroke(x - 13.5, y + 24.75, x + 13.5, y + 24.75);
                    path.Stroke(x, y + 22.5, x, y + 31.5);
                }
                if (f & kPrintMark_RegRight) {
                    path.Stroke(x + 22.5 * s, y, x + 31.5 * s, y);
                    path.Stroke(x + 24.75 * s, y - 13.5, x + 24.75 * s, y + 13.5);
                }
                if (f & kPrintMark_RegBottom) {
                    path.Stroke(x - 13.5, y - 24.75, x + 13.5, y - 24.75);
                    path.Stroke(x, y - 22.5, x, y - 31.5);
                }
            }
        }
        // A Target point gets a two-ring target on the point itself, and only when crop marks are
        // on.
        if (mOptions.addCropMarks && (f & kPrintMark_Target))
            path.Target(x, y, 2);
    }
}

void CPrintMarks::DrawDescription(PDEContent content) const
{
    if (!mOptions.addDescription)
        return;
    const bool grid = !mHorValues.empty() && !mVertValues.empty();
    for (const CPrintMarksData& p : mPoints) {
        if (p.mFlags & kPrintMark_TextUp)
            AddText(content, p.mText, p.x, p.y, false);
        // The turned matrix negates its offsets, so passing -x and -y starts this run at the same
        // page point (-y, x) as the upward one, reading downward instead.
        if (p.mFlags & kPrintMark_TextDown)
            AddText(content, p.mText, -p.x, -p.y, true);
        // Grid text reads upward from the height of the last V line: with H[0] = 36 and a last V
        // of 500, Before starts at (27,500) and After at (54,500).
        if (grid && (p.mFlags & kPrintMark_GridTextBefore))
            AddText(content, p.mText, mVertValues.back(), 9 - mHorValues.front(), false);
        if (grid && (p.mFlags & kPrintMark_GridTextAfter))
            AddText(content, p.mText, mVertValues.back(), -mHorValues.front() - 18, false);
    }
}

void CPrintMarks::AddText(PDEContent content, const std::string& text, double a, double b, bool turn) const
{
    // (9 0 0 9 a b) turned a quarter, and half again when `turn`.
    const DoubleMatrix matrix = turn ? DoubleMatrix{0, -9, 9, 0, b, -a} : DoubleMatrix{0, 9, -9, 0, -b, a};
    const PDETextState zeroState;
    // One text run per piece, each moved along the line by the pieces
    // before it (a mark set on its letter from another font, back over
    // the letter and up or down).
    double advance = 0;
    for (const TextPiece& piece : mDrawer.shape(text, TextDirection::Auto, TextEnd::NeverBroken).pieces) {
        PDEFontElement font = mFont;
        if (!piece.font.isNull()) {
            // A fallback font is wrapped once per font object number and reused across calls;
            // PrepareDrawing and the destructor release these.
            PDEFontElement& fallback = mFallbacks[cosObjectNumber(piece.font)];
            if (!fallback)
                fallback = pdeFontCreateFromCosObj(piece.font);
            font = fallback;
        }
        DoubleMatrix at = matrix;
        // Offsets are in text units carried through the matrix: for the upward run (a=0, b=9,
        // c=-9, d=0), an advance of 1.2 moves the piece 10.8 pt along its line, and a rise of 1
        // moves it 9 pt to the side.
        at.h += matrix.a * (advance + piece.xOffset) + matrix.c * piece.rise;
        at.v += matrix.b * (advance + piece.xOffset) + matrix.d * piece.rise;
        advance += piece.width;
        PDEText element = pdeTextCreate();
        pdeTextAdd(element, 0, piece.bytes, font, &mMarksGState, &zeroState, toFixed(at));
        if (piece.needsActualText) {
            // Glyphs that cannot give their text back (a Devanagari cluster,
            // the missing-glyph box) are marked with the text they stand for.
            PDEContainer span = pdeContainerCreate(atomFromString("Span"), actualTextProperties(piece.text));
            pdeContentAddElem(pdeContainerGetContent(span), -1, element);
            pdeContentAddElem(content, -1, span);
            pdeRelease(span);
        } else {
            pdeContentAddElem(content, -1, element);
        }
        pdeRelease(element);
    }
}

bool CPrintMarks::GetTrimBox(SheetRect& rect) const
{
    if (!mHorValues.empty() && !mVertValues.empty()) {
        // With a grid, the trim box runs from the first to the last line in each list; on a
        // mirrored sheet, left and right are swapped.
        rect = {mHorValues.front(), mVertValues.front(), mHorValues.back(), mVertValues.back()};
        if (mReverseHorizontal)
            std::swap(rect.left, rect.right);
        return true;
    }
    bool hasLeft = false, hasTop = false, hasRight = false, hasBottom = false;
    for (const CPrintMarksData& p : mPoints) {
        // Without a grid, the box spans the leftmost Left point, the rightmost Right point, the
        // highest Top point and the lowest Bottom point. A side with no flagged point leaves that
        // field of `rect` untouched, and the result is true when any side was found.
        if ((p.mFlags & kPrintMark_Left) && (!hasLeft || p.x < rect.left)) {
            rect.left = p.x;
            hasLeft = true;
        }
        if ((p.mFlags & kPrintMark_Right) && (!hasRight || p.x > rect.right)) {
            rect.right = p.x;
            hasRight = true;
        }
        if ((p.mFlags & kPrintMark_Top) && (!hasTop || p.y > rect.top)) {
            rect.top = p.y;
            hasTop = true;
        }
        if ((p.mFlags & kPrintMark_Bottom) && (!hasBottom || p.y < rect.bottom)) {
            rect.bottom = p.y;
            hasBottom = true;
        }
    }
    return hasLeft || hasTop || hasRight || hasBottom;
}
