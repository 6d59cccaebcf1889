// The words poppler's pdftotext finds on a page, with their boxes, for
// tests that check where text landed.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

// A word's box in points on the page as displayed: x to the right and y
// downwards from the displayed page's top-left corner, as pdftotext -bbox
// reports it.
struct WordBox {
    std::string text;
    double xMin = 0;
    double yMin = 0;
    double xMax = 0;
    double yMax = 0;
};

struct PageWords {
    double width = 0;
    double height = 0;
    std::vector<WordBox> words;
};

// The words of page `page` (1-based) of the file; no words and a zero
// size when pdftotext cannot read it.
PageWords pdfWordBoxes(const std::string& path, int page);

// The first word of the page that reads `text`; null when none does.
const WordBox* findWord(const PageWords& page, const std::string& text);

} // namespace testsupport
