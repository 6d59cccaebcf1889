// How far the glyphs of a font program embedded in a document reach above
// and below the baseline, code by code.
#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include "host/fonts.h"

namespace host::detail {

// Takes into `metrics` the boxes of the glyphs the simple font dictionary
// `font` draws for its codes, read from the program its font descriptor
// embeds (Type 1, TrueType, bare CFF or OpenType), each code mapped to its
// glyph the way a reader maps it: through the font's /Encoding and
// /Differences, its built-in encoding or a TrueType font's cmap. A program
// that cannot be read gives every code the descriptor's /FontBBox, unless
// the metrics hold glyph boxes already (a standard font's). A font that
// embeds no program keeps the metrics as they are. What a program gives is
// read once and kept, whatever document carries it.
void takeEmbeddedGlyphBoxes(QPDFObjectHandle font, FontMetrics& metrics);

} // namespace host::detail
