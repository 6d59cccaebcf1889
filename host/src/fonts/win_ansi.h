// WinAnsiEncoding: the glyph name each code stands for, and the Unicode
// value a reader finds that glyph under.
#pragma once

#include <cstdint>

namespace host {

struct WinAnsiGlyph {
    const char* name;  // null for codes the encoding leaves undefined
    char32_t unicode;  // what the glyph name means (so 0xA0 "space" is U+0020)
};

// The glyph of `code`; {nullptr, 0} for an undefined code.
WinAnsiGlyph winAnsiGlyph(uint8_t code);

} // namespace host
