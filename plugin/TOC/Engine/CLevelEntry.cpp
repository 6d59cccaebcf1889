/*
 * Keeps one heading level's criteria. It stores them in the settings cabinet and restores them,
 * reads the keyword list file the level names, builds a one-line caption, and gives the level in
 * the heading finder's form. A level counts as defined only when its mtype key is present; mType
 * then equals the level's index, and it is -1 otherwise. LoadFromASCab also calls SetKeywordList,
 * which fills mKeywords, and ToCriteria copies those keywords rather than the list's path.
 */
#include "TOC/Engine/CLevelEntry.h"

#include <QString>
#include <optional>
#include <string>
#include <string_view>

#include "host/files.h"
#include "host/text.h"
#include "host/user_text.h"

namespace {

// A named colour on the 0 to 65535 scale; GetCaption matches a level's RGB colour against these
// exactly.
struct NamedColour {
    const char* name;
    int32_t red, green, blue;
};

constexpr NamedColour kColours[] = {
    {"Black", 0, 0, 0},           {"White", 65535, 65535, 65535}, {"Gray", 41120, 41120, 42148},
    {"Red", 65535, 0, 0},         {"Orange", 65535, 32638, 0},    {"Yellow", 65535, 65535, 0},
    {"Green", 0, 65535, 0},       {"Cyan", 0, 65535, 65535},      {"Blue", 0, 0, 65535},
    {"Fuchsia", 65535, 0, 65535},
};

// Fixed component (0 to 1) to the 0 to 65535 scale, truncated: 0.5 gives 32767.
int32_t Sixteen(host::ASFixed value) { return static_cast<int32_t>(static_cast<float>(host::fixedToDouble(value)) * 65535); }
// 0 to 65535 down to 0 to 255, truncated: 32767 gives 127.
int32_t Eight(int32_t sixteen) { return static_cast<int32_t>(sixteen / 65535.0 * 255.0); }

} // namespace

CLevelEntry::CLevelEntry()
    : mFontName("Helvetica"), mFontSize(host::fixedFromDouble(10.0)), mFontSizeTol(host::fixedFromDouble(0.4)), mMask(""),
      mKeywordList("")
{
}

// Key then number, no separator: ("mtype", 2) gives "mtype2".
CString CLevelEntry::GetKeyStr(const char* key, int32_t number)
{
    CString text;
    text.Format("%s%d", key, number);
    return text;
}

// Only the mtype key is written for an undefined level (-1). The other keys are suffixed with
// mType, which equals the index for a level LoadFromASCab defined. Each option's values are stored
// only while its flag is on.
bool CLevelEntry::SaveToASCab(int index, host::ASCab* cabinet) const
{
    auto key = [this](const char* name) { return std::string(static_cast<const char*>(GetKeyStr(name, mType))); };
    cabinet->putInteger(static_cast<const char*>(GetKeyStr("mtype", index)), mType);
    if (mType == -1)
        return true;
    cabinet->putBoolean(key("misFontName"), mIsFontName);
    if (mIsFontName)
        cabinet->putText(key("mfontName"), host::ASText::fromUtf8(static_cast<const char*>(mFontName)));
    cabinet->putBoolean(key("misFontSize"), mIsFontSize);
    if (mIsFontSize) {
        cabinet->putDouble(key("mfontSize"), static_cast<double>(mFontSize));
        cabinet->putDouble(key("mfontSizeTol"), static_cast<double>(mFontSizeTol));
    }
    cabinet->putBoolean(key("misFontColor"), mIsFontColor);
    if (mIsFontColor) {
        cabinet->putInteger(key("mfontColorSpace"), mFontColorSpace);
        // All four components are stored whatever the colour space; the unused ones keep their
        // values.
        for (int i = 0; i < 4; ++i)
            cabinet->putDouble(key(("mfontColorValue" + std::to_string(i)).c_str()),
                               static_cast<double>(mFontColorValue[i]));
    }
    cabinet->putInteger(key("kHeadings_Units"), static_cast<int32_t>(mUnits));
    cabinet->putBoolean(key("misFontRectLeft"), mIsRectLeft);
    if (mIsRectLeft) {
        cabinet->putDouble(key("mrectLeft"), mRectLeft);
        cabinet->putDouble(key("mrectLeftTol"), mRectLeftTol);
    }
    cabinet->putBoolean(key("misFontMask"), mIsMask);
    if (mIsMask)
        cabinet->putText(key("mmask"), host::ASText::fromUtf8(static_cast<const char*>(mMask)));
    cabinet->putBoolean(key("misKeywordList"), mIsKeywordList);
    if (mIsKeywordList) {
        cabinet->putBoolean(key("minclude"), mInclude);
        cabinet->putText(key("mkeywordList"), host::ASText::fromUtf8(static_cast<const char*>(mKeywordList)));
    }
    cabinet->putBoolean(key("mMultiline"), mMultiline);
    cabinet->putBoolean(key("mIgnoreHeadings"), mIgnoreHeadings);
    cabinet->putInteger(key("mLeadingNumbers"), mLeadingNumbers);
    return true;
}

