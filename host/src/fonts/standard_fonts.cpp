// The 14 standard fonts: their names, the spellings that mean them, and
// their metrics from the AFM files of the URW faces made to match them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <unordered_map>

#include "fonts/afm.h"
#include "fonts/own_encoding.h"
#include "fonts/win_ansi.h"
#include "host/files.h"
#include "host/fonts.h"

namespace host {

namespace {

// Both the .afm metrics and the .t1 font files are read from this folder. A file missing there
// makes standardFontMetrics raise and makes ownEncodingCodes come back empty.
constexpr const char* AfmFolder = "/usr/share/fonts/type1/urw-base35/";

// flags holds fontflags bits for the font descriptor. Symbolic marks the two faces that keep their
// own encoding instead of WinAnsi.
struct StandardFace {
    const char* name;
    const char* urwFile;
    int32_t flags;
};

using namespace fontflags;
// The standard fonts in the usual order, each with its URW counterpart.
constexpr StandardFace Faces[] = {
    {"Courier", "NimbusMonoPS-Regular", FixedPitch | Serif | Nonsymbolic},
    {"Courier-Bold", "NimbusMonoPS-Bold", FixedPitch | Serif | Nonsymbolic},
    {"Courier-Oblique", "NimbusMonoPS-Italic", FixedPitch | Serif | Nonsymbolic | Italic},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic", FixedPitch | Serif | Nonsymbolic | Italic},
    {"Helvetica", "NimbusSans-Regular", Nonsymbolic},
    {"Helvetica-Bold", "NimbusSans-Bold", Nonsymbolic},
    {"Helvetica-Oblique", "NimbusSans-Italic", Nonsymbolic | Italic},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic", Nonsymbolic | Italic},
    {"Times-Roman", "NimbusRoman-Regular", Serif | Nonsymbolic},
    {"Times-Bold", "NimbusRoman-Bold", Serif | Nonsymbolic},
    {"Times-Italic", "NimbusRoman-Italic", Serif | Nonsymbolic | Italic},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic", Serif | Nonsymbolic | Italic},
    {"Symbol", "StandardSymbolsPS", Symbolic},
    {"ZapfDingbats", "D050000L", Symbolic},
};

// Other spellings of a family (lower case, no blanks), and of a style
// after "," or "-".
struct FamilySpelling {
    // spelling is compared with the folded text before the first "," or "-", and family names an
    // entry of FacesByStyle.
    const char* spelling;
    const char* family;
};
constexpr FamilySpelling FamilySpellings[] = {
    {"courier", "Courier"},         {"couriernew", "Courier"},     {"couriernewpsmt", "Courier"},
    {"helvetica", "Helvetica"},     {"arial", "Helvetica"},        {"arialmt", "Helvetica"},
    {"times", "Times"},             {"timesroman", "Times"},       {"timesnewroman", "Times"},
    {"timesnewromanps", "Times"},   {"timesnewromanpsmt", "Times"}, {"symbol", "Symbol"},
    {"zapfdingbats", "ZapfDingbats"},
};

// The enumerator order indexes FamilyFaces::faces, so it must match the order of that array.
enum class Style { Regular, Bold, Italic, BoldItalic };
struct StyleSpelling {
    const char* spelling;
    Style style;
};
// The empty spelling matches a name with no style part, so "Arial" alone gives Style::Regular.
constexpr StyleSpelling StyleSpellings[] = {
    {"", Style::Regular},          {"roman", Style::Regular},         {"regular", Style::Regular},
    {"bold", Style::Bold},         {"boldmt", Style::Bold},           {"italic", Style::Italic},
    {"italicmt", Style::Italic},   {"oblique", Style::Italic},        {"bolditalic", Style::BoldItalic},
    {"bolditalicmt", Style::BoldItalic}, {"boldoblique", Style::BoldItalic},
};

// The standard font of a family in a style, in the order of Style.
struct FamilyFaces {
    const char* family;
    const char* faces[4];
};
// A null entry means the family has no face in that style, so "Symbol,Bold" yields no standard
// font.
constexpr FamilyFaces FacesByStyle[] = {
    {"Courier", {"Courier", "Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"}},
    {"Helvetica", {"Helvetica", "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"}},
    {"Times", {"Times-Roman", "Times-Bold", "Times-Italic", "Times-BoldItalic"}},
    {"Symbol", {"Symbol", nullptr, nullptr, nullptr}},
    {"ZapfDingbats", {"ZapfDingbats", nullptr, nullptr, nullptr}},
};

// Drops blanks and lowers the case, so "Times New Roman" becomes "timesnewroman". The unsigned
// char cast keeps tolower defined for bytes above 127.
std::string folded(std::string_view text)
{
    std::string result;
    for (char c : text)
        if (c != ' ')
            result += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

// Matches the exact, case-sensitive face name only. Callers pass names that standardFontName
// produced or that metrics carry.
const StandardFace* faceNamed(std::string_view name)
{
    for (const StandardFace& face : Faces)
        if (name == face.name)
            return &face;
    return nullptr;
}

// edge indexes the AFM glyph box: callers pass 3 for its top and 1 for its bottom. A font without
// the glyph gives the fallback.
double glyphEdge(const AfmFont& afm, const char* glyph, int edge, double fallback)
{
    auto found = afm.glyphs.find(glyph);
    return found != afm.glyphs.end() ? found->second.box[edge] : fallback;
}

// The characters a font with its own encoding has, each with its code:
// FreeType reads the font file's glyph names as characters, the metrics
// give each name's code.
std::unordered_map<char32_t, uint8_t> ownCodes(const AfmFont& afm, const std::string& fontFile)
{
    std::unordered_map<char32_t, uint8_t> codes;
    FT_Library library = nullptr;
    // When FreeType cannot start, the early return leaves the map empty and skips the two-name
    // glyphs below as well.
    if (FT_Init_FreeType(&library) != 0)
        return codes;
    FT_Face face = nullptr;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) == 0) {
        // Without glyph names or a Unicode character map, no character can be tied to an AFM
        // entry. The map then gets only the two-name glyphs below.
        if (FT_HAS_GLYPH_NAMES(face) && FT_Select_Charmap(face, FT_ENCODING_UNICODE) == 0) {
            FT_UInt index = 0;
            // FT_Get_Next_Char sets the glyph index to 0 once the character map is exhausted,
            // which ends the walk.
            for (FT_ULong c = FT_Get_First_Char(face, &index); index != 0; c = FT_Get_Next_Char(face, c, &index)) {
                char name[64] = {};
                if (FT_Get_Glyph_Name(face, index, name, sizeof name) != 0)
                    continue;
                const auto found = afm.glyphs.find(name);
                // AFM entries with code 0, a negative code or a code past 255 are skipped. emplace
                // keeps the first code found for a character.
                if (found != afm.glyphs.end() && found->second.code > 0 && found->second.code < 256)
                    codes.emplace(static_cast<char32_t>(c), static_cast<uint8_t>(found->second.code));
            }
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    // Glyph names that stand for two characters, of which FreeType gives one.
    const struct {
        const char* glyph;
        char32_t characters[2];
    } twoNames[] = {{"Omega", {0x03A9, 0x2126}}, {"Delta", {0x0394, 0x2206}}, {"mu", {0x03BC, 0x00B5}}};
    // If the AFM gives "Omega" a code, both U+03A9 and U+2126 map to it. A character FreeType
    // already mapped keeps its code, since emplace does not overwrite.
    for (const auto& [glyph, characters] : twoNames) {
        const auto found = afm.glyphs.find(glyph);
        if (found != afm.glyphs.end() && found->second.code > 0 && found->second.code < 256)
            for (const char32_t c : characters)
                codes.emplace(c, static_cast<uint8_t>(found->second.code));
    }
    return codes;
}

FontMetrics metricsFromAfm(const AfmFont& afm, const StandardFace& face)
{
    FontMetrics metrics;
    metrics.name = face.name;
    metrics.flags = face.flags;
    // Only non-symbolic faces use WinAnsiEncoding; Symbol and ZapfDingbats take their codes from
    // the AFM.
    metrics.winAnsi = !(face.flags & Symbolic);
    metrics.bbox = afm.fontBBox;
    metrics.italicAngle = afm.italicAngle;
    // The URW files leave Ascender and Descender at 0; the AFM format
    // defines them as the top of "d" and the bottom of "p".
    metrics.ascent = afm.ascender.value_or(0) != 0 ? *afm.ascender : glyphEdge(afm, "d", 3, afm.fontBBox[3]);
    metrics.descent = afm.descender.value_or(0) != 0 ? *afm.descender : glyphEdge(afm, "p", 1, afm.fontBBox[1]);
    metrics.capHeight = afm.capHeight.value_or(0) != 0 ? *afm.capHeight : glyphEdge(afm, "H", 3, metrics.ascent);
    // Without StdVW the stem width is 0.
    metrics.stemV = afm.stdVW.value_or(0);
    metrics.glyphBoxes = true;
    if (metrics.winAnsi) {
        // Each WinAnsi code takes the AFM glyph of its glyph name. Codes without a name, or whose
        // glyph the AFM lacks, keep their default width and box.
        for (int code = 0; code < 256; ++code) {
            const WinAnsiGlyph glyph = winAnsiGlyph(static_cast<uint8_t>(code));
            if (!glyph.name)
                continue;
            auto found = afm.glyphs.find(glyph.name);
            if (found != afm.glyphs.end()) {
                metrics.widths[code] = found->second.width;
                metrics.glyphTops[code] = found->second.box[3];
                metrics.glyphBottoms[code] = found->second.box[1];
            }
        }
    } else {
        // A symbolic face uses the codes the AFM assigns; glyphs whose code falls outside 0 to 255
        // are skipped.
        for (const auto& [name, glyph] : afm.glyphs)
            if (glyph.code >= 0 && glyph.code < 256) {
                metrics.widths[glyph.code] = glyph.width;
                metrics.glyphTops[glyph.code] = glyph.box[3];
                metrics.glyphBottoms[glyph.code] = glyph.box[1];
            }
    }
    return metrics;
}

} // namespace

const std::unordered_map<char32_t, uint8_t>& ownEncodingCodes(std::string_view fontName)
{
    // The cache lasts for the whole program. std::map keeps references to its values valid as
    // later names are added, so the returned reference stays usable.
    static std::mutex mutex;
    static std::map<std::string, std::unordered_map<char32_t, uint8_t>> known;
    const std::lock_guard<std::mutex> lock(mutex);
    const std::string name(fontName);
    auto found = known.find(name);
    if (found != known.end())
        return found->second;
    std::unordered_map<char32_t, uint8_t> codes;
    const StandardFace* face = faceNamed(name);
    // Only Symbolic faces get codes. Any other name, including an unknown one, caches an empty
    // map, and so does an unreadable AFM.
    if (face && (face->flags & Symbolic)) {
        const ASPathName path(std::string(AfmFolder) + face->urwFile + ".afm");
        if (fileExists(path))
            if (const std::optional<AfmFont> afm = parseAfm(readWholeFile(path)))
                codes = ownCodes(*afm, std::string(AfmFolder) + face->urwFile + ".t1");
    }
    // Results are cached even when empty, so a missing file is not looked for again.
    return known.emplace(name, std::move(codes)).first->second;
}

const std::array<char32_t, 256>& ownEncodingCharacters(std::string_view fontName)
{
    static std::mutex mutex;
    static std::map<std::string, std::array<char32_t, 256>> known;
    // The codes are fetched before this function's own lock is taken, so the two mutexes are never
    // held together.
    const std::unordered_map<char32_t, uint8_t>& codes = ownEncodingCodes(fontName);
    const std::lock_guard<std::mutex> lock(mutex);
    const std::string name(fontName);
    if (const auto found = known.find(name); found != known.end())
        return found->second;
    // Of the characters of one code: a Greek letter before its
    // compatibility twin, any character before a private-use one, then the
    // lowest.
    auto rank = [](char32_t c) {
        const bool greek = c >= 0x0370 && c <= 0x03FF;
        const bool privateUse = c >= 0xE000 && c <= 0xF8FF;
        // Pairs compare by class first, then by code point. For the Omega code, U+03A9 with (0,
        // 0x3A9) wins over U+2126 with (1, 0x2126).
        return std::make_pair(greek ? 0 : privateUse ? 2 : 1, c);
    };
    // Codes that no character maps to stay 0.
    std::array<char32_t, 256> characters{};
    for (const auto& [c, code] : codes)
        if (characters[code] == 0 || rank(c) < rank(characters[code]))
            characters[code] = c;
    return known.emplace(name, characters).first->second;
}

const std::vector<std::string>& standardFontNames()
{
    // Built once, in the order of Faces; initialising a function-local static is thread-safe in
    // C++11 and later.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> result;
        for (const StandardFace& face : Faces)
            result.emplace_back(face.name);
        return result;
    }();
    return names;
}

std::optional<std::string> standardFontName(std::string_view spelling)
{
    // A spelling first matches a face name folded the same way, so "courier-bold" gives
    // Courier-Bold. Otherwise it is split at the first "," or "-" into a family and a style.
    const std::string key = folded(spelling);
    for (const StandardFace& face : Faces)
        if (key == folded(face.name))
            return std::string(face.name);
    // "TimesNewRomanPS-BoldMT" folds to "timesnewromanps-boldmt", which gives Times and Bold, then
    // Times-Bold. "Arial,BoldItalic" gives Helvetica-BoldOblique.
    const size_t separator = key.find_first_of(",-");
    const std::string familyPart = key.substr(0, separator);
    const std::string stylePart = separator == std::string::npos ? std::string() : key.substr(separator + 1);
    const auto family = std::find_if(std::begin(FamilySpellings), std::end(FamilySpellings),
                                     [&](const FamilySpelling& f) { return familyPart == f.spelling; });
    const auto style = std::find_if(std::begin(StyleSpellings), std::end(StyleSpellings),
                                    [&](const StyleSpelling& s) { return stylePart == s.spelling; });
    // An unknown family or style gives no font, so "arial-black" yields nothing.
    if (family == std::end(FamilySpellings) || style == std::end(StyleSpellings))
        return std::nullopt;
    for (const FamilyFaces& faces : FacesByStyle)
        if (std::string_view(faces.family) == family->family && faces.faces[static_cast<int>(style->style)])
            return std::string(faces.faces[static_cast<int>(style->style)]);
    return std::nullopt;
}

const FontMetrics& standardFontMetrics(std::string_view spelling)
{
    // The name is resolved before the lock, so a spelling with no standard font raises without
    // touching the cache.
    const std::optional<std::string> name = standardFontName(spelling);
    if (!name)
        raise(errors::FontNotFound, "no standard font is called " + std::string(spelling));
    static std::mutex mutex;
    static std::map<std::string, FontMetrics> loaded;
    const std::lock_guard<std::mutex> lock(mutex);
    auto found = loaded.find(*name);
    if (found != loaded.end())
        return found->second;
    // standardFontName only returns names listed in Faces, so faceNamed cannot return null here.
    const StandardFace& face = *faceNamed(*name);
    const ASPathName path(std::string(AfmFolder) + face.urwFile + ".afm");
    // A failure raises before anything is stored, so a later call tries the file again.
    if (!fileExists(path))
        raise(errors::FontNotFound, "the metrics of " + *name + " are missing: " + path.path());
    const std::optional<AfmFont> afm = parseAfm(readWholeFile(path));
    if (!afm)
        raise(errors::FontNotFound, "unreadable metrics for " + *name + ": " + path.path());
    // The returned reference outlives the lock, since references into a std::map survive later
    // insertions.
    return loaded.emplace(*name, metricsFromAfm(*afm, face)).first->second;
}

} // namespace host
