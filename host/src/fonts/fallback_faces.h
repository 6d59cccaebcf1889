// The system fonts text falls back on: for a character, an installed font
// that has it (fontconfig's order for sans-serif or serif, fonts with
// TrueType outlines before those with CFF outlines), opened once for
// shaping and subsetting.
#pragma once

#include <hb.h>

#include <cstdint>
#include <string>
#include <vector>

namespace host::detail {

struct FallbackFace {
    std::string file;
    int index = 0; // the face in a collection
    std::string postScriptName;
    hb_face_t* face = nullptr; // kept for the life of the process
    hb_font_t* font = nullptr; // scaled to the font's units per em
    unsigned unitsPerEm = 1000;
    bool cff = false; // CFF outlines (an OpenType font file), not TrueType
    bool cidKeyed = false; // a CFF font whose glyphs are selected by CID
    // The CID of each glyph of a CID-keyed CFF font whose CIDs are not its
    // glyph ids; empty when they are.
    std::vector<uint16_t> cids;
};

// The face that has `character`, preferring serif faces when `serif`; null
// when no installed font has it.
const FallbackFace* fallbackFaceFor(char32_t character, bool serif);
// The face a character no font has is drawn with (its missing-glyph box);
// null when there is no usable font at all.
const FallbackFace* lastResortFace(bool serif);
// The CID that selects `glyph` in the face's font in a PDF.
unsigned cidOf(const FallbackFace& face, unsigned glyph);
// Whether the face has a glyph for `character`.
bool faceHas(const FallbackFace& face, char32_t character);

} // namespace host::detail
