/*
 * Replaces the dynamic-text tokens in stamp text. Replace walks the text once, matches each "$"
 * against the token table with TokenAt and takes each value from Value. Value reads the counters,
 * the NumberStyle and the given time, and FormatNumber writes numbers in decimal or roman, padding
 * Bates values. Bracketed tokens read their start value through StartValue and write it into
 * counters.startPageNumber before Value uses it, so the counters are both read and changed.
 * NumberStyle::FromPrefs reads the number preferences, turning an unusable Bates width into a
 * message.
 */
#include "Stamper/Engine/DynamicText.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cctype>
#include <climits>
#include <optional>
#include <cstdlib>

#include "Services/COrvindalePrefs.h"
#include "Services/RomanNumerals.h"
#include "host/files.h"

namespace DynamicText {

// The order must match the Token enum, since TokenAt's index is used as the Token value.
const std::array<const char*, kTokenCount> kTokens = {
    "$PageNo[",        "$TotalPages",     "$BatchPageNo[",   "$BatchTotalPages", "$BatesNo[",
    "$BatesTotalPages", "$FileName",      "$FilePath",       "$Date",            "$Time",
    "$Day",            "$Month",          "$Year",           "$Hour",            "$Min",
    "$Sec",            "$PDInfoTitle",    "$PDInfoSubject",  "$PDInfoAuthor",    "$PDInfoKeywords",
    "$BatchDocumentNo", "$BatchTotalsDocs",
};

namespace {

// The three tokens whose table text ends in "[" and which take a start value before a "]".
bool IsBracketed(int index)
{
    return index == kPageNo || index == kBatchPageNo || index == kBatesNo;
}

// The start value as the C library's atoi reads it, kept within 32 bits.
int32_t StartValue(std::string_view digits)
{
    // Worked cases: " 12" gives 12, "-7x" gives -7, "abc" gives 0, and "99999999999" stops at
    // INT32_MAX.
    size_t i = 0;
    while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i])))
        ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-'))
        negative = digits[i++] == '-';
    int64_t value = 0;
    for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i) {
        value = value * 10 + (digits[i] - '0');
        // Clamping each step keeps value at most INT32_MAX before the next multiplication by 10,
        // so the int64 never overflows; a negative value bottoms out at -INT32_MAX.
        if (value > INT32_MAX)
            value = INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

// Empty for a null document or a host error, so a file token becomes empty text rather than
// failing the stamp.
std::string DocumentPath(const host::PDDoc& doc)
{
    if (doc.isNull())
        return {};
    try {
        return host::documentPath(doc).path();
    } catch (const host::HostError&) {
        return {};
    }
}

// Same rule as DocumentPath: empty for a null document or a host error.
std::string Info(const host::PDDoc& doc, const char* key)
{
    if (doc.isNull())
        return {};
    try {
        return host::infoText(doc, key);
    } catch (const host::HostError&) {
        return {};
    }
}

} // namespace

std::string FormatNumber(int64_t n, const NumberStyle& style, bool bates)
{
    std::string text = std::to_string(n);
    // Roman form is used only for 0 to kRomanLimit; negative or larger numbers stay decimal even
    // when roman is chosen.
    if (style.roman > 0 && n >= 0 && n <= static_cast<int64_t>(kRomanLimit)) {
        char buffer[kRomanBufferSize] = {};
        UOrvindaleUtils::ConvertToRoman(static_cast<long>(n), buffer);
        text = buffer;
        for (char& c : text)
            c = static_cast<char>(style.roman == 1 ? std::toupper(static_cast<unsigned char>(c))
                                                   : std::tolower(static_cast<unsigned char>(c)));
    }
    // The width is clamped to 0 to kMostBatesLength; with width 6, Bates value 42 becomes
    // "000042", and non-Bates values are never padded.
    const size_t width = static_cast<size_t>(std::clamp(style.batesLength, 0, NumberStyle::kMostBatesLength));
    if (bates && text.size() < width)
        text.insert(0, width - text.size(), '0');
    return text;
}

