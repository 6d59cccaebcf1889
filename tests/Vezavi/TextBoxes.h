// The words of a saved PDF as pdftotext -bbox reads them, in page space
// (points, y upwards), for checking where made links lie.
#pragma once

#include <string>
#include <vector>

namespace linktest {

struct TextWord {
    std::string text;
    double left, bottom, right, top;
};

// Words by page (0-based).
std::vector<std::vector<TextWord>> textBoxes(const std::string& path);

// True when the rectangle [left bottom right top] lies over the word: its
// centre inside the word's box, and it is no wider than the word.
bool linkOverWord(const std::vector<double>& rect, const TextWord& word);

} // namespace linktest
