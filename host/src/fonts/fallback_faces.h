// The system fonts text falls back on: for a character, an installed font
// that has it (fontconfig's order for sans-serif or serif, fonts with
// TrueType outlines before those with CFF outlines), opened once for
// shaping and subsetting.
#pragma once

#include <hb.h>

#include <atomic>
#include <cstdint>
#include <memory>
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
    // Whether each glyph has an outline: 0 not known yet, 1 it has, 2 it
    // has none (an empty glyph, or one drawn only as a bitmap).
    std::unique_ptr<std::atomic<uint8_t>[]> outlined;
    // How far each glyph's outline reaches above and below the baseline,
    // once read (see glyphInk).
    std::unique_ptr<std::atomic<uint64_t>[]> inks;
    unsigned glyphCount = 0;
};

// How far a glyph's outline reaches above the baseline (`top`) and below
// it (`bottom`, negative), in font units; both 0 for a glyph without one.
struct GlyphInk {
    int top = 0;
    int bottom = 0;
};

// The face that draws `character` with an outline, preferring serif faces
// when `serif`; null when no installed font does (a font that has only a
// bitmap for it, such as a colour emoji font, cannot draw it in a PDF).
const FallbackFace* fallbackFaceFor(char32_t character, bool serif);
// The face that has a glyph of its own for `base` followed by the variation
// selector `selector` (an ideographic variant, a Mongolian form), in the
// same order; null when no installed font has the sequence.
const FallbackFace* fallbackFaceForSequence(char32_t base, char32_t selector, bool serif);
// The face a character no font has is drawn with: the first installed one
// whose missing-glyph box has an outline, else one of this program's own
// whose glyph 0 is a box (and which has no other glyph).
const FallbackFace* lastResortFace(bool serif);
// The CID that selects `glyph` in the face's font in a PDF.
unsigned cidOf(const FallbackFace& face, unsigned glyph);
// Whether the face draws `character`: it maps it to a glyph, and that glyph
// has an outline unless the character shows no ink (a blank, a joiner).
bool faceHas(const FallbackFace& face, char32_t character);
// Whether the face has a glyph with an outline for the sequence.
bool faceHasSequence(const FallbackFace& face, char32_t base, char32_t selector);
// The variation selectors: U+FE00-FE0F, U+E0100-E01EF, and the Mongolian
// free variation selectors U+180B-180D and U+180F. Each picks a form of the
// character before it and is never drawn on its own.
bool isVariationSelector(char32_t c);
// Whether `glyph` of the face has an outline.
bool glyphHasOutline(const FallbackFace& face, unsigned glyph);
// The vertical reach of `glyph` of the face, read from the font once.
GlyphInk glyphInk(const FallbackFace& face, unsigned glyph);

} // namespace host::detail
