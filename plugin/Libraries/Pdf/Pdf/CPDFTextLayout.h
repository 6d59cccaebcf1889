// The layout of a text block: breaks the lines that do not fit into the
// page's crop box, measures them, justifies them inside the block and
// writes their text operators, with the rectangles of the underlines, the
// frame and the link.
//
// Everything goes through the block's placement matrix, whose settings the
// layout changes and restores while it measures. The straight layout (angle
// 0, or no word wrap) gives the block one text matrix and moves from line
// to line; the rotated wrapped layout gives every line a text matrix of its
// own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Libraries/Pdf/Pdf/CCharArray.h"
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Platform/CString.h"
#include "host/fixed.h"
#include "host/text_breaks.h"

class CPDFTextLayout {
public:
    // Writes into `box` the box of the text set at the block's size, its
    // baseline starting at the origin.
    using Measure = std::function<void(const char* text, host::ASFixedRect* box)>;

    struct Settings {
        double size = 12;
        // The bottom of the block font's box, below the baseline (negative).
        double descent = 0;
        double spacing = 1.0;
        bool wordWrap = false;
        // Underline rectangles are only collected for styles above 0.
        int32_t underline = 0;
        // The operators that show one line at the current point, set in
        // the direction of the paragraph it comes from; a line in a PDF
        // string when not set.
        std::function<CString(const char* line, host::TextDirection paragraph)> show;
    };

    // A line's underline: along the top edge of `rect` less the drop, in the
    // space `matrix` maps into the page.
    struct Underline {
        host::ASFixedRect rect;
        host::ASFixedMatrix matrix;
    };

    struct Result {
        // The text operators of every line.
        CString operators;
        // The straight layout draws under `textMatrix`; the rotated one has
        // a matrix in every line's operators.
        bool straight = true;
        host::ASFixedMatrix textMatrix;
        // The frame and fill: the frame rectangle under the frame matrix,
        // or the block's box on the page under the identity.
        host::ASFixedRect frameRect{};
        host::ASFixedMatrix frameMatrix;
        std::vector<Underline> underlines;
        // The placed block, for the link over it.
        host::ASFixedRect linkRect{};
    };

    // `directions`: the direction of each line's paragraph; when not given,
    // each line is a paragraph of its own.
    CPDFTextLayout(CCharArray& lines, CPDFMatrix& matrix, Measure measure, const Settings& settings,
                   std::vector<host::TextDirection> directions = {});

    // Lays the lines out, breaking, shortening or dropping them. False when
    // no line is left to draw.
    bool Layout(Result& result);

private:
    using PieceFits = std::function<bool(const char* piece)>;
    using LineOut = std::function<void(std::string_view line)>;

    bool StraightLayout(Result& result);
    bool RotatedLayout(Result& result);
    // Hands `out` the lines `line` breaks into, in order, each right after
    // the last measure that fitted, which was its own: a line ends where the
    // script's line breaking rules let it (host/text_breaks.h: blanks,
    // between ideographs, between the words of Thai and its neighbours),
    // measured break by break from its start; a word wider than the room
    // is broken between whole characters. False when a piece cannot hold
    // even its first character. With `measureEmpty` an empty piece is
    // measured too.
    static bool WrapLine(std::string_view line, const PieceFits& fits, const LineOut& out, bool measureEmpty);
    // The lines become `lines`: those the layout drew, each with its
    // paragraph's direction.
    void ReplaceLines(const std::vector<std::string>& lines, const std::vector<host::TextDirection>& directions);
    int LineCount() const;
    // mElementRect transformed by the newly calculated matrix.
    void PlaceMeasuredBox();

    CCharArray& mLines;
    // The direction of each line's paragraph: that of the block's line it
    // was wrapped from.
    std::vector<host::TextDirection> mDirections;
    CPDFMatrix& mMatrix;
    Measure mMeasure;
    Settings mSettings;
};
