#include "Libraries/Pdf/Pdf/CPDFTextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Libraries/Corvale/Utilities/UFixedUtils.h"
#include "Libraries/Pdf/Pdf/UPDFContentText.h"
#include "host/text_breaks.h"

namespace {

// The rotated layout measures its lines with this π; the placement matrix
// keeps a rounder one of its own.
constexpr double kLayoutPi = 3.1415926535;

host::ASFixed F(double value) { return host::fixedFromDouble(value); }

// The fixed value of a product or quotient computed in fixed units, its
// fraction dropped. A line or a block longer than fixed values reach (a
// long line of large text, many lines) stops at the largest value, as the
// conversions from real numbers do.
host::ASFixed Truncated(double fixedUnits)
{
    if (std::isnan(fixedUnits))
        return 0;
    return static_cast<host::ASFixed>(std::clamp(std::trunc(fixedUnits), static_cast<double>(host::FixedMin),
                                                 static_cast<double>(host::FixedMax)));
}

// Measured between any two fixed values, whose difference may not be one.
host::ASFixed WidthOf(const host::ASFixedRect& box)
{
    return Truncated(static_cast<double>(box.right) - static_cast<double>(box.left));
}

// Appends one line's operators: the first line's alone, every later one
// after a blank.
void AppendLineOperators(CString& operators, const CString& lineStart, const char* line, host::TextDirection paragraph,
                         const std::function<CString(const char*, host::TextDirection)>& show)
{
    if (!operators.IsEmpty())
        operators += " ";
    operators += lineStart;
    if (show) {
        const CString shown = show(line, paragraph);
        operators += shown.IsEmpty() ? CString("() Tj ") : shown;
        return;
    }
    operators += "(";
    operators += line;
    operators += ") Tj ";
}

host::ASFixedRect Union(const host::ASFixedRect& a, const host::ASFixedRect& b)
{
    return host::ASFixedRect{std::min(a.left, b.left), std::max(a.top, b.top), std::max(a.right, b.right),
                             std::min(a.bottom, b.bottom)};
}

} // namespace

CPDFTextLayout::CPDFTextLayout(CCharArray& lines, CPDFMatrix& matrix, Measure measure, const Settings& settings,
                               std::vector<host::TextDirection> directions)
    : mLines(lines), mDirections(std::move(directions)), mMatrix(matrix), mMeasure(std::move(measure)),
      mSettings(settings)
{
    if (mDirections.size() == static_cast<size_t>(LineCount()))
        return;
    mDirections.clear();
    for (int i = 0; i < LineCount(); ++i)
        mDirections.push_back(host::paragraphDirection(mLines[i]));
}

bool CPDFTextLayout::Layout(Result& result)
{
    result = Result{};
    if (mMatrix.mAngle == 0 || !mSettings.wordWrap)
        return StraightLayout(result);
    return RotatedLayout(result);
}

int CPDFTextLayout::LineCount() const { return static_cast<int>(mLines.GetCount()); }

void CPDFTextLayout::PlaceMeasuredBox()
{
    mMatrix.CalculateMatrix();
    mMatrix.mElementRect = host::fixedMatrixTransformRect(mMatrix.mMatrix, mMatrix.mElementRect);
}

// ---- Line breaking ------------------------------------------------------------

namespace {

// The piece [from, end) without the blanks at its end, which a line that
// breaks there does not draw.
std::string_view Drawn(std::string_view line, size_t from, size_t end)
{
    while (end > from && line[end - 1] == ' ')
        --end;
    return line.substr(from, end - from);
}

} // namespace

