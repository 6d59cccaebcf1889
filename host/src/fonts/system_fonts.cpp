// System fonts through fontconfig: which fonts there are and where.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "host/fonts.h"

namespace host {

namespace {

// These deleters let unique_ptr release fontconfig patterns, object sets and font sets through
// their own destroy calls.
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// Takes the first value of a string property. A font without it gives the empty string, which
// listFonts treats as unusable for the PostScript name and the file.
std::string stringProperty(FcPattern* pattern, const char* object)
{
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return std::string();
    return reinterpret_cast<const char*>(value);
}

// What the file's first bytes say its outlines are; nothing for files we
// cannot embed whole (collections, web fonts, Type 1, bitmaps).
std::optional<SystemFont::Outlines> embeddableOutlines(const std::string& file)
{
    // A file that cannot be opened or is shorter than four bytes gives nothing.
    std::ifstream in(file, std::ios::binary);
    char tag[4] = {};
    if (!in.read(tag, 4))
        return std::nullopt;
    const std::string_view magic(tag, 4);
    // The first four bytes are the sfnt version tag: TrueType outlines carry 0x00010000 or "true",
    // and CFF OpenType carries "OTTO". Collections and other formats fall through.
    if (magic == std::string_view("\0\1\0\0", 4) || magic == "true")
        return SystemFont::Outlines::TrueType;
    if (magic == "OTTO")
        return SystemFont::Outlines::CFF;
    return std::nullopt;
}

// WinAnsiEncoding can only reach fonts that have Latin letters and digits.
bool coversLatin(FcPattern* pattern)
{
    // A font whose character set cannot be read is taken to lack Latin.
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(pattern, FC_CHARSET, 0, &characters) != FcResultMatch || !characters)
        return false;
    // The font needs all three of 'A', 'z' and '0'; a font missing any one is left out of every
    // listing.
    return FcCharSetHasChar(characters, 'A') && FcCharSetHasChar(characters, 'z') && FcCharSetHasChar(characters, '0');
}

std::vector<SystemFont> listFonts(FcPattern* pattern)
{
    // Only these properties are fetched for each match: FC_CHARSET is needed by coversLatin and
    // FC_INDEX by the check below.
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(FcObjectSetBuild(
        FC_POSTSCRIPT_NAME, FC_FULLNAME, FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_CHARSET, nullptr));
    // A null config makes fontconfig use its current configuration, and a null result gives an
    // empty list.
    std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern, objects.get()));
    std::vector<SystemFont> fonts;
    if (!set)
        return fonts;
    for (int i = 0; i < set->nfont; ++i) {
        FcPattern* found = set->fonts[i];
        int index = 0;
        // Only the first face of a file is kept, and a font whose index is not reported is skipped
        // as well.
        if (FcPatternGetInteger(found, FC_INDEX, 0, &index) != FcResultMatch || index != 0 || !coversLatin(found))
            continue;
        SystemFont font;
        font.postScriptName = stringProperty(found, FC_POSTSCRIPT_NAME);
        font.file = stringProperty(found, FC_FILE);
        if (font.postScriptName.empty() || font.file.empty())
            continue;
        // The file's own bytes decide whether the font is listed and whether it counts as TrueType
        // or CFF.
        const std::optional<SystemFont::Outlines> outlines = embeddableOutlines(font.file);
        if (!outlines)
            continue;
        font.outlines = *outlines;
        font.fullName = stringProperty(found, FC_FULLNAME);
        font.family = stringProperty(found, FC_FAMILY);
        font.style = stringProperty(found, FC_STYLE);
        font.attributes.name = atomFromString(font.postScriptName);
        // CFF outlines are typed as OpenType, and all others as TrueType.
        font.attributes.type = atomFromString(font.outlines == SystemFont::Outlines::CFF ? "OpenType" : "TrueType");
        fonts.push_back(std::move(font));
    }
    // Fonts are sorted by PostScript name, then by file. A name found in several files is
    // therefore listed in one fixed order, and findSystemFont picks the same first one each time.
    std::sort(fonts.begin(), fonts.end(), [](const SystemFont& a, const SystemFont& b) {
        return a.postScriptName != b.postScriptName ? a.postScriptName < b.postScriptName : a.file < b.file;
    });
    return fonts;
}

std::vector<SystemFont> fontsWith(const char* object, std::string_view value)
{
    // The pattern holds one property, so FcFontList returns the fonts whose value of that property
    // equals the given text.
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    const std::string text(value);
    FcPatternAddString(pattern.get(), object, reinterpret_cast<const FcChar8*>(text.c_str()));
    return listFonts(pattern.get());
}

} // namespace

void enumerateSystemFonts(const std::function<bool(const SystemFont&)>& visit)
{
    // An empty pattern matches every font, and visit returning false ends the walk early.
    std::unique_ptr<FcPattern, PatternDeleter> everything(FcPatternCreate());
    for (const SystemFont& font : listFonts(everything.get()))
        if (!visit(font))
            return;
}

std::optional<SystemFont> findSystemFont(std::string_view name)
{
    if (name.empty())
        return std::nullopt;
    // The PostScript name is tried first, and the full name only when no font has that PostScript
    // name.
    for (const char* object : {FC_POSTSCRIPT_NAME, FC_FULLNAME}) {
        std::vector<SystemFont> fonts = fontsWith(object, name);
        if (!fonts.empty())
            return std::move(fonts.front());
    }
    return std::nullopt;
}

} // namespace host
