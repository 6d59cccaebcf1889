// The boxes of the glyphs an embedded font program draws for each code,
// read with FreeType (Type 1, TrueType, bare CFF and OpenType alike).
#include "fonts/embedded_glyph_boxes.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "fonts/win_ansi.h"

namespace host::detail {

namespace {

enum class ProgramKind { Type1, TrueType, Cff };

// What a program gives: each code's box, in 1/1000 em, where its glyph
// could be found and read.
struct ProgramBoxes {
    bool readable = false;
    std::array<bool, 256> known{};
    std::array<double, 256> tops{};
    std::array<double, 256> bottoms{};
};

// The glyph names the font's /Encoding gives its codes: those of
// /Differences, and the base encoding's for the others.
struct CodeNames {
    enum class Base { BuiltIn, WinAnsi, Other };
    Base base = Base::BuiltIn;
    std::array<std::string, 256> differences;
};

CodeNames codeNamesOf(QPDFObjectHandle font)
{
    CodeNames names;
    QPDFObjectHandle encoding = font.getKey("/Encoding");
    QPDFObjectHandle base = encoding;
    if (encoding.isDictionary()) {
        base = encoding.getKey("/BaseEncoding");
        QPDFObjectHandle differences = encoding.getKey("/Differences");
        if (differences.isArray()) {
            long long code = -1;
            for (QPDFObjectHandle item : differences.aitems()) {
                if (item.isInteger()) {
                    code = item.getIntValue();
                } else if (item.isName()) {
                    if (code >= 0 && code < 256)
                        names.differences[static_cast<size_t>(code)] = item.getName().substr(1);
                    if (code >= 0)
                        ++code;
                }
            }
        }
    }
    if (base.isName())
        names.base = base.getName() == "/WinAnsiEncoding" ? CodeNames::Base::WinAnsi : CodeNames::Base::Other;
    return names;
}

// The glyph name of `code`; empty where the font's own encoding decides.
// Nothing where the base encoding is one the host does not list: the
// standard and Mac encodings name the codes below 127 as WinAnsi does but
// for two quotes, all of whose glyphs stay within the font's ascent.
std::optional<std::string> glyphNameOf(const CodeNames& names, unsigned code)
{
    if (!names.differences[code].empty())
        return names.differences[code];
    if (names.base == CodeNames::Base::BuiltIn)
        return std::string();
    if (names.base == CodeNames::Base::Other && code >= 127)
        return std::nullopt;
    const char* name = winAnsiGlyph(static_cast<uint8_t>(code)).name;
    return std::string(name ? name : "");
}

// The character a glyph name stands for: a WinAnsi name's, or that of a
// "uniXXXX" or "uXXXX" name; 0 for others.
char32_t characterOfName(const std::string& name)
{
    for (unsigned code = 0; code < 256; ++code) {
        const WinAnsiGlyph glyph = winAnsiGlyph(static_cast<uint8_t>(code));
        if (glyph.name && name == glyph.name)
            return glyph.unicode;
    }
    const size_t digits = name.rfind("uni", 0) == 0 ? 3 : name.rfind('u', 0) == 0 ? 1 : 0;
    if (digits == 0 || name.size() < digits + 4 || name.size() > digits + 6)
        return 0;
    char32_t value = 0;
    for (size_t at = digits; at < name.size(); ++at) {
        const char c = name[at];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0)
            return 0;
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
}

bool selectCmap(FT_Face face, FT_UShort platform, FT_UShort encoding)
{
    for (int index = 0; index < face->num_charmaps; ++index) {
        FT_CharMap map = face->charmaps[index];
        if (map->platform_id == platform && map->encoding_id == encoding)
            return FT_Set_Charmap(face, map) == 0;
    }
    return false;
}

// The glyph a reader draws for `code` of a TrueType font: by the
// character its name stands for in the (3,1) cmap, by the name in the
// font's own list of names, or by the code in a (3,0) or (1,0) cmap.
FT_UInt trueTypeGlyph(FT_Face face, const std::string& name, unsigned code)
{
    const char32_t character = name.empty() ? 0 : characterOfName(name);
    if (character != 0 && selectCmap(face, 3, 1))
        if (const FT_UInt glyph = FT_Get_Char_Index(face, character))
            return glyph;
    if (!name.empty() && FT_HAS_GLYPH_NAMES(face))
        if (const FT_UInt glyph = FT_Get_Name_Index(face, name.c_str()))
            return glyph;
    if (selectCmap(face, 3, 0))
        for (const FT_ULong high : {0xF000u, 0xF100u, 0xF200u, 0u})
            if (const FT_UInt glyph = FT_Get_Char_Index(face, high + code))
                return glyph;
    if (selectCmap(face, 1, 0))
        return FT_Get_Char_Index(face, code);
    return 0;
}

// The glyph of `code` in a Type 1 or CFF program: by its name, or by the
// program's own encoding where the font gives none.
FT_UInt namedGlyph(FT_Face face, const std::string& name, unsigned code)
{
    if (!name.empty())
        return FT_Get_Name_Index(face, name.c_str());
    for (int index = 0; index < face->num_charmaps; ++index) {
        FT_CharMap map = face->charmaps[index];
        if (map->encoding == FT_ENCODING_ADOBE_CUSTOM || map->encoding == FT_ENCODING_ADOBE_STANDARD ||
            map->encoding == FT_ENCODING_ADOBE_EXPERT || map->encoding == FT_ENCODING_ADOBE_LATIN_1) {
            if (FT_Set_Charmap(face, map) == 0)
                return FT_Get_Char_Index(face, code);
        }
    }
    const char* winAnsi = winAnsiGlyph(static_cast<uint8_t>(code)).name;
    return winAnsi ? FT_Get_Name_Index(face, winAnsi) : 0;
}

ProgramBoxes readBoxes(const std::string& program, ProgramKind kind, const CodeNames& names)
{
    ProgramBoxes boxes;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return boxes;
    FT_Face face = nullptr;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()),
                           static_cast<FT_Long>(program.size()), 0, &face) == 0) {
        boxes.readable = face->units_per_EM > 0 && FT_IS_SCALABLE(face);
        const double scale = boxes.readable ? 1000.0 / face->units_per_EM : 0;
        for (unsigned code = 0; boxes.readable && code < 256; ++code) {
            const std::optional<std::string> name = glyphNameOf(names, code);
            if (!name)
                continue;
            const FT_UInt glyph =
                kind == ProgramKind::TrueType ? trueTypeGlyph(face, *name, code) : namedGlyph(face, *name, code);
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
                face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
                continue;
            boxes.known[code] = true;
            if (face->glyph->outline.n_points == 0)
                continue;
            FT_BBox box{};
            if (FT_Outline_Get_BBox(&face->glyph->outline, &box) != 0) {
                boxes.known[code] = false;
                continue;
            }
            boxes.tops[code] = static_cast<double>(box.yMax) * scale;
            boxes.bottoms[code] = static_cast<double>(box.yMin) * scale;
        }
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return boxes;
}

