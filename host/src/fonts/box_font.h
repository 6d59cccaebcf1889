// The font the writer draws the missing-glyph box with where no installed
// font has a visible one: a TrueType program made here, whose only glyph
// (glyph 0) is a hollow box, and which maps no character.
#pragma once

#include <string>

namespace host::detail {

// The font program's bytes, made once.
const std::string& boxFontProgram();

} // namespace host::detail
