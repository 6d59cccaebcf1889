// The dollar tokens of a custom contents entry text ("$FileName",
// "$PDInfoTitle", "$Date" ...) and their values for one document.
#pragma once

#include <cstdint>

#include "Platform/CString.h"
#include "host/pd.h"

class CDynamicText {
public:
    static constexpr int smNumValues = 23;
    static const char* const smValues[smNumValues];
    enum EToken : int {
        kPageNo = 0,
        kTotalPages,
        kBatchPageNo,
        kBatchTotalPages,
        kBatesNo,
        kBatesTotalPages,
        kFileName,
        kFilePath,
        kDate,
        kTime,
        kDay,
        kMonth,
        kYear,
        kHour,
        kMin,
        kSec,
        kPDInfoTitle,
        kPDInfoSubject,
        kPDInfoAuthor,
        kPDInfoKeywords,
        kCreationDate,
        kModificationDate,
        kFileSize,
    };

    // The value of token `index`; empty outside 0 to 22 and whenever the
    // value cannot be had.
    CString GetDynamicText(long index) const;
    // `text` with every token replaced by its value.
    CString ReplaceDynamicTexts(const char* text) const;

    host::PDDoc mPDDoc;
    int32_t mNumber = 0;
    // 0 or less decimal, 1 upper-case Roman, above 1 lower-case Roman.
    int32_t mNumberStyle = 1;
    int32_t mMinDigits = 6;
};