// The embedded program of the font and what kind it is; null when none.
QPDFObjectHandle programOf(QPDFObjectHandle descriptor, ProgramKind& kind)
{
    if (!descriptor.isDictionary())
        return QPDFObjectHandle::newNull();
    const std::pair<const char*, ProgramKind> keys[] = {
        {"/FontFile", ProgramKind::Type1}, {"/FontFile2", ProgramKind::TrueType}, {"/FontFile3", ProgramKind::Cff}};
    for (const auto& [key, found] : keys) {
        QPDFObjectHandle program = descriptor.getKey(key);
        if (program.isStream()) {
            kind = found;
            return program;
        }
    }
    return QPDFObjectHandle::newNull();
}

// Programs read, by a digest of their bytes and of the encoding they are
// read through, whatever document carries them; and by the stream that
// carries them in a document, so that a form filled record after record
// finds its fonts' again without reading their bytes.
class ReadPrograms {
public:
    std::shared_ptr<const ProgramBoxes> find(const std::string& key)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto found = m_kept.find(key);
        return found == m_kept.end() ? nullptr : found->second;
    }
    void keep(const std::string& key, std::shared_ptr<const ProgramBoxes> boxes)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_kept.size() >= MostKept)
            m_kept.clear();
        m_kept[key] = std::move(boxes);
    }

