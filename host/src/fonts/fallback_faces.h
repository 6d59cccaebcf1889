// The system fonts text falls back on: for a character, an installed
// TrueType font that has it (fontconfig's order for sans-serif or serif),
// opened once for shaping and subsetting.
#pragma once

#include <hb.h>

#include <string>

namespace host::detail {

struct FallbackFace {
    std::string file;
    int index = 0; // the face in a collection
    std::string postScriptName;
    hb_face_t* face = nullptr; // kept for the life of the process
    hb_font_t* font = nullptr; // scaled to the font's units per em
    unsigned unitsPerEm = 1000;
};

// The face that has `character`, preferring serif faces when `serif`; null
// when no installed font has it.
const FallbackFace* fallbackFaceFor(char32_t character, bool serif);
// The face a character no font has is drawn with (its missing-glyph box);
// null when there is no TrueType font at all.
const FallbackFace* lastResortFace(bool serif);
// Whether the face has a glyph for `character`.
bool faceHas(const FallbackFace& face, char32_t character);

} // namespace host::detail
