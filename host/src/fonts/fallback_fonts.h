// The fallback fonts of one document: one Type 0 font (Identity-H over a
// CIDFontType2 with glyph ids as CIDs, or over a CIDFontType0 for CFF
// outlines) per system font, whose font file and ToUnicode map are made
// from the glyphs used when the document is written.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <qpdf/QPDFObjectHandle.hh>

namespace host::detail {

struct DocState;
struct FallbackFace;
struct GlyphUse;

class DocumentFallbackFont {
public:
    DocumentFallbackFont(QPDF& qpdf, const FallbackFace& face);

    // The Type 0 font dictionary (indirect).
    const QPDFObjectHandle& dictionary() const { return m_type0; }
    const FallbackFace& face() const { return m_face; }
    // Notes that `glyph` is drawn for `text` (its logical characters; empty
    // for a glyph that is part of a cluster another glyph speaks for).
    // Answers false when the glyph already stands for other characters, so
    // that the caller gives the run its text another way.
    bool use(unsigned glyph, const std::u32string& text);
    // The advance of the glyph as written in /W, in 1/1000 em.
    double widthOf(unsigned glyph) const;
    // Ascent and descent (negative) as the font descriptor gives them, in
    // 1/1000 em.
    double ascent() const { return m_ascent; }
    double descent() const { return m_descent; }
    // Takes every glyph `other` (a font of the same face in another
    // document) uses, with its characters where this font gives the glyph
    // none yet: a file written from many documents holds one font that
    // draws them all.
    void takeGlyphsOf(const DocumentFallbackFont& other);

private:
    // Hands the font file and the ToUnicode map their data anew: a copy
    // or a write that noted their length earlier must not expect it again
    // once glyphs were added.
    void provideData();
    bool record(unsigned glyph, const std::u32string& text, bool& changed);
    // Names the font after the glyphs it now keeps (its subset tag).
    void rename();

    const FallbackFace& m_face;
    QPDFObjectHandle m_type0;
    QPDFObjectHandle m_cidFont;
    QPDFObjectHandle m_descriptor;
    QPDFObjectHandle m_file;
    QPDFObjectHandle m_toUnicode;
    QPDFObjectHandle m_widths;
    std::shared_ptr<GlyphUse> m_use;
    double m_ascent = 800;
    double m_descent = -200;
};

struct FallbackFontCache {
    std::map<const FallbackFace*, std::shared_ptr<DocumentFallbackFont>> fonts;
    // Copies this document holds of other documents' fallback fonts (pages
    // inserted from them), by the copy's Type 0 dictionary.
    std::map<QPDFObjGen, std::shared_ptr<const DocumentFallbackFont>> copies;
};

// The document's font for `face`, made on first use.
DocumentFallbackFont& fallbackFontIn(DocState& state, const FallbackFace& face);
// The fallback font whose Type 0 dictionary in the document is `font` (its
// own or a copy of another document's), or null.
const DocumentFallbackFont* fallbackFontOf(DocState& state, QPDFObjGen font);
// Notes that `copy` in `target` is a copy of `original` in `source`, when
// that is one of the source's fallback fonts.
void noteFallbackFontCopy(DocState& source, QPDFObjGen original, DocState& target, QPDFObjGen copy);

// Appends `c` as UTF-16BE hex digits (a surrogate pair above U+FFFF).
void appendUtf16Hex(std::string& out, char32_t c);
// A ToUnicode CMap that gives each code of `codeBytes` bytes (1 or 2) its
// characters.
std::string toUnicodeCMap(const std::vector<std::pair<unsigned, std::u32string>>& entries, int codeBytes);
// A number for content operators: at most three decimals, no trailing zeros.
std::string contentNumber(double value);

} // namespace host::detail