bool CLevelEntry::LoadFromASCab(int index, const host::ASCab* cabinet)
{
    // Reset first, so a level missing from the cabinet, or a null cabinet, is left undefined.
    mType = -1;
    if (!cabinet || cabinet->getInteger(static_cast<const char*>(GetKeyStr("mtype", index)), -1) == -1)
        return false;
    mType = index;
    auto key = [index](const char* name) { return std::string(static_cast<const char*>(GetKeyStr(name, index))); };
    // Prefers the host text form and falls back to a plain string; a missing key reads as empty.
    auto text = [&](const char* name) {
        const host::ASText* value = cabinet->getText(key(name));
        if (value)
            return CString(value->utf8().c_str());
        const char* plain = cabinet->getString(key(name));
        return CString(plain ? plain : "");
    };
    mIsFontName = cabinet->getBoolean(key("misFontName"), false);
    if (mIsFontName)
        mFontName = text("mfontName");
    mIsFontSize = cabinet->getBoolean(key("misFontSize"), false);
    if (mIsFontSize) {
        mFontSize = static_cast<host::ASFixed>(cabinet->getDouble(key("mfontSize"), 0));
        mFontSizeTol = static_cast<host::ASFixed>(cabinet->getDouble(key("mfontSizeTol"), 0));
    }
    mIsFontColor = cabinet->getBoolean(key("misFontColor"), false);
    if (mIsFontColor) {
        mFontColorSpace = static_cast<int8_t>(cabinet->getInteger(key("mfontColorSpace"), 0));
        for (int i = 0; i < 4; ++i)
            mFontColorValue[i] = static_cast<host::ASFixed>(
                cabinet->getDouble(key(("mfontColorValue" + std::to_string(i)).c_str()), 0));
    }
    // A missing unit key reads as inches; a missing left edge reads as -1.0 with a 4.0 tolerance.
    mUnits = static_cast<UUnitConverter::EUnitType>(
        cabinet->getInteger(key("kHeadings_Units"), static_cast<int32_t>(UUnitConverter::kInch)));
    mIsRectLeft = cabinet->getBoolean(key("misFontRectLeft"), false);
    if (mIsRectLeft) {
        mRectLeft = cabinet->getDouble(key("mrectLeft"), -1.0);
        mRectLeftTol = cabinet->getDouble(key("mrectLeftTol"), 4.0);
    }
    mIsMask = cabinet->getBoolean(key("misFontMask"), false);
    if (mIsMask)
        mMask = text("mmask");
    mIsKeywordList = cabinet->getBoolean(key("misKeywordList"), false);
    if (mIsKeywordList) {
        mInclude = cabinet->getBoolean(key("minclude"), true);
        mKeywordList = text("mkeywordList");
        // The list file is read at load time; if it is refused, the reason stays in
        // mKeywordListRefusal for KeywordListRefusal to report.
        SetKeywordList(mKeywordList);
    }
    mMultiline = cabinet->getBoolean(key("mMultiline"), false);
    mIgnoreHeadings = cabinet->getBoolean(key("mIgnoreHeadings"), false);
    mLeadingNumbers = cabinet->getInteger(key("mLeadingNumbers"), 0);
    return true;
}

bool CLevelEntry::SetKeywordList(const char* path)
{
    // Both are cleared first, so an early return leaves neither stale keywords nor a stale
    // refusal.
    mKeywords.clear();
    mKeywordListRefusal.clear();
    // A pipe or a device is not opened: reading it could wait for ever.
    const std::string why = path && *path ? host::whyNotARegularFile(host::ASPathName(path)) : std::string();
    // Any reason other than absence stops the read before opening, with false and no keywords; an
    // empty or null path skips the check.
    if (!why.empty() && why != "does not exist")
        return false;
    const std::optional<host::UserText> text = host::readUserTextFile(path ? path : "");
    // When no text comes back the list is simply empty, and the call still succeeds.
    if (!text)
        return true;
    if (!text->read()) {
        mKeywordListRefusal = host::userTextRefusal(std::string("The keyword list ") + path, *text);
        return false;
    }
    // Example: the lines "Chapter,1", "Annex", "", "Index" give the keywords "Chapter" and
    // "Annex"; a line with no comma is kept whole.
    for (const std::string_view line : host::userTextLines(text->text)) {
        if (line.empty())
            break;
        mKeywords.emplace_back(std::string(line.substr(0, line.find(','))).c_str());
    }
    return true;
}

