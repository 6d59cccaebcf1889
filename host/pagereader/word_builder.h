// Turns a page's glyphs into words, then puts the words in page order.
#pragma once

#include <vector>

#include "host/words.h"
#include "glyph_collector.h"

namespace host {

// A word with what ordering needs, in device space (displayed page, y down).
struct PlacedWord {
    Word word;
    double lineY = 0;      // baseline where an upright word starts; top of a rotated word's box
    double left = 0;       // leftmost point of the word's box
    double lineHeight = 0; // font size of an upright word; box height of a rotated one
    double size = 0;
    size_t contentIndex = 0; // place in the content stream
};

class WordBuilder {
public:
    // The words of the page in content-stream order.
    static std::vector<PlacedWord> build(const GlyphPage& page);

private:
    static PlacedWord makeWord(const GlyphPage& page, const std::vector<size_t>& glyphIndices, size_t contentIndex);
    static void addCharacters(const GlyphPage& page, Word& word, const Glyph& glyph);
};

// The documented order (see words.h). Drops a word drawn again on top of
// itself, as fake bold does.
std::vector<Word> orderWords(std::vector<PlacedWord> words);

} // namespace host
