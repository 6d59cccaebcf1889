// The criteria a line of page text must meet to count as a heading of one
// level: font name, size, colour, left edge, a mask text and a keyword
// list; and what to do with such headings (join lines, drop repeats, add or
// remove leading numbers). Stored in the contents cabinet under "m..."
// keys suffixed with the level's index (0 for level 1).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Libraries/Pdf/Headings/HeadingCriteria.h"
#include "Platform/CString.h"
#include "host/cabinet.h"
#include "host/fixed.h"

class CLevelEntry {
public:
    enum ELeadingNumbers : int32_t { kLeaveNumbers = 0, kAddNumbers = 1, kRemoveNumbers = 2 };

    CLevelEntry();

    static CString GetKeyStr(const char* key, int32_t number);
    bool SaveToASCab(int index, host::ASCab* cabinet) const;
    // False, the level undefined, when the cabinet does not define it.
    bool LoadFromASCab(int index, const host::ASCab* cabinet);
    // One keyword per line: the text before the first comma; reading stops
    // at the first empty line. The file is text as every user's text file
    // is (host/user_text.h): UTF-8, or UTF-16 with its byte-order mark; one
    // that text refuses, such as one that holds a NUL byte, is not read:
    // mKeywordListRefusal says why, naming its line.
    bool SetKeywordList(const char* path);
    CString GetCaption() const;
    // The level in the heading finder's form; not in use when undefined.
    HeadingCriteria ToCriteria() const;

    int32_t mType = -1;
    bool mIsFontName = true;
    CString mFontName;
    bool mIsFontSize = true;
    host::ASFixed mFontSize;
    host::ASFixed mFontSizeTol;
    bool mIsFontColor = false;
    int8_t mFontColorSpace = 0;
    std::array<host::ASFixed, 4> mFontColorValue{};
    bool mIsRectLeft = false;
    double mRectLeft = 0.0;
    double mRectLeftTol = 0.0;
    UUnitConverter::EUnitType mUnits = UUnitConverter::kInch;
    bool mIsMask = false;
    CString mMask;
    bool mIsKeywordList = false;
    CString mKeywordList;
    std::vector<CString> mKeywords;
    // Why the keyword list was not read; empty when it was.
    std::string mKeywordListRefusal;
    bool mInclude = true;
    bool mMultiline = false;
    bool mIgnoreHeadings = true;
    int32_t mLeadingNumbers = kLeaveNumbers;
};
