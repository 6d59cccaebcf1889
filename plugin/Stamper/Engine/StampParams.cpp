/*
 * Holds the table of a stamp cabinet's keys and the helpers built on it: looking up a key's row
 * and its two defaults, making a new stamp cabinet, naming a stamp's key in a profile, naming the
 * standard fonts, and reading and writing text keys as UTF-8. Find walks the table with a string
 * compare, so every default lookup is a linear search.
 */
#include "Stamper/Engine/StampParams.h"

#include <algorithm>

#include "Services/Utf8Text.h"
#include "host/text.h"

#include <QString>
#include <cstring>

namespace StampParams {

namespace {

// Opacity: an absent key reads as opaque, as the dialogs show it. (A
// cabinet written without the key would otherwise put an invisible stamp
// on every page and report success.)
constexpr Entry kEntries[] = {
    {kStampType, Kind::Integer, 0, 0, kForAll},
    {kStampName, Kind::String, 0, 0, kForAll},
    {kUnit, Kind::Integer, kInches, kInches, kForAll},
    {kHorizontal, Kind::Real, 0.0, 0.0, kForAll},
    {kHorizontalFrom, Kind::Integer, kFromLeft, kFromLeft, kForAll},
    {kVertical, Kind::Real, 0.0, 0.0, kForAll},
    {kVerticalFrom, Kind::Integer, kFromTop, kFromTop, kForAll},
    {kRotation, Kind::Integer, 0, 0, kForAll},
    {kOpacity, Kind::Integer, 100, 100, kForAll},
    {kOverlay, Kind::Boolean, 0, 1, kForAll},
    {kPages, Kind::Integer, kPagesPreset, kPagesPreset, kForAll},
    {kStampOn, Kind::Integer, kAllPages, kAllPages, kForAll},
    {kPagesText, Kind::Text, 0, 0, kForAll},
    {kFromPage, Kind::Integer, 1, 1, kForAll},
    {kEveryPage, Kind::Integer, 1, 1, kForAll},
    {kColor, Kind::Integer, kNoColor, kNoColor, kForAll},
    {kDashed, Kind::Integer, 0, 0, kForAll},
    {kWeight, Kind::Real, 0.0, 0.0, kForAll},
    {kAction, Kind::Binary, 0, 0, kForAll},
    {kActionFileSize, Kind::Integer, 0, 0, kForAll},
    {kText, Kind::String, 0, 0, kForText},
    {kLineSpacing, Kind::Integer, kSingle, kSingle, kForText},
    {kDynamicText, Kind::Integer, 0, 0, kForText},
    {kWordWrap, Kind::Boolean, 0, 0, kForText},
    {kUnderline, Kind::Integer, 0, 0, kForText},
    {kColorFont, Kind::Integer, kNoColor, kNoColor, kForText},
    {kFillColor, Kind::Integer, kNoColor, kNoColor, kForText},
    {kFontType, Kind::Integer, 0, 0, kForText},
    {kStyleStandard, Kind::Integer, 0, 0, kForText},
    {kStyleSystem, Kind::String, 0, 0, kForText},
    {kSize, Kind::Integer, 12, 12, kForText},
    {kEmbed, Kind::Boolean, 0, 0, kForText},
    {kOutline, Kind::Boolean, 0, 0, kForText},
    {kSelectFile, Kind::Text, 0, 0, kForImage | kForPdf},
    {kScale, Kind::Integer, 100, 100, kForImage | kForPdf},
    {kSourcePage, Kind::Integer, 1, 1, kForPdf},
};

// Indexed by kStyleStandardC. The array is sized by kStandardFontCount, so the list and the count
// cannot disagree.
constexpr const char* kStandardFonts[kStandardFontCount] = {
    "Courier",      "Courier-Bold",  "Courier-Oblique",  "Courier-BoldOblique", "Helvetica",
    "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique", "Times-Roman", "Times-Bold",
    "Times-Italic", "Times-BoldItalic", "Symbol", "ZapfDingbats",
};

} // namespace

// Any other number, e.g. 3, is not a stamp kind.
bool IsStampKind(int32_t value)
{
    return value == kTextStamp || value == kImageStamp || value == kPdfStamp;
}

// A view of the static table, valid for the whole program.
std::span<const Entry> Entries()
{
    return kEntries;
}

// A null key finds nothing. strcmp requires an exact match, case included.
const Entry* Find(const char* key)
{
    if (!key)
        return nullptr;
    for (const Entry& entry : kEntries)
        if (std::strcmp(entry.key, key) == 0)
            return &entry;
    return nullptr;
}

// A key outside the table reads as 0.0.
double AbsentDefault(const char* key)
{
    const Entry* entry = Find(key);
    return entry ? entry->absent : 0.0;
}

double ShownDefault(const char* key)
{
    const Entry* entry = Find(key);
    return entry ? entry->shown : 0.0;
}

// Every other key is absent, so the engine reads its defaults.
std::unique_ptr<host::ASCab> NewStampCabinet(StampKind kind)
{
    auto cab = std::make_unique<host::ASCab>();
    cab->putInteger(kStampType, kind);
    return cab;
}

// Index 3 gives "kStamp3".
std::string StampKey(int index)
{
    return std::string(kStampPrefix) + std::to_string(index);
}

// Index 14 or -1 gives null.
const char* StandardFontName(int index)
{
    return index >= 0 && index < kStandardFontCount ? kStandardFonts[index] : nullptr;
}

// Valid UTF-8 is returned as stored, and UTF-8 with stray bytes is sanitized. Anything else is
// taken as Latin-1, each byte one character.
std::string ReadStampText(const host::ASCab& cab)
{
    const char* stored = cab.getString(kText, "");
    switch (ClassifyEightBitText(stored)) {
    case EightBitText::Utf8:
        return stored;
    case EightBitText::Utf8WithFaults:
        // Its characters stay as they are; only the stray bytes are lost.
        return host::utf8Sanitized(stored);
    case EightBitText::OlderEncoding:
        break;
    }
    return QString::fromLatin1(stored).toStdString();
}

// Zero bytes are removed after sanitizing, so the stored string holds none.
void WriteStampText(host::ASCab& cab, const std::string& utf8)
{
    // Stored as UTF-8, every character kept; a zero byte cannot be stored
    // in a cabinet string and means nothing in a stamp.
    std::string text = host::utf8Sanitized(utf8);
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    cab.putString(kText, text);
}

// A host text, when present, wins; otherwise the string's bytes are returned as stored, or an
// empty string when absent.
std::string ReadUtf8(const host::ASCab& cab, const char* key)
{
    if (const host::ASText* text = cab.getText(key))
        return text->utf8();
    return cab.getString(key, "");
}

} // namespace StampParams