std::string Value(int index, const DynamicTextCounters& c, const NumberStyle& style, const QDateTime& now)
{
    // The page's 0-based index plus one, shifted by the start value and the range start: index 4,
    // start value 10 (stored as 9) and a range starting at index 2 give 4+1+9-2 = 12, and the
    // range's first page shows 10.
    const int64_t page = int64_t(c.pageNumber) + 1 + c.startPageNumber - c.startOnPage;
    switch (index) {
    case kPageNo:
        // When the stamp goes on the shown page, that page's 0-based index is added to the page
        // value.
        return FormatNumber(page + (c.currentPageOn ? c.shownPage : 0), style, false);
    case kTotalPages:
        return FormatNumber(c.pageCount, style, false);
    case kBatchPageNo:
    case kBatesNo:
        // Batch and Bates numbers add the pages of earlier documents: 30 earlier pages turn 12
        // into 42.
        return FormatNumber(page + c.continuousNumber, style, index == kBatesNo);
    case kBatchTotalPages:
    case kBatesTotalPages:
        return FormatNumber(c.continuousCount, style, index == kBatesTotalPages);
    case kFileName: {
        const std::string path = DocumentPath(c.doc);
        // Only '/' separates; a path without one is returned whole.
        const size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }
    case kFilePath:
        return DocumentPath(c.doc);
    case kDate:
        return QLocale::system().toString(now.date(), QLocale::ShortFormat).toStdString();
    case kTime: {
        // The locale's short form, without seconds where it has them.
        QString format = QLocale::system().timeFormat(QLocale::ShortFormat);
        // Removes the seconds field with the separator before it, so a format "h:mm:ss AP" becomes
        // "h:mm AP"; trimmed drops any space left at either end.
        format.remove(QRegularExpression("[:.]?s+"));
        return QLocale::system().toString(now.time(), format.trimmed()).toStdString();
    }
    case kDay:
        // These parts are not padded: the 7th day gives "7".
        return std::to_string(now.date().day());
    case kMonth:
        return std::to_string(now.date().month());
    case kYear:
        return std::to_string(now.date().year());
    case kHour:
        return std::to_string(now.time().hour());
    case kMin:
        return std::to_string(now.time().minute());
    case kSec:
        return std::to_string(now.time().second());
    case kInfoTitle:
        return Info(c.doc, "Title");
    case kInfoSubject:
        return Info(c.doc, "Subject");
    case kInfoAuthor:
        return Info(c.doc, "Author");
    case kInfoKeywords:
        return Info(c.doc, "Keywords");
    default:
        return {};
    }
}

namespace {

// The token that begins at `at`, or -1. No token begins another.
int TokenAt(std::string_view text, size_t at)
{
    // A linear scan of all tokens; the first table entry that starts the rest of the text wins.
    const std::string_view rest = text.substr(at);
    for (int i = 0; i < kTokenCount; ++i)
        if (rest.starts_with(kTokens[static_cast<size_t>(i)]))
            return i;
    return -1;
}

} // namespace

