// Fonts: the 14 standard fonts, system fonts, text measurement, font
// dictionaries for documents, and the fonts a document uses.
//
// Measurements are in 1/1000 em (glyph space) unless said otherwise. A run
// of text is measured at the origin on its baseline: its box is
// [0, descent × size, sum of advance widths × size, ascent × size]
// (left, bottom, right, top, in points), from the font's own metrics, not
// from the glyphs the run happens to hold. Text is given as the bytes that
// go into the content stream, in the font's encoding.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/core.h"
#include "host/cos.h"
#include "host/fixed.h"

namespace host {

class PDDoc;

// Font descriptor flags (the /Flags of a font descriptor).
namespace fontflags {
constexpr int32_t FixedPitch = 1 << 0;
constexpr int32_t Serif = 1 << 1;
constexpr int32_t Symbolic = 1 << 2;
constexpr int32_t Nonsymbolic = 1 << 5;
constexpr int32_t Italic = 1 << 6;
} // namespace fontflags

// What a simple font needs to lay out text and to describe itself.
struct FontMetrics {
    std::string name; // PostScript name
    double ascent = 0;
    double descent = 0; // negative below the baseline
    double capHeight = 0;
    double italicAngle = 0; // degrees
    double stemV = 0;
    std::array<double, 4> bbox{}; // left, bottom, right, top
    int32_t flags = 0;
    // Codes are WinAnsiEncoding; false for a font that keeps its own
    // encoding (Symbol, ZapfDingbats).
    bool winAnsi = true;
    // Advance width of every code, 0 for codes the font has no glyph for.
    std::array<double, 256> widths{};
    // How far the glyph of every code reaches above the baseline and below
    // it (negative), where the metrics give each glyph's box (the standard
    // fonts', an embedded program's); both 0 for a code without one or
    // whose glyph is empty. Accents on capitals and cedillas reach past the
    // ascent and descent.
    std::array<double, 256> glyphTops{};
    std::array<double, 256> glyphBottoms{};
    // Whether glyphTops and glyphBottoms hold the glyphs' boxes; where not,
    // the ascent and descent stand for every glyph.
    bool glyphBoxes = false;
};

// The box of `bytes` set in `font` at `size` points, in fixed points.
ASFixedRect textRunBox(const FontMetrics& font, std::string_view bytes, double size);

// ---- The 14 standard fonts -------------------------------------------------------

// Their names, in the usual order (Courier, Courier-Bold, ...).
const std::vector<std::string>& standardFontNames();
// The standard font a spelling names: a standard name in any letter case,
// or a spelling pickers and documents use for one ("Times", "Arial",
// "TimesNewRoman,Bold", "CourierNew,Italic", ...). Nothing for other names.
std::optional<std::string> standardFontName(std::string_view spelling);
// Metrics read from the AFM file of the metric-compatible URW face.
// Raises FontNotFound for a name that is no standard font, or when the
// metrics cannot be read.
const FontMetrics& standardFontMetrics(std::string_view spelling);

// ---- System fonts ----------------------------------------------------------------

// The attribute record of a system font, as the dialogs read it: the name
// comes first.
struct SysFontAttributes {
    ASAtom name = NullAtom; // PostScript name
    ASAtom type = NullAtom; // "TrueType" or "OpenType" (CFF outlines in an OpenType file)
};

struct SystemFont {
    enum class Outlines { TrueType, CFF };
    SysFontAttributes attributes;
    std::string postScriptName;
    std::string fullName;
    std::string family;
    std::string style;
    std::string file;
    Outlines outlines = Outlines::TrueType;
};

// Every system font that can be embedded and written with WinAnsiEncoding
// (single TrueType or OpenType files with Latin letters), sorted by name
// and then file; a name found in two files comes twice. Asks fontconfig
// afresh on every call. Stops when `visit` answers false.
void enumerateSystemFonts(const std::function<bool(const SystemFont&)>& visit);
// The system font with this PostScript name, else with this full name
// (letter case aside); nothing when neither is installed.
std::optional<SystemFont> findSystemFont(std::string_view name);
// Metrics through FreeType: hhea ascent and descent, OS/2 cap height and
// weight, and the advance of the glyph each WinAnsi code maps to. Raises
// FontNotFound when the file cannot be read.
FontMetrics systemFontMetrics(const SystemFont& font);

// ---- Font dictionaries -----------------------------------------------------------

// A new standard Type 1 font dictionary (indirect) in `doc`:
// WinAnsiEncoding except for Symbol and ZapfDingbats, never embedded, its
// /BaseFont the standard name the spelling stands for. Raises FontNotFound
// for a name that is no standard font.
CosObj makeStandardFontDictionary(const CosDoc& doc, std::string_view spelling);
// A new simple font dictionary (indirect) in `doc` for a system font, with
// WinAnsiEncoding, /Widths for codes 32 to 255 and a font descriptor;
// embedded, the whole font file goes in as /FontFile2 (TrueType) or as
// /FontFile3 of subtype /OpenType (CFF outlines, font subtype /Type1).
CosObj makeSystemFontDictionary(const CosDoc& doc, const SystemFont& font, bool embed);
// The metrics of a simple font dictionary: a standard font's from its AFM
// file, overridden by what the dictionary itself gives (/Widths, the font
// descriptor's values). Raises FontNotFound for a composite font, or for a
// font that is neither standard nor carries /Widths.
FontMetrics fontMetricsOf(const CosObj& fontDictionary);

// ---- The fonts of a document --------------------------------------------------------

struct DocumentFont {
    // The /BaseFont as written, subset tag included: the same text the word
    // finder gives as a character's font name. Empty when the font has none.
    std::string name;
    std::string type; // "Type 1", "Type 1C", "TrueType", "Type 3", "CID TrueType", ...
    bool embedded = false;
    bool subset = false;
    bool hasToUnicode = false;
    int32_t flags = 0; // the font descriptor's /Flags; 0 when there is none
    int objectNumber = 0; // the font dictionary's object (0 for a direct one)
    int generation = 0;
};

// Every font the pages firstPage..lastPage (0-based, inclusive) use, in
// their resources, form XObjects and annotation appearances: each font
// dictionary once, where it first comes, page by page and within a page in
// the order of its resources. Raises PDPageRange for a range outside the
// document.
std::vector<DocumentFont> documentFonts(const PDDoc& doc, int firstPage, int lastPage);
// The same over the bytes of a PDF; raises PDDocOpen or PDDocPassword for
// bytes it cannot read.
std::vector<DocumentFont> documentFonts(const std::string& pdfBytes, int firstPage, int lastPage);

} // namespace host
