// Dynamic text: the tokens a text stamp may hold ("$PageNo[1]",
// "$TotalPages", "$BatesNo[1]", "$FileName", "$Date", ...) and their
// replacement by values computed from the page counters of the run, the
// number style of the preferences and the clock.
//
// The counters are a value the stamping run owns and hands down; nothing
// here is process-wide.
#pragma once

#include <QDateTime>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/pd.h"

// The page counters of one stamping run.
struct DynamicTextCounters {
    // The document being stamped: the source of the file and information
    // tokens; may be null.
    host::PDDoc doc;
    // 0-based index of the page whose text is computed.
    int32_t pageNumber = 0;
    // 0-based index of the first page of the stamp's range; -1 before.
    int32_t startOnPage = -1;
    // The start value of the bracketed token being replaced, minus 1.
    int32_t startPageNumber = 0;
    // Page count of the document being stamped.
    int32_t pageCount = 0;
    // Pages of the documents before this one in a batch run; 0 outside.
    int32_t continuousNumber = 0;
    // The batch page total: the document's page count outside a batch.
    int32_t continuousCount = 0;
    // The stamp is put on the page shown: "$PageNo[" adds that page's
    // 0-based index. Set per stamp by the run, never left over.
    bool currentPageOn = false;
    int32_t shownPage = 0;
};

// How numbers are written: "S:UseRomanNumerals" (0 decimal, 1 upper-case
// roman, above 1 lower-case roman) and "S:BatesFixedLength".
struct NumberStyle {
    // The widest Bates number: a page 14400 points wide shows no more
    // digits, at one point, the smallest font size.
    static constexpr int kMostBatesLength = 28800;

    int roman = 0;
    int batesLength = 6;
    // Why the settings' Bates width cannot be used (not a whole number,
    // negative, or wider than kMostBatesLength); empty when it can. A
    // stamp with a Bates number is refused with it.
    std::string batesProblem;
    // From the preferences; the defaults without them.
    static NumberStyle FromPrefs();
};

namespace DynamicText {

inline constexpr int kTokenCount = 22;
// The tokens in the order of the text stamp dialog's list; the three
// numbered ones up to their "[".
extern const std::array<const char*, kTokenCount> kTokens;

enum Token : int {
    kPageNo = 0,
    kTotalPages = 1,
    kBatchPageNo = 2,
    kBatchTotalPages = 3,
    kBatesNo = 4,
    kBatesTotalPages = 5,
    kFileName = 6,
    kFilePath = 7,
    kDate = 8,
    kTime = 9,
    kDay = 10,
    kMonth = 11,
    kYear = 12,
    kHour = 13,
    kMin = 14,
    kSec = 15,
    kInfoTitle = 16,
    kInfoSubject = 17,
    kInfoAuthor = 18,
    kInfoKeywords = 19,
    kBatchDocumentNo = 20,
    kBatchTotalsDocs = 21,
};

// The longest text a replacement gives.
inline constexpr size_t kMostTextBytes = 4u << 20;

// The text with every token replaced in one pass over the text as
// written: each occurrence once, and a value is never searched again for
// tokens, so a file name holding "$FileName", or an information entry
// naming other entries, ends as it is. A bracketed token without its
// closing "]", or with nothing between the brackets, stays as it is with
// every later occurrence of it. Sets counters.startPageNumber as the last
// bracketed token in table order leaves it. A result longer than
// kMostTextBytes is not made: the result is empty and `error` says why.
std::string Replace(std::string_view text, DynamicTextCounters& counters, const NumberStyle& style,
                    const QDateTime& now, std::string* error = nullptr);
// The value of token `index`; empty outside 0 to 21.
std::string Value(int index, const DynamicTextCounters& counters, const NumberStyle& style, const QDateTime& now);
// True when the text holds "$PageNo[", "$BatchPageNo[" or "$BatesNo[".
bool ContainsPageNumber(std::string_view text);
// True when the text holds "$BatesNo[" or "$BatesTotalPages".
bool ContainsBates(std::string_view text);
// True when the text holds "$BatchTotalPages" or "$BatesTotalPages".
bool ContainsBatchTotal(std::string_view text);
// A page number as the style writes it; Bates values are filled with
// leading zeros to the Bates length.
std::string FormatNumber(int64_t n, const NumberStyle& style, bool bates);

} // namespace DynamicText