std::string Replace(std::string_view text, DynamicTextCounters& counters, const NumberStyle& style,
                    const QDateTime& now, std::string* error)
{
    const auto tooLong = [&](size_t size) {
        if (size <= kMostTextBytes)
            return false;
        if (error)
            *error = "The stamp text with its dynamic text replaced would be longer than " +
                     std::to_string(kMostTextBytes) + " bytes";
        return true;
    };
    // Cleared first so an empty error means success, even for a caller that reuses the string.
    if (error)
        error->clear();
    // The text as written is checked too, so an oversized input is refused before any work.
    if (tooLong(text.size()))
        return {};
    // One pass over the text as written: a value goes into the result as
    // it is and is never searched for tokens again, so the work and the
    // result grow with the text and its values, never with values that
    // name other tokens.
    std::string out;
    out.reserve(text.size());
    // The values that do not depend on the start value, once per text.
    std::array<std::optional<std::string>, kTokenCount> values;
    // A bracketed token without its start value stays, with every later
    // occurrence of it.
    std::array<bool, kTokenCount> leftAlone{};
    // The start value the last bracketed token leaves, in table order.
    std::array<std::optional<int32_t>, kTokenCount> lastStart;
    size_t from = 0;
    while (from < text.size()) {
        const size_t at = text.find('$', from);
        if (at == std::string_view::npos) {
            out.append(text.substr(from));
            break;
        }
        out.append(text.substr(from, at - from));
        const int i = TokenAt(text, at);
        // An unknown "$" or a left-alone token emits only the "$" and resumes one byte later, so
        // the rest of the token name is copied as plain text.
        if (i < 0 || leftAlone[static_cast<size_t>(i)]) {
            out += '$';
            from = at + 1;
            continue;
        }
        size_t end = at + std::string_view(kTokens[static_cast<size_t>(i)]).size();
        std::string value;
        if (IsBracketed(i)) {
            // The "]" is searched anywhere after the bracket: "$PageNo[3 of ]" reads "3 of " as
            // start value 3, and "$PageNo[]" is left alone.
            const size_t close = text.find(']', end);
            if (close == std::string_view::npos || close == end) {
                leftAlone[static_cast<size_t>(i)] = true;
                // A left-alone token still records 0, which the loop after the scan may restore
                // into the counters.
                lastStart[static_cast<size_t>(i)] = 0;
                out += '$';
                from = at + 1;
                continue;
            }
            // Stored minus one: "[1]" stores 0, so the range's first page shows 1.
            counters.startPageNumber = StartValue(text.substr(end, close - end)) - 1;
            lastStart[static_cast<size_t>(i)] = counters.startPageNumber;
            end = close + 1;
            value = Value(i, counters, style, now);
        } else {
            std::optional<std::string>& kept = values[static_cast<size_t>(i)];
            // Non-bracketed values do not depend on the start value, so each is computed once per
            // call and reused for later occurrences.
            if (!kept)
                kept = Value(i, counters, style, now);
            value = *kept;
        }
        // Bounds the final size by the text built so far, this value and the unread rest as
        // written; exceeding kMostTextBytes drops the whole result.
        if (tooLong(out.size() + value.size() + (text.size() - end)))
            return {};
        out += value;
        from = end;
    }
    // BatesNo wins over BatchPageNo, then PageNo: after "$BatesNo[100] $PageNo[5]" the counters
    // end at 99, not at 4.
    for (int i : {kBatesNo, kBatchPageNo, kPageNo})
        if (lastStart[static_cast<size_t>(i)]) {
            counters.startPageNumber = *lastStart[static_cast<size_t>(i)];
            break;
        }
    return out;
}

// A plain search: a token without its "]" still counts, and GiveText is then rerun per page.
bool ContainsPageNumber(std::string_view text)
{
    return text.find(kTokens[kPageNo]) != std::string_view::npos ||
           text.find(kTokens[kBatchPageNo]) != std::string_view::npos ||
           text.find(kTokens[kBatesNo]) != std::string_view::npos;
}

bool ContainsBates(std::string_view text)
{
    return text.find(kTokens[kBatesNo]) != std::string_view::npos ||
           text.find(kTokens[kBatesTotalPages]) != std::string_view::npos;
}

bool ContainsBatchTotal(std::string_view text)
{
    return text.find(kTokens[kBatchTotalPages]) != std::string_view::npos ||
           text.find(kTokens[kBatesTotalPages]) != std::string_view::npos;
}

} // namespace DynamicText

NumberStyle NumberStyle::FromPrefs()
{
    NumberStyle style;
    // Without preferences, the defaults stay: decimal numbers and a Bates width of 6.
    if (smOrvindalePreferences) {
        style.roman = smOrvindalePreferences->SGetUseRomanNumerals();
        QString problem;
        if (!smOrvindalePreferences->GetIntInRange(OrvindalePrefKeys::SBatesFixedLength,
                                                   COrvindalePrefs::kDefaultBatesFixedLength, 0,
                                                   NumberStyle::kMostBatesLength, style.batesLength, problem)) {
            // An out-of-range or unreadable width leaves no padding and records the problem, which
            // CStampText uses to refuse Bates text.
            style.batesLength = 0;
            style.batesProblem = problem.toStdString() + " (the widest Bates number a page can show)";
        }
    }
    return style;
}
