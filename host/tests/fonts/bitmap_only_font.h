// A small TrueType font whose glyphs are colour bitmaps (CBDT/CBLC tables),
// as colour emoji fonts are made, for tests of what falls back to it.
#pragma once

#include <string>
#include <vector>

namespace fonttest {

// The bytes of the font "OrvBitmapTest": a bitmap for each character, no
// outline for any. With `emptyOutlines` it also has glyf and loca tables
// whose glyphs are all empty (a font that looks outlined until its glyphs
// are read).
std::string bitmapOnlyFont(const std::vector<char32_t>& characters, bool emptyOutlines);

} // namespace fonttest
