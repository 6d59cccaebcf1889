// Drawing text of any script into page content.
//
// A writer chooses a simple font (a standard font or a system font, both
// with WinAnsiEncoding) and hands over UTF-8 text. The chosen font draws
// every character it encodes; every other run of characters is drawn with
// a system font that has them, found through fontconfig, shaped with
// HarfBuzz and set in visual order (right-to-left runs reversed, as the
// bidirectional algorithm places them). Such a font goes into the document
// once, as a Type 0 font (Identity-H; CIDFontType2 for TrueType outlines,
// CIDFontType0 for CFF ones, used only where no TrueType font has the
// characters) with a ToUnicode map;
// its file is cut down to the glyphs the document uses when the document
// is written, so that any number of texts share one subset per system font.
//
// Widths are those of the fonts actually used. A combining mark is never
// lost: where the font of its letter lacks it, the letter is drawn composed
// with it where a font has the composed letter (the chosen font where it
// does; marked with the characters given), else the mark comes from a font
// that has it (the letter too where that font has it; otherwise the mark
// is set on the letter, and the two read back as one). A character no
// installed font has is drawn as the fallback font's missing-glyph box and
// listed in the shaped text's `missing`, so that writers can name it; but
// one that shows nothing of its own (a joiner, a direction mark, a
// variation selector: Unicode's default-ignorable characters) chooses no
// font: it goes with the character before it (after it, first on the
// line), in that character's font and direction (a Hangul filler between
// two Hebrew letters keeps their word whole), is drawn as nothing (never
// as a font's missing-glyph box, nor with an advance) and reads back with
// it, whatever fonts are installed; a line made mostly of such characters
// costs what its letters cost. A soft hyphen is drawn as a hyphen
// only where it ends the line (a writer broke the line at it).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/cos.h"
#include "host/fonts.h"
#include "host/text_breaks.h"

namespace host {

// One stretch of a shaped line set in one font.
struct TextPiece {
    // The fallback font's dictionary in the document; the null object for
    // the chosen font.
    CosObj font;
    // What shows the piece at the current point inside BT ... ET, once its
    // font is set: a "Tj" or "TJ" (and "Ts" and "Tc") sequence, in glyph
    // space units of 1/1000 em for any adjustment.
    std::string operators;
    // The codes alone (one byte each in the chosen font, two-byte glyph ids
    // in a fallback font), for writers that place pieces as text objects of
    // their own; they lose the shaper's fine positioning within the piece.
    std::string bytes;
    // The advance of the piece at size 1.
    double width = 0;
    // Where the piece's glyphs are drawn from the current point, along the
    // line and up, at size 1: a mark that a font other than its letter's
    // draws is set back over the letter (and raised or lowered clear of
    // it) and advances nothing. `operators` move there themselves; writers
    // that place `bytes` move there.
    double xOffset = 0;
    double rise = 0;
    // The characters of the piece in logical order, as a reader should get
    // them back; written as the piece's ActualText when its glyphs alone
    // would not give them.
    std::string text;
    // Whether the piece's glyphs alone would not give `text` back (a
    // cluster of several glyphs, a glyph that stands for other characters
    // elsewhere, the missing-glyph box), for writers that place `bytes`.
    bool needsActualText = false;
    // Whether `operators` mark, cluster by cluster, the text of what needs
    // it themselves, so that nothing is to be added around them.
    bool operatorsMarked = false;
    // Where this piece begins pieces that read back as one (a letter and
    // the marks set on it from other fonts), how many they are: `text`
    // gives the characters of them all, and the others' `text` is empty.
    size_t joined = 0;
};

struct ShapedText {
    // Left to right, as drawn.
    std::vector<TextPiece> pieces;
    // The advance of the whole line at size 1.
    double width = 0;
    // The highest ascent and the lowest descent (negative) of the fonts
    // that draw the line, in ems, as their font descriptors give them (the
    // chosen font's too, where it draws a piece): how far the line reaches
    // above and below its baseline, for writers that set lines apart.
    double ascent = 0;
    double descent = 0;
    // How far the glyphs of the fallback fonts reach above and below the
    // baseline (negative), in ems, as drawn: the boxes of their outlines,
    // raised or lowered as the shaper places them. Marks stacked on a
    // letter, or set below it, may reach past the fonts' ascent and
    // descent. The chosen font's glyphs count only where their boxes
    // (where its metrics give them) reach past its ascent or descent, as
    // the ring of Å and the cedilla of ç do; otherwise its ascent and
    // descent stand for them.
    double inkTop = 0;
    double inkBottom = 0;
    // How far all the glyphs drawn reach above and below the baseline
    // (negative), in ems, as far as known: the fallback fonts' outlines as
    // placed, the chosen font's glyph boxes where its metrics give them and
    // its ascent and descent where they do not. For a writer that fits a
    // line into a box of its own by what the line draws.
    double glyphTop = 0;
    double glyphBottom = 0;
    // Characters no installed font has, once each, in the order met.
    std::u32string missing;
    bool usesFallback() const;
};

// Whether a line's text may end where its writer broke a longer text.
enum class TextEnd { MayBeBroken, NeverBroken };

// Shapes lines for one chosen font in one document. Cheap to copy; shaping
// the same line again answers the earlier result.
class TextDrawer {
public:
    TextDrawer() = default;
    // `chosen` describes the chosen font (its widths decide what it draws;
    // a font that keeps its own encoding draws every character itself, as
    // WinAnsi bytes). Fallback fonts go into `doc`; `serif` prefers serif
    // fallbacks.
    TextDrawer(const CosDoc& doc, const FontMetrics& chosen, bool serif = false);

