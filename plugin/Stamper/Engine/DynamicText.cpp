#include "Stamper/Engine/DynamicText.h"

#include <QLocale>
#include <QRegularExpression>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "Services/COrvindalePrefs.h"
#include "Services/RomanNumerals.h"
#include "host/files.h"

namespace DynamicText {

const std::array<const char*, kTokenCount> kTokens = {
    "$PageNo[",        "$TotalPages",     "$BatchPageNo[",   "$BatchTotalPages", "$BatesNo[",
    "$BatesTotalPages", "$FileName",      "$FilePath",       "$Date",            "$Time",
    "$Day",            "$Month",          "$Year",           "$Hour",            "$Min",
    "$Sec",            "$PDInfoTitle",    "$PDInfoSubject",  "$PDInfoAuthor",    "$PDInfoKeywords",
    "$BatchDocumentNo", "$BatchTotalsDocs",
};

namespace {

bool IsBracketed(int index)
{
    return index == kPageNo || index == kBatchPageNo || index == kBatesNo;
}

// The start value as the C library's atoi reads it, kept within 32 bits.
int32_t StartValue(std::string_view digits)
{
    size_t i = 0;
    while (i < digits.size() && std::isspace(static_cast<unsigned char>(digits[i])))
        ++i;
    bool negative = false;
    if (i < digits.size() && (digits[i] == '+' || digits[i] == '-'))
        negative = digits[i++] == '-';
    int64_t value = 0;
    for (; i < digits.size() && std::isdigit(static_cast<unsigned char>(digits[i])); ++i) {
        value = value * 10 + (digits[i] - '0');
        if (value > INT32_MAX)
            value = INT32_MAX;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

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
    if (style.roman > 0 && n >= 0 && n <= static_cast<int64_t>(kRomanLimit)) {
        char buffer[kRomanBufferSize] = {};
        UOrvindaleUtils::ConvertToRoman(static_cast<long>(n), buffer);
        text = buffer;
        for (char& c : text)
            c = static_cast<char>(style.roman == 1 ? std::toupper(static_cast<unsigned char>(c))
                                                   : std::tolower(static_cast<unsigned char>(c)));
    }
    if (bates && style.batesLength > 0 && text.size() < static_cast<size_t>(style.batesLength))
        text.insert(0, static_cast<size_t>(style.batesLength) - text.size(), '0');
    return text;
}

std::string Value(int index, const DynamicTextCounters& c, const NumberStyle& style, const QDateTime& now)
{
    const int64_t page = int64_t(c.pageNumber) + 1 + c.startPageNumber - c.startOnPage;
    switch (index) {
    case kPageNo:
        return FormatNumber(page + (c.currentPageOn ? c.shownPage : 0), style, false);
    case kTotalPages:
        return FormatNumber(c.pageCount, style, false);
    case kBatchPageNo:
    case kBatesNo:
        return FormatNumber(page + c.continuousNumber, style, index == kBatesNo);
    case kBatchTotalPages:
    case kBatesTotalPages:
        return FormatNumber(c.continuousCount, style, index == kBatesTotalPages);
    case kFileName: {
        const std::string path = DocumentPath(c.doc);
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
        format.remove(QRegularExpression("[:.]?s+"));
        return QLocale::system().toString(now.time(), format.trimmed()).toStdString();
    }
    case kDay:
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

std::string Replace(std::string_view text, DynamicTextCounters& counters, const NumberStyle& style,
                    const QDateTime& now)
{
    std::string work(text);
    for (int i = 0; i < kTokenCount; ++i) {
        const std::string_view token = kTokens[static_cast<size_t>(i)];
        size_t from = 0;
        while (true) {
            const size_t at = work.find(token, from);
            if (at == std::string::npos)
                break;
            size_t end = at + token.size();
            if (IsBracketed(i)) {
                counters.startPageNumber = 0;
                const size_t close = work.find(']', end);
                if (close == std::string::npos || close == end)
                    break;
                counters.startPageNumber = StartValue(std::string_view(work).substr(end, close - end)) - 1;
                end = close + 1;
            }
            const std::string value = Value(i, counters, style, now);
            work.replace(at, end - at, value);
            from = at + value.size();
        }
    }
    return work;
}

bool ContainsPageNumber(std::string_view text)
{
    return text.find(kTokens[kPageNo]) != std::string_view::npos ||
           text.find(kTokens[kBatchPageNo]) != std::string_view::npos ||
           text.find(kTokens[kBatesNo]) != std::string_view::npos;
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
    if (smOrvindalePreferences) {
        style.roman = smOrvindalePreferences->SGetUseRomanNumerals();
        style.batesLength = smOrvindalePreferences->SGetBatesFixedLength();
    }
    return style;
}