bool CPDFTextLayout::WrapLine(std::string_view line, const PieceFits& fits, const LineOut& out, bool measureEmpty)
{
    // Where a line may end and where its whole characters end, found once
    // for the whole line; the pieces are views into it, so the rest of a
    // long line is never copied.
    std::vector<size_t> breaks = host::lineBreaks(line);
    breaks.push_back(line.size());
    const std::vector<size_t> characterEnds = host::characterEnds(line);
    // The end of the whole character that begins at `at` (before the line's end).
    const auto nextCharacterEnd = [&](size_t at) {
        return *std::upper_bound(characterEnds.begin(), characterEnds.end(), at);
    };
    std::string piece;
    const auto measure = [&](std::string_view view) {
        piece.assign(view);
        return fits(piece.c_str());
    };
    if (line.empty()) {
        if (measureEmpty)
            measure({});
        out({});
        return true;
    }
    // Only pieces about as long as a line are measured, so that a long
    // text costs what its lines cost: the end of the shortest prefix of
    // [from, end) found too wide, doubling its length in characters; past
    // `end` when all of it fits.
    const auto tooWideFrom = [&](size_t from, size_t end) {
        for (size_t probe = from, cuts = 64;; cuts *= 2) {
            for (size_t n = 0; n < cuts && probe < end; ++n)
                probe = nextCharacterEnd(probe);
            if (!measure(line.substr(from, probe - from)))
                return probe;
            if (probe >= end)
                return end + 1;
        }
    };
    // The end of the most whole characters from `from` that fit, before
    // `tooWide` and at most `end`; `from` when not one does.
    const auto charactersThatFit = [&](size_t from, size_t end, size_t tooWide) {
        size_t fitted = from;
        for (size_t at = nextCharacterEnd(from); at <= end && at < tooWide;
             at = nextCharacterEnd(at)) {
            if (!measure(line.substr(from, at - from)))
                break;
            fitted = at;
            if (at == end)
                break;
        }
        return fitted;
    };
    // Each piece goes out right after the last measure that fitted, which
    // was its own.
    size_t from = 0;
    auto next = breaks.begin();
    while (from < line.size()) {
        while (*next <= from)
            ++next; // the last break is the line's end, past `from`
        const size_t tooWide = tooWideFrom(from, line.size());
        // The longest piece that ends at a break and fits: the rest of the
        // line where it all fits, else searched for among the breaks before
        // what was found too wide, as the pieces grow wider with their
        // length. A long line of characters that show nothing, a place to
        // break after each, would otherwise measure the line at every one
        // of them.
        const auto candidates = std::lower_bound(next, breaks.end(), tooWide);
        const auto fitting = tooWide > line.size()
                                 ? candidates
                                 : std::partition_point(next, candidates, [&](size_t candidate) {
                                       return measure(Drawn(line, from, candidate));
                                   });
        if (fitting != next) {
            const size_t fitted = *(fitting - 1);
            const std::string_view drawn = Drawn(line, from, fitted);
            measure(drawn);
            out(drawn);
            from = fitted;
            continue;
        }
        // The first word alone is wider than the room: it is broken between
        // whole characters, on lines of its own.
        const size_t wordEnd = from + Drawn(line, from, *next).size();
        while (from < wordEnd) {
            const size_t wide = tooWideFrom(from, wordEnd);
            const size_t cut = wide > wordEnd ? wordEnd : charactersThatFit(from, wordEnd, wide);
            if (cut == from)
                return false; // not even one character fits: it and all later lines are gone
            out(line.substr(from, cut - from));
            from = cut;
        }
        from = *next;
    }
    return true;
}

void CPDFTextLayout::ReplaceLines(const std::vector<std::string>& lines,
                                  const std::vector<host::TextDirection>& directions)
{
    mDirections = directions;
    mLines.FreeAll();
    for (const std::string& line : lines) {
        char* copy = CCharArray::NewLine(line);
        mLines.AddItem(&copy);
    }
}

// ---- The straight layout ------------------------------------------------------------

