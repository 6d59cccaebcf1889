#include "SM/Engine/PageMarks/PageMarkTextFile.h"

#include <climits>

#include <QString>
#include <QStringDecoder>
#include <charconv>

#include "SM/Engine/PageMarks/PageMarkFileName.h"
#include "Services/DelimitedRecords.h"
#include "host/text.h"
#include "host/text_controls.h"
#include "host/user_text.h"

namespace pagemark {
namespace {

constexpr char kTab = '\t';
constexpr std::string_view kRecordEnd = "\n\r\n";

// Blanks around the number are allowed, as is a sign; anything else makes
// the field no number.
int ReadPageNumber(std::string_view field)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!field.empty() && isBlank(field.front()))
        field.remove_prefix(1);
    while (!field.empty() && isBlank(field.back()))
        field.remove_suffix(1);
    if (!field.empty() && field.front() == '+')
        field.remove_prefix(1);
    int page = 0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), page);
    if (end != field.data() + field.size())
        return 0;
    // A number beyond any page stays a page that is not in the document.
    if (error == std::errc::result_out_of_range)
        return field.front() == '-' ? INT_MIN : INT_MAX;
    if (error != std::errc())
        return 0;
    return page;
}

} // namespace

std::string FormatRecord(const Record& record)
{
    std::string line = std::to_string(record.page);
    for (const std::string& value : record.values) {
        line += kTab;
        // Every control character (the C0 ones with TAB and the line breaks,
        // DEL, the C1 ones, the line and paragraph separators) becomes a
        // blank: the value stays within its field and its record within its
        // line, in the import and in any editor.
        line += host::blankControls(value);
    }
    line += kRecordEnd;
    return line;
}

Record ParseLine(std::string_view line)
{
    Record record;
    size_t tab = line.find(kTab);
    record.page = ReadPageNumber(line.substr(0, tab));
    for (int k = 0; k < kValueCount && tab != std::string_view::npos; ++k) {
        const size_t next = line.find(kTab, tab + 1);
        record.values[k] = std::string(line.substr(tab + 1, next == std::string_view::npos ? next : next - tab - 1));
        tab = next;
    }
    return record;
}

bool CheckImportedRecord(Record& record, int pageCount, std::string& reason)
{
    if (record.page < 1 || record.page > pageCount) {
        reason = "page " + std::to_string(record.page) + " is not in this document";
        return false;
    }
    for (std::string& value : record.values)
        value = host::utf8Sanitized(value);
    if (!CleanFileName(record.values[FileName])) {
        reason = "no usable file name";
        return false;
    }
    return true;
}

namespace {

// A file in another encoding would turn its accented letters into
// replacement characters without a word.
constexpr const char* kNotUtf8 = "it is not UTF-8 text; save the file as UTF-8";

bool IsUtf8(std::string_view line)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoding happens when the result is taken.
    const QString decoded = decoder.decode(QByteArrayView(line.data(), static_cast<qsizetype>(line.size())));
    return !decoder.hasError();
}

} // namespace

bool ParseText(std::string_view bytes, int pageCount, std::vector<ImportLine>& lines, int& badLine,
               std::string& reason)
{
    lines.clear();
    const host::UserText decoded = host::decodeUserText(bytes);
    if (!decoded.read()) {
        badLine = decoded.line;
        reason = decoded.reason;
        return false;
    }
    std::string_view text = decoded.text;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);

        if (line.size() > static_cast<size_t>(kMaxDelimitedValueLength)) {
            badLine = lineNumber;
            reason = "the line is longer than 1 MB";
            return false;
        }
        if (!IsUtf8(line)) {
            badLine = lineNumber;
            reason = kNotUtf8;
            return false;
        }
        ImportLine read{ParseLine(line), lineNumber,
                        static_cast<int>(QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size())).size())};
        if (read.record.page == 0)
            continue;
        if (!CheckImportedRecord(read.record, pageCount, reason)) {
            badLine = lineNumber;
            return false;
        }
        lines.push_back(std::move(read));
    }
    return true;
}

} // namespace pagemark