private:
    static constexpr size_t MostKept = 256;
    std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const ProgramBoxes>> m_kept;
};

ReadPrograms& readPrograms()
{
    static ReadPrograms programs;
    return programs;
}

std::shared_ptr<const ProgramBoxes> boxesOf(QPDFObjectHandle font, QPDFObjectHandle program, ProgramKind kind)
{
    // Where the program is, and what it is read through.
    std::string reading;
    std::string stream;
    try {
        reading = std::to_string(static_cast<int>(kind)) + " " + program.getDict().unparseResolved() + " " +
                  font.getKey("/Encoding").unparseResolved();
        if (QPDF* owner = program.getOwningQPDF())
            stream = "in " + std::to_string(owner->getUniqueId()) + " " + program.getObjGen().unparse(' ') + " " +
                     reading;
    } catch (const std::exception&) {
        return std::make_shared<ProgramBoxes>();
    }
    if (!stream.empty())
        if (std::shared_ptr<const ProgramBoxes> kept = readPrograms().find(stream))
            return kept;
    std::string bytesKey;
    try {
        const std::shared_ptr<Buffer> raw = program.getRawStreamData();
        const std::string_view bytes(reinterpret_cast<const char*>(raw->getBuffer()), raw->getSize());
        bytesKey = "bytes " + std::to_string(bytes.size()) + " " +
                   std::to_string(std::hash<std::string_view>()(bytes)) + " " + reading;
    } catch (const std::exception&) {
        return std::make_shared<ProgramBoxes>();
    }
    std::shared_ptr<const ProgramBoxes> boxes = readPrograms().find(bytesKey);
    if (!boxes) {
        auto read = std::make_shared<ProgramBoxes>();
        try {
            const std::shared_ptr<Buffer> data = program.getStreamData(qpdf_dl_all);
            const std::string bytes(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
            *read = readBoxes(bytes, kind, codeNamesOf(font));
        } catch (const std::exception&) {
            // Data that cannot be decoded is a program that cannot be read.
        }
        readPrograms().keep(bytesKey, read);
        boxes = read;
    }
    if (!stream.empty())
        readPrograms().keep(stream, boxes);
    return boxes;
}

// Four numbers of an array; nothing where it is not one.
std::optional<std::array<double, 4>> boxOf(QPDFObjectHandle array)
{
    if (!array.isArray() || array.getArrayNItems() != 4)
        return std::nullopt;
    std::array<double, 4> box{};
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle item = array.getArrayItem(i);
        if (!item.isNumber())
            return std::nullopt;
        box[static_cast<size_t>(i)] = item.getNumericValue();
    }
    return box;
}

// The glyph box a Type 3 glyph procedure sets with the d1 operator that
// opens it; nothing where it opens with d0 or cannot be read.
std::optional<std::array<double, 4>> procedureBox(QPDFObjectHandle procedure)
{
    std::string opening;
    try {
        const std::shared_ptr<Buffer> data = procedure.getStreamData(qpdf_dl_all);
        opening.assign(reinterpret_cast<const char*>(data->getBuffer()), std::min<size_t>(data->getSize(), 512));
    } catch (const std::exception&) {
        return std::nullopt;
    }
    std::vector<double> numbers;
    for (size_t at = 0; at < opening.size();) {
        const size_t begin = opening.find_first_not_of(" \t\r\n\f", at);
        if (begin == std::string::npos)
            break;
        const size_t end = std::min(opening.find_first_of(" \t\r\n\f[]()<>/%", begin + 1), opening.size());
        const std::string token = opening.substr(begin, end - begin);
        if (token == "d1")
            return numbers.size() == 6 ? std::optional<std::array<double, 4>>({numbers[2], numbers[3], numbers[4], numbers[5]})
                                       : std::nullopt;
        char* stop = nullptr;
        const double value = std::strtod(token.c_str(), &stop);
        if (token.empty() || stop != token.c_str() + token.size())
            return std::nullopt;
        numbers.push_back(value);
        at = end;
    }
    return std::nullopt;
}

