// Metrics of a system font through FreeType, in the terms of a simple
// font with WinAnsiEncoding.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>

#include "fonts/win_ansi.h"
#include "host/fonts.h"

namespace host {

namespace {

// Owns one FreeType library and one face opened from a file, both released in the destructor.
// Copying is disabled because two copies would free the same handles.
class FreeTypeFace {
public:
    explicit FreeTypeFace(const std::string& file)
    {
        if (FT_Init_FreeType(&m_library) != 0)
            raise(errors::FontNotFound, "FreeType cannot start");
        if (FT_New_Face(m_library, file.c_str(), 0, &m_face) != 0)
            raise(errors::FontNotFound, "unreadable font file " + file);
    }
    ~FreeTypeFace()
    {
        if (m_face)
            FT_Done_Face(m_face);
        if (m_library)
            FT_Done_FreeType(m_library);
    }
    FreeTypeFace(const FreeTypeFace&) = delete;
    FreeTypeFace& operator=(const FreeTypeFace&) = delete;
    // Gives access to the face record's fields, such as units_per_EM and ascender, through face->.
    FT_Face operator->() const { return m_face; }
    FT_Face get() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// Sans-serif classes of the OS/2 family class are 8 (and 10, 12 for
// scripts and symbols); these are the serif ones.
bool isSerifClass(int familyClass)
{
    // The high byte of the OS/2 family class is the class: 0x0105 gives 1, a serif class, and
    // 0x0801 gives 8, sans serif.
    const int klass = familyClass >> 8;
    return (klass >= 1 && klass <= 5) || klass == 7;
}

} // namespace

FontMetrics systemFontMetrics(const SystemFont& font)
{
    FreeTypeFace face(font.file);
    // Character indices below are looked up by Unicode value, which needs the Unicode map to be
    // active.
    if (FT_Select_Charmap(face.get(), FT_ENCODING_UNICODE) != 0)
        raise(errors::FontNotFound, font.postScriptName + " has no Unicode character map");
    // A font without outline metrics reports 0 units per em, which would also divide by zero
    // below.
    if (face->units_per_EM == 0)
        raise(errors::FontNotFound, font.postScriptName + " has no outline metrics");
    // Font units become 1000-unit glyph space and are rounded: with 2048 units per em, an ascender
    // of 1854 gives 905.
    const double scale = 1000.0 / face->units_per_EM;
    auto scaled = [scale](double units) { return std::round(units * scale); };

    FontMetrics metrics;
    const char* postScriptName = FT_Get_Postscript_Name(face.get());
    metrics.name = postScriptName ? postScriptName : font.postScriptName;
    metrics.ascent = scaled(face->ascender);
    metrics.descent = scaled(face->descender);
    metrics.bbox = {scaled(face->bbox.xMin), scaled(face->bbox.yMin), scaled(face->bbox.xMax), scaled(face->bbox.yMax)};
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_POST));
    // sCapHeight exists only from OS/2 version 2 on; otherwise the ascent stands in.
    metrics.capHeight = (os2 && os2->version >= 2 && os2->sCapHeight > 0) ? scaled(os2->sCapHeight) : metrics.ascent;
    // The post table holds the angle as 16.16 fixed point, so -786432 gives -12 degrees.
    metrics.italicAngle = post ? post->italicAngle / 65536.0 : 0;
    // The usual estimate of the vertical stem from the weight class.
    const double weight = (os2 && os2->usWeightClass > 0) ? os2->usWeightClass : 400;
    // Weight 400 gives 50 + (400/65)² ≈ 87.9, rounded to 88, and weight 700 gives 166. A font
    // without OS/2 data, or with weight 0, is taken as 400.
    metrics.stemV = std::round(50 + (weight / 65) * (weight / 65));

    metrics.flags = fontflags::Nonsymbolic;
    if (FT_IS_FIXED_WIDTH(face.get()) || (post && post->isFixedPitch))
        metrics.flags |= fontflags::FixedPitch;
    if ((face->style_flags & FT_STYLE_FLAG_ITALIC) || metrics.italicAngle != 0)
        metrics.flags |= fontflags::Italic;
    if (os2 && isSerifClass(os2->sFamilyClass))
        metrics.flags |= fontflags::Serif;

    // Codes below 32 are controls and keep their default width, and codes with no WinAnsi glyph
    // are skipped too.
    for (int code = 32; code < 256; ++code) {
        const WinAnsiGlyph glyph = winAnsiGlyph(static_cast<uint8_t>(code));
        if (!glyph.name)
            continue;
        // A missing glyph shows as the font's .notdef, glyph 0.
        const FT_UInt index = FT_Get_Char_Index(face.get(), glyph.unicode);
        FT_Fixed advance = 0;
        // FT_LOAD_NO_SCALE gives the advance in font units, which are scaled like the other
        // metrics. If the call fails, the code's width is left as it was.
        if (FT_Get_Advance(face.get(), index, FT_LOAD_NO_SCALE, &advance) == 0)
            metrics.widths[code] = scaled(static_cast<double>(advance));
    }
    return metrics;
}

} // namespace host
