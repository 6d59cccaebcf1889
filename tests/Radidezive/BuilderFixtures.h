// Pages with headings in chosen fonts, sizes and colours, for the bookmark
// builder's tests, and the criteria cabinet the builder reads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/cabinet.h"
#include "host/words.h"

namespace buildtest {

struct Line {
    std::string text;
    double size = 10;
    std::string font = "F1"; // F1 Helvetica, F2 Helvetica-Bold, F3 Times-Roman
    std::string color = "0 g"; // fill colour operator
    double x = 72;
    double y = 700;
};

// One page per entry, each with its lines, shown turned by the rotation of
// its place in `rotations` (none: upright).
std::string HeadingsPdf(const std::vector<std::vector<Line>>& pages, const std::vector<int>& rotations = {});

// A level that wants this style's font name and size (and colour when
// `color`), as a word pick fills it.
void PutLevelFromStyle(host::ASCab& cab, int level, const host::TextStyle& style, bool color = false,
                       double sizeTolerance = 0.1);
// A level that wants a font size only.
void PutSizeLevel(host::ASCab& cab, int level, double size);

// The style of the first word whose text is `text` on the page.
host::TextStyle StyleOf(const host::PageWords& words, const std::string& text);

} // namespace buildtest
