// The outline of the printed guide: a bookmark per heading, nested by level.
#pragma once

#include <string>
#include <vector>

namespace guide {

struct Heading {
    int level = 1;         // 1 for a page's title, 2 and 3 for its sections
    std::string title;     // UTF-8
    int sheet = 0;         // 0-based page of the PDF
    double topPoints = 0;  // from the sheet's top edge
};

// Copies `input` to `output` with an outline made of `headings` (in reading
// order): a heading is the child of the nearest earlier heading of a lower
// level. Returns an empty string, or what went wrong.
std::string writeOutline(const std::string& input, const std::string& output, const std::vector<Heading>& headings);

} // namespace guide
