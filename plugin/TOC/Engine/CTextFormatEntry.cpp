/*
 * Holds one contents level's text format: font, embedding, colour, size, and either the title text
 * and alignment or an indent with its display units. LoadFromASCab reads each field from a cabinet
 * under a key built from a base name and the level index, and keeps a default where the cabinet
 * has none. SaveToASCab writes the same keys back. GetCaption turns the format into one line of
 * text, naming any colour that matches the dialogs' list.
 */
#include "TOC/Engine/CTextFormatEntry.h"

#include <QString>

#include "TOC/Engine/UTocUtils.h"

namespace {

struct NamedColour {
    const char* name;
    int32_t red, green, blue;
};

// The colours of the format dialogs' lists, as they store them.
constexpr NamedColour kNamedColours[] = {
    {"Black", 0, 0, 0},
    {"White", 0xFF00, 0xFF00, 0xFF00},
    {"Gray", 0xA000, 0xA000, 0xA400},
    {"Red", 0xFF00, 0, 0},
    {"Orange", 0xFF00, 0x7F00, 0},
    {"Yellow", 0xFF00, 0xFF00, 0},
    {"Green", 0, 0xFF00, 0},
    {"Cyan", 0, 0xFF00, 0xFF00},
    {"Blue", 0, 0, 0xFF00},
    {"Fuchsia", 0xFF00, 0, 0xFF00},
};

// The indent of a level whose cabinet has none, in inches.
constexpr double kDefaultIndentInches[CTextFormatEntry::kFormatCount] = {0, 0, 1.0, 1.5, 2.0, 2.5};

} // namespace

CTextFormatEntry::CTextFormatEntry() : mFontName("Helvetica"), mText("Table of Contents"), mLeader(" .") {}

CString CTextFormatEntry::GetKeyStr(const char* key, long index) { return UTocUtils::GetKeyStr(key, index); }

int CTextFormatEntry::LoadFromASCab(int index, const host::ASCab* cabinet)
{
    mIndex = index;
    // A null cabinet keeps the earlier values but still records the index; the result is 1 in
    // every case.
    if (!cabinet)
        return 1;
    auto key = [index](const char* base) { return std::string(static_cast<const char*>(GetKeyStr(base, index))); };
    if (const char* font = cabinet->getString(key("kFormatFont")))
        mFontName = font;
    mEmbed = cabinet->getBoolean(key("kFormatEmbed"), true);
    mRed = cabinet->getInteger(key("kFormatColorRed"), 0);
    mGreen = cabinet->getInteger(key("kFormatColorGreen"), 0);
    mBlue = cabinet->getInteger(key("kFormatColorBlue"), 0);
    mSize = cabinet->getInteger(key("kFormatSize"), 10);
    if (const char* text = cabinet->getString(key("kFormatText")))
        mText = text;
    mAlignment = cabinet->getInteger(key("kFormatAlignment"), 0);
    // Levels outside the table's range default to an indent of 0. For example, level 2 gets 1.0
    // inch, converted to points.
    const double defaultIndent = index >= 0 && index < kFormatCount
                                     ? UUnitConverter::ConvertToPoints(UUnitConverter::kInch, kDefaultIndentInches[index])
                                     : 0.0;
    // The cabinet holds a double, but the indent is kept as whole points, so any fraction is
    // dropped.
    mIndent = static_cast<int32_t>(cabinet->getDouble(key("kFormatIndent"), defaultIndent));
    mUnits = static_cast<UUnitConverter::EUnitType>(
        cabinet->getInteger(key("kFormatUnits"), static_cast<int32_t>(UUnitConverter::kInch)));
    return 1;
}

int CTextFormatEntry::SaveToASCab(host::ASCab* cabinet) const
{
    if (!cabinet)
        return 1;
    auto key = [this](const char* base) { return std::string(static_cast<const char*>(GetKeyStr(base, mIndex))); };
    cabinet->putString(key("kFormatFont"), static_cast<const char*>(mFontName));
    cabinet->putBoolean(key("kFormatEmbed"), mEmbed);
    cabinet->putInteger(key("kFormatColorRed"), mRed);
    cabinet->putInteger(key("kFormatColorGreen"), mGreen);
    cabinet->putInteger(key("kFormatColorBlue"), mBlue);
    cabinet->putInteger(key("kFormatSize"), mSize);
    // Level 0 saves only its text and alignment, and the other levels save only their indent and
    // units. Loading a key that was never saved falls back to its default.
    if (mIndex == 0) {
        cabinet->putString(key("kFormatText"), static_cast<const char*>(mText));
        cabinet->putInteger(key("kFormatAlignment"), mAlignment);
    } else {
        cabinet->putDouble(key("kFormatIndent"), static_cast<double>(mIndent));
        cabinet->putInteger(key("kFormatUnits"), static_cast<int32_t>(mUnits));
    }
    return 1;
}

CString CTextFormatEntry::GetUnitString(UUnitConverter::EUnitType units)
{
    switch (units) {
    case UUnitConverter::kCentimetre:
        return CString("cm");
    case UUnitConverter::kMillimetre:
        return CString("mm");
    case UUnitConverter::kInch:
        return CString("inch");
    default:
        return CString("");
    }
}

CString CTextFormatEntry::GetCaption() const
{
    // An index of -1 means LoadFromASCab has not set a level, so there is nothing to describe.
    if (mIndex == -1)
        return CString("");
    QString caption;
    if (mIndex == 0)
        caption += QString::fromUtf8(static_cast<const char*>(mText)) + ", ";
    caption += QString::fromLatin1(static_cast<const char*>(mFontName)) + ", ";
    caption += QString::asprintf("%d, ", mSize);
    QString colour;
    // The first entry that matches on all three components names the colour.
    for (const NamedColour& named : kNamedColours)
        if (named.red == mRed && named.green == mGreen && named.blue == mBlue) {
            colour = named.name;
            break;
        }
    if (colour.isEmpty())
        colour = QString::asprintf(" RGB:%d,%d,%d, ", mRed >> 8, mGreen >> 8, mBlue >> 8);
    caption += colour;
    if (mIndex != 0) {
        caption += ", ";
        caption += QString::asprintf("Indent:%.2f %s ", UUnitConverter::ConvertFromPoints(mUnits, mIndent),
                                     static_cast<const char*>(GetUnitString(mUnits)));
    }
    return CString(caption.toUtf8().constData());
}