bool CPDFTextLayout::StraightLayout(Result& result)
{
    const double size = mSettings.size;
    const double descent = mSettings.descent;
    const double spacing = mSettings.spacing;
    const double placeX = mMatrix.mPlaceX;
    const double placeY = mMatrix.mPlaceY;

    if (mSettings.wordWrap) {
        // A piece fits when its box, set where a single line would go,
        // stays inside the crop box.
        const PieceFits fits = [&](const char* piece) {
            mMatrix.SetScale(1, 1);
            mMatrix.SetPlace(placeX, placeY - descent);
            mMeasure(piece, &mMatrix.mElementRect);
            PlaceMeasuredBox();
            host::ASFixedRect overhang;
            const bool inside = mMatrix.InPageCropBox(&overhang);
            mMatrix.SetPlace(placeX, placeY);
            return inside;
        };
        std::vector<std::string> wrapped;
        std::vector<host::TextDirection> directions;
        for (int i = 0; i < LineCount(); ++i) {
            const auto out = [&](std::string_view line) {
                wrapped.emplace_back(line);
                directions.push_back(mDirections[static_cast<size_t>(i)]);
            };
            if (!WrapLine(mLines[i], fits, out, false))
                break; // it and all later lines are gone
        }
        ReplaceLines(wrapped, directions);
    }
    const int count = LineCount();
    if (count == 0)
        return false;

    // The block's box runs from the last line's descent up to the first
    // line's top; the matrix justifies it on the page.
    mMatrix.mElementRect = host::ASFixedRect{0, F(size + descent), 0, F((1 - count) * spacing * size + descent)};
    mMatrix.SetScale(size, size);
    mMatrix.SetCorrection(1);
    std::vector<host::ASFixedRect> boxes(static_cast<size_t>(count));
    std::vector<double> unitWidths(static_cast<size_t>(count));
    double widest = 0;
    for (int i = 0; i < count; ++i) {
        mMeasure(mLines[i], &boxes[i]);
        mMatrix.mElementRect.right = std::max(mMatrix.mElementRect.right, WidthOf(boxes[i]));
        unitWidths[i] = UFixedUtils::FixedToReal(WidthOf(boxes[i])) / size;
        widest = std::max(widest, unitWidths[i]);
    }
    mMatrix.CalculateMatrix();
    result.textMatrix = mMatrix.mMatrix;
    // The text's own space at scale 1 (in points): where the underlines go,
    // each under its line's baseline. The frame below is placed by a box of
    // whole line pitches, which stands apart from the text's box whenever
    // the spacing is not single.
    mMatrix.SetScale(1, 1);
    mMatrix.CalculateMatrix();
    const host::ASFixedMatrix lineMatrix = mMatrix.mMatrix;
    mMatrix.SetScale(size, size);

    const host::ASFixedRect& lastBox = boxes.back();
    const double widestFixedUnits = F(widest) * size;
    double previousSlack = 0;
    for (int i = 0; i < count; ++i) {
        const double slack = widest - unitWidths[i];
        const double relativeSlack = i == 0 ? slack : slack - previousSlack;
        previousSlack = slack;
        double dx = 0;
        double dy = -spacing;
        if (i == 0) {
            // Subtracted from 0 so that a box starting at 0 moves by 0, not -0.
            dx = 0 - UFixedUtils::FixedToReal(lastBox.left) / size;
            dy = 0 - UFixedUtils::FixedToReal(lastBox.bottom) / size + (count - 1) * spacing;
        }
        host::ASFixedRect& box = boxes[i];
        const host::ASFixed width = WidthOf(box);
        if (mMatrix.mJustifyH == CPDFMatrix::kJustifyRight) {
            dx += relativeSlack;
            box.left = Truncated(widestFixedUnits - width);
            box.right = Truncated(widestFixedUnits);
        } else if (mMatrix.mJustifyH != CPDFMatrix::kJustifyLeft) {
            dx += static_cast<float>(relativeSlack) / 2.0f;
            box.left = Truncated((widestFixedUnits - width) / 2);
            box.right = Truncated(static_cast<double>(box.left) + width);
        }
        CString move;
        move.Format("%f %f Td ", dx, dy);
        AppendLineOperators(result.operators, move, mLines[i], mDirections[static_cast<size_t>(i)], mSettings.show);
    }

    // The frame: from the block's origin up by whole lines, as wide as the
    // widest line.
    mMatrix.mElementRect.left = 0;
    mMatrix.mElementRect.bottom = 0;
    mMatrix.mElementRect.top = Truncated(count * spacing * F(size));
    mMatrix.SetScale(1, 1);
    mMatrix.CalculateMatrix();
    result.frameRect = mMatrix.mElementRect;
    result.frameMatrix = mMatrix.mMatrix;
    result.linkRect = host::fixedMatrixTransformRect(mMatrix.mMatrix, mMatrix.mElementRect);
    mMatrix.SetScale(size, size);

    if (mSettings.underline > 0) {
        // The last line's baseline stands above the text's origin by its
        // own descent (the first Td), each line above it one pitch higher.
        const double lastBaseline = 0 - UFixedUtils::FixedToReal(lastBox.bottom);
        for (int j = 0; j < count; ++j) {
            const host::ASFixedRect& box = boxes[static_cast<size_t>(count - 1 - j)];
            const double baseline = lastBaseline + j * spacing * size;
            // The rectangle's top stands a size and a descent above the
            // baseline, so that the underline drawn that far below it (and
            // two points more) goes just under this line.
            result.underlines.push_back(
                {host::ASFixedRect{box.left, F(baseline + size + descent), box.right, F(baseline)}, lineMatrix});
        }
    }
    result.straight = true;
    return true;
}

// ---- The rotated wrapped layout ------------------------------------------------------

