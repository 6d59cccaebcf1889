// How much a page shows inside a box, rendered by poppler's pdftoppm, for
// tests that check something is drawn where a reader finds a word.
#pragma once

#include <string>

#include "PdfWordBoxes.h"

namespace testsupport {

// The dark pixels (gray below half) of page `page` (1-based) of the file,
// rendered at 144 dpi, inside `box` (in points, as pdftotext -bbox gives
// it); -1 when the page cannot be rendered.
int darkPixelsIn(const std::string& path, int page, const WordBox& box);

} // namespace testsupport
