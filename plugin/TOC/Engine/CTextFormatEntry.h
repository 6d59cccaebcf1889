// One of the six text formats of contents pages: 0 the title, 1 to 5 the
// entry levels. Font, embedding, colour (16-bit components), size; the
// title's text and alignment; the levels' indent (points) and the unit it
// is shown in. Stored in the contents cabinet under "kFormat..." keys
// suffixed with the format's number.
#pragma once

#include <cstdint>

#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Platform/CString.h"
#include "host/cabinet.h"

class CTextFormatEntry {
public:
    static constexpr int kFormatCount = 6;
    enum EAlignment : int32_t { kLeft = 0, kRight = 1, kCentred = 2 };

    CTextFormatEntry();

    // Reads the format `index`; absent keys take their defaults, absent
    // strings keep the field as it was. Always 1.
    int LoadFromASCab(int index, const host::ASCab* cabinet);
    // Writes the format under mIndex. Always 1.
    int SaveToASCab(host::ASCab* cabinet) const;
    // The one-line description the build dialog shows beside its buttons.
    CString GetCaption() const;
    static CString GetUnitString(UUnitConverter::EUnitType units);
    static CString GetKeyStr(const char* key, long index);

    int32_t mIndex = -1;
    CString mFontName;
    bool mEmbed = false;
    int32_t mRed = 0;
    int32_t mGreen = 0;
    int32_t mBlue = 0;
    int32_t mSize = 10;
    CString mText;
    int32_t mAlignment = kLeft;
    int32_t mIndent = 0;
    UUnitConverter::EUnitType mUnits = UUnitConverter::kInch;
    // The page writer's working fields for one job; never stored.
    CString mLeader;
    double mLeaderWidth = 0.0;
};