// The boxes of a Type 3 font's glyphs, in 1/1000 em: each procedure's own
// glyph box where it sets one, the font's /FontBBox where it does not,
// through the font's /FontMatrix; a code without a procedure draws
// nothing.
ProgramBoxes type3Boxes(QPDFObjectHandle font)
{
    ProgramBoxes boxes;
    std::array<double, 6> matrix{0.001, 0, 0, 0.001, 0, 0};
    QPDFObjectHandle fontMatrix = font.getKey("/FontMatrix");
    if (fontMatrix.isArray() && fontMatrix.getArrayNItems() == 6)
        for (int i = 0; i < 6; ++i)
            if (fontMatrix.getArrayItem(i).isNumber())
                matrix[static_cast<size_t>(i)] = fontMatrix.getArrayItem(i).getNumericValue();
    // How far a box in glyph space reaches up and down in text space.
    auto reach = [&](const std::array<double, 4>& box) {
        double top = -1e300, bottom = 1e300;
        for (const double x : {box[0], box[2]})
            for (const double y : {box[1], box[3]}) {
                const double up = (matrix[1] * x + matrix[3] * y + matrix[5]) * 1000;
                top = std::max(top, up);
                bottom = std::min(bottom, up);
            }
        return std::make_pair(top, bottom);
    };
    const std::optional<std::array<double, 4>> fontBox = boxOf(font.getKey("/FontBBox"));
    const CodeNames names = codeNamesOf(font);
    QPDFObjectHandle procedures = font.getKey("/CharProcs");
    boxes.readable = true;
    for (unsigned code = 0; code < 256; ++code) {
        const std::optional<std::string> name = glyphNameOf(names, code);
        QPDFObjectHandle procedure =
            name && !name->empty() && procedures.isDictionary() ? procedures.getKey("/" + *name) : QPDFObjectHandle();
        if (!procedure.isStream()) {
            boxes.known[code] = true; // nothing drawn
            continue;
        }
        const std::optional<std::array<double, 4>> box = procedureBox(procedure);
        if (!box && !fontBox)
            continue;
        boxes.known[code] = true;
        std::tie(boxes.tops[code], boxes.bottoms[code]) = reach(box ? *box : *fontBox);
    }
    return boxes;
}

} // namespace

void takeEmbeddedGlyphBoxes(QPDFObjectHandle font, FontMetrics& metrics)
{
    ProgramKind kind = ProgramKind::Type1;
    QPDFObjectHandle program = programOf(font.getKey("/FontDescriptor"), kind);
    std::shared_ptr<const ProgramBoxes> boxes;
    if (program.isNull()) {
        QPDFObjectHandle subtype = font.getKey("/Subtype");
        if (subtype.isName() && subtype.getName() == "/Type3") {
            boxes = std::make_shared<ProgramBoxes>(type3Boxes(font));
        } else {
            // Not embedded: a reader draws another font's glyphs in its
            // place, within the box the descriptor gives.
            if (!metrics.glyphBoxes && metrics.bbox[3] > metrics.bbox[1]) {
                metrics.glyphTops.fill(metrics.bbox[3]);
                metrics.glyphBottoms.fill(metrics.bbox[1]);
                metrics.glyphBoxes = true;
            }
            return;
        }
    } else {
        boxes = boxesOf(font, program, kind);
    }
    const bool fontBox = metrics.bbox[3] > metrics.bbox[1];
    for (size_t code = 0; code < 256; ++code) {
        if (boxes->known[code]) {
            metrics.glyphTops[code] = boxes->tops[code];
            metrics.glyphBottoms[code] = boxes->bottoms[code];
        } else if (!metrics.glyphBoxes) {
            // A glyph that could not be read reaches as far as any of the
            // font's may; without a font box, as far as its ascent and
            // descent.
            metrics.glyphTops[code] = fontBox ? metrics.bbox[3] : metrics.ascent;
            metrics.glyphBottoms[code] = fontBox ? metrics.bbox[1] : metrics.descent;
        }
    }
    metrics.glyphBoxes = metrics.glyphBoxes || boxes->readable || fontBox;
}

} // namespace host::detail
