// How much a page shows inside a box, and where, rendered by poppler's
// pdftoppm, for tests that check something is drawn where a reader finds a
// word, or that two drawings do not meet.
#pragma once

#include <string>
#include <vector>

#include "PdfWordBoxes.h"

namespace testsupport {

// The pixels of a box of a rendered page, each dark (gray below half) or
// not, row by row from the box's top left.
struct InkMap {
    int width = 0;
    int height = 0;
    std::vector<bool> dark;
    int count() const;
    // The pixels dark in both maps (of the same box at the same resolution).
    int sharedWith(const InkMap& other) const;
    // The map of what this one adds to `without` (the same box drawn
    // without something): its dark pixels with no dark pixel of `without`
    // at or next to them, so that the edges of a glyph drawn a fraction of
    // a pixel away do not count.
    InkMap addedTo(const InkMap& without) const;
    // The dark pixels in the columns from `first` up to `end` (excluded).
    int countInColumns(int first, int end) const;
};

// The pixels of page `page` (1-based) of the file inside `box` (in points,
// as pdftotext -bbox gives it), rendered at `pixelsPerPoint` times 72 dpi;
// nothing (a 0 x 0 map) when the page cannot be rendered.
InkMap inkIn(const std::string& path, int page, const WordBox& box, int pixelsPerPoint = 2);

// The dark pixels of page `page` of the file inside `box`, rendered at
// 144 dpi; -1 when the page cannot be rendered.
int darkPixelsIn(const std::string& path, int page, const WordBox& box);

} // namespace testsupport