    bool isNull() const { return !m_state; }
    // One line of UTF-8 text (line breaks are the caller's), set in the
    // direction of the paragraph it belongs to: a writer that wraps a
    // paragraph finds it once (host/text_breaks.h) and passes it with each
    // line; `Auto` takes the line as a paragraph of its own.
    // `end` says whether the writer may have broken its text after the
    // line: a soft hyphen that ends a line so broken is drawn as a hyphen;
    // one that ends a text never broken (a one-line field, a comb cell) is
    // drawn as nothing, as it is within a line.
    ShapedText shape(std::string_view utf8, TextDirection paragraph = TextDirection::Auto,
                     TextEnd end = TextEnd::MayBeBroken) const;
    // The advance of the line at `size`, in points.
    double width(std::string_view utf8, double size, TextDirection paragraph = TextDirection::Auto) const;
    // Whether the chosen font alone draws the line.
    bool chosenDraws(std::string_view utf8) const;

    // The operators that draw `line` at the current text position, inside
    // BT ... ET, with the chosen font set at `size` under `chosenResource`
    // ("/F1" or "F1"). Fallback fonts are entered in the Font resource
    // dictionary `fontResources` (reusing an entry that already names the
    // font) and selected by name; the chosen font is selected again after.
    std::string showOperators(const ShapedText& line, std::string_view chosenResource, double size,
                              const CosObj& fontResources) const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// The characters of `utf8` that neither WinAnsi (the standard fonts) nor any
// installed system font can draw, once each in the order met: a mark no
// font has is not one where a font has its letter composed with it.
std::u32string charactersWithoutFont(std::string_view utf8);

// The characters as "U+0915 'क'" descriptions separated by commas, for
// messages that name what no installed font has: the first 20, then
// " and N more".
std::string describeCharacters(const std::u32string& characters);

// The properties of a /Span marked-content sequence that gives `utf8` as the
// text of what it encloses ("<< /ActualText <FEFF...> >>"), for pieces whose
// glyphs alone would not give their text back.
std::string actualTextProperties(std::string_view utf8);

// The resource name under which the Font dictionary `fontResources` holds
// `font`, entering it under `prefix` and the first free number when it is
// not there yet.
std::string fontResourceNameFor(const CosObj& fontResources, const CosObj& font, std::string_view prefix);

} // namespace host