bool CPDFTextLayout::RotatedLayout(Result& result)
{
    const double size = mSettings.size;
    const double descent = mSettings.descent;
    const double placeX = mMatrix.mPlaceX;
    const double placeY = mMatrix.mPlaceY;
    const double angle = mMatrix.mAngle;
    const double radians = angle * kLayoutPi / 180;
    const int32_t justifyH = mMatrix.mJustifyH;
    const int32_t justifyV = mMatrix.mJustifyV;
    const bool right = justifyH == CPDFMatrix::kJustifyRight;
    const bool centred = justifyH != CPDFMatrix::kJustifyLeft && !right;

    // One line down in the rotated frame, as place offsets read inwards
    // from the justified edges.
    double advanceX = (right ? -size : size) * std::sin(radians);
    double advanceY = size * std::cos(radians);
    if (justifyV != CPDFMatrix::kJustifyTop)
        advanceY = -advanceY;
    advanceX *= mSettings.spacing;
    advanceY *= mSettings.spacing;
    // Right-justified pieces are tested upside down against the right edge.
    const double fitAngle = !right ? angle : angle <= 180 ? angle + 180 : angle - 180;

    int written = 0;
    host::ASFixedPoint reference{};
    double referenceWidth = 0;
    const PieceFits fits = [&](const char* piece) {
        mMeasure(piece, &mMatrix.mElementRect);
        const host::ASFixedRect measured = mMatrix.mElementRect;
        const double width = static_cast<double>(WidthOf(measured));
        double x = written * advanceX + placeX;
        double y = written * advanceY + placeY + descent;
        if (centred) {
            const double half = UFixedUtils::FixedToReal(Truncated(width / 2));
            x += -half * std::cos(angle * kLayoutPi / 180);
            y += justifyV == CPDFMatrix::kJustifyTop ? half * std::sin(angle * kLayoutPi / 180)
                                                     : -half * std::sin(angle * kLayoutPi / 180);
        }
        mMatrix.SetScale(1, 1);
        mMatrix.SetPlace(x, y);
        mMatrix.SetCorrection(0);
        mMatrix.SetAngle(fitAngle);
        PlaceMeasuredBox();
        host::ASFixedRect overhang;
        if (!mMatrix.InPageCropBox(&overhang))
            return false;
        referenceWidth = UFixedUtils::FixedToReal(Truncated(width));
        if (right) {
            mMatrix.mIgnorePageRotation = false;
            mMatrix.CalculateMatrix();
            reference = host::fixedMatrixTransform(mMatrix.mMatrix,
                                                   host::ASFixedPoint{measured.right, measured.top + F(descent)});
            mMatrix.mIgnorePageRotation = true;
            mMatrix.CalculateMatrix();
        } else {
            reference = host::ASFixedPoint{F(x), F(y)};
        }
        return true;
    };

    host::ASFixedRect blockBox{};
    const auto restore = [&] {
        mMatrix.SetPlace(placeX, placeY);
        mMatrix.SetScale(size, size);
        mMatrix.SetAngle(angle);
        mMatrix.SetCorrection(1);
    };
    // Draws a piece that fits, where the last measure placed it, in the
    // direction of the line it comes from.
    std::vector<std::string> drawn;
    std::vector<host::TextDirection> drawnDirections;
    host::TextDirection paragraph = host::TextDirection::Auto;
    const LineOut draw = [&](std::string_view piece) {
        drawn.emplace_back(piece);
        drawnDirections.push_back(paragraph);
        const host::ASFixedRect& crop = mMatrix.mCropBox;
        if (right) {
            const double x = UFixedUtils::FixedToReal(crop.right - reference.h);
            if (justifyV == CPDFMatrix::kJustifyBottom)
                mMatrix.SetPlace(x, UFixedUtils::FixedToReal(reference.v));
            else if (justifyV == CPDFMatrix::kJustifyTop)
                mMatrix.SetPlace(x, UFixedUtils::FixedToReal(crop.top - reference.v));
            else if (justifyV == 2)
                mMatrix.SetPlace(x, UFixedUtils::FixedToReal(reference.v - (crop.top - crop.bottom) / 2));
        } else {
            mMatrix.SetPlace(UFixedUtils::FixedToReal(reference.h), UFixedUtils::FixedToReal(reference.v));
        }
        mMatrix.SetCorrection(0);
        mMatrix.SetScale(size, size);
        mMatrix.SetAngle(angle);
        mMatrix.CalculateMatrix();
        CString lineStart;
        UPDFContentText::AppendMatrix(lineStart, mMatrix.mMatrix);
        lineStart += "Tm 0 Tw 0 Tc 100 Tz 0 TL 0 Ts ";
        AppendLineOperators(result.operators, lineStart, std::string(piece).c_str(), paragraph, mSettings.show);

        mMatrix.mElementRect = host::ASFixedRect{0, F(size + descent), F(referenceWidth), F(descent)};
        mMatrix.SetScale(1, 1);
        mMatrix.CalculateMatrix();
        if (mSettings.underline > 0)
            result.underlines.push_back({mMatrix.mElementRect, mMatrix.mMatrix});
        const host::ASFixedRect placed = host::fixedMatrixTransformRect(mMatrix.mMatrix, mMatrix.mElementRect);
        blockBox = written == 0 ? placed : Union(blockBox, placed);
        ++written;
        restore();
    };
    // An empty line has no piece of its own: it stands where an empty
    // piece would.
    for (int i = 0; i < LineCount(); ++i) {
        paragraph = mDirections[static_cast<size_t>(i)];
        const bool whole = WrapLine(mLines[i], fits, draw, true);
        restore();
        if (!whole)
            break; // it and all later lines are gone
    }
    ReplaceLines(drawn, drawnDirections);
    if (written == 0)
        return false;
    result.straight = false;
    result.frameRect = blockBox;
    result.frameMatrix = host::ASFixedMatrix{};
    result.linkRect = blockBox;
    return true;
}