// Empty for an undefined level; otherwise one part per enabled criterion, in a fixed order.
CString CLevelEntry::GetCaption() const
{
    if (mType == -1)
        return CString("");
    QString caption;
    if (mIsFontName)
        caption += QString::fromUtf8(static_cast<const char*>(mFontName)) + ' ';
    if (mIsFontSize)
        caption += QString::asprintf(" Size:%.2f ", host::fixedToDouble(mFontSize));
    if (mIsRectLeft) {
        // Inches, centimetres and millimetres show in their own unit; any other unit is converted
        // to and labelled as points.
        const char* unit = mUnits == UUnitConverter::kInch         ? "inch"
                           : mUnits == UUnitConverter::kCentimetre ? "cm"
                           : mUnits == UUnitConverter::kMillimetre ? "mm"
                                                                   : "point";
        const UUnitConverter::EUnitType shown =
            (mUnits == UUnitConverter::kInch || mUnits == UUnitConverter::kCentimetre
             || mUnits == UUnitConverter::kMillimetre)
                ? mUnits
                : UUnitConverter::kPoint;
        caption += QString::asprintf("Indent:%.2f %s ", UUnitConverter::ConvertFromPoints(shown, mRectLeft), unit);
    }
    if (mIsMask)
        caption += QString::asprintf("Mask:%s ", static_cast<const char*>(mMask));
    if (mIsFontColor) {
        QString colour;
        const int32_t c0 = Sixteen(mFontColorValue[0]), c1 = Sixteen(mFontColorValue[1]),
                      c2 = Sixteen(mFontColorValue[2]), c3 = Sixteen(mFontColorValue[3]);
        // Space 2 shows as CMYK, 1 as RGB and 0 as gray; any other space leaves only the word
        // "Color".
        if (mFontColorSpace == 2) {
            colour = QString::asprintf(" CMYK:%d,%d,%d,%d", Eight(c0), Eight(c1), Eight(c2), Eight(c3));
        } else if (mFontColorSpace == 1) {
            // A name shows only for an exact 16-bit match: components of 1, 0, 0 give 65535, 0, 0,
            // which reads "Red".
            for (const NamedColour& named : kColours)
                if (named.red == c0 && named.green == c1 && named.blue == c2) {
                    colour = named.name;
                    break;
                }
            if (colour.isEmpty())
                colour = QString::asprintf("RGB:%d,%d,%d", Eight(c0), Eight(c1), Eight(c2));
        } else if (mFontColorSpace == 0) {
            colour = c0 == 0 ? QStringLiteral("GRAY Black")
                     : c0 == 65535 ? QStringLiteral("GRAY White")
                                   : QString::asprintf("GRAY:%d", Eight(c0));
        }
        caption += "Color " + colour + ' ';
    }
    if (mIsKeywordList)
        caption += QString::asprintf("Keyword list:%s", static_cast<const char*>(mKeywordList));
    // The caption is cut to a 1023-byte UTF-8 prefix.
    return CString(host::utf8Prefix(caption.toStdString(), 1023).c_str());
}

// inUse is set only for a defined level; the left edge and its tolerance turn from double to
// fixed.
HeadingCriteria CLevelEntry::ToCriteria() const
{
    HeadingCriteria criteria;
    criteria.inUse = mType >= 0;
    criteria.isFontName = mIsFontName;
    criteria.fontName = static_cast<const char*>(mFontName);
    criteria.isFontSize = mIsFontSize;
    criteria.fontSize = mFontSize;
    criteria.fontSizeTol = mFontSizeTol;
    criteria.isFontColor = mIsFontColor;
    criteria.fontColor.space = mFontColorSpace;
    criteria.fontColor.components = mFontColorValue;
    criteria.isRectLeft = mIsRectLeft;
    criteria.rectLeft = host::fixedFromDouble(mRectLeft);
    criteria.rectLeftTol = host::fixedFromDouble(mRectLeftTol);
    criteria.isMask = mIsMask;
    criteria.mask = static_cast<const char*>(mMask);
    criteria.isKeywordList = mIsKeywordList;
    for (const CString& keyword : mKeywords)
        criteria.keywords.emplace_back(static_cast<const char*>(keyword));
    criteria.include = mInclude;
    criteria.multiline = mMultiline;
    criteria.ignoreHeadings = mIgnoreHeadings;
    criteria.leadingNumbers = mLeadingNumbers;
    return criteria;
}
