// Reads font metrics (AFM) files: the font-wide values and each
// glyph's width, name, code and box.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace host {

struct AfmGlyph {
    int code = -1; // in the font's built-in encoding; -1 when unencoded
    double width = 0;
    std::array<double, 4> box{}; // left, bottom, right, top
};

struct AfmFont {
    std::string fontName;
    std::optional<double> ascender;
    std::optional<double> descender;
    std::optional<double> capHeight;
    std::optional<double> stdVW;
    double italicAngle = 0;
    bool fixedPitch = false;
    std::array<double, 4> fontBBox{};
    std::unordered_map<std::string, AfmGlyph> glyphs; // by glyph name
};

// Parses the text of an AFM file. Lines it does not know, and malformed
// values, are passed over; answers nothing when no glyph metrics came out.
std::optional<AfmFont> parseAfm(std::string_view text);

} // namespace host
