/*
 * Cleans names decoded from UTF-8 code point by code point, fits them to a folder's file-name byte
 * limit by whole characters, and quotes and lists values for messages. FittedInFolder asks the
 * folder's limit and cuts only the stem, so the tail stays whole.
 */
#include "OutputNames.h"

#include <QString>
#include <unistd.h>
#include <vector>

#include "Utf8Text.h"
#include "host/text_breaks.h"
#include "host/text_controls.h"

namespace outputname {
namespace {

constexpr size_t kCommonNameLimit = 255;
constexpr size_t kQuotedCharacters = 100;

bool IsControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

bool IsBidiControl(char32_t c)
{
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool IsRefusedAscii(char32_t c)
{
    switch (c) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        return false;
    }
}

bool IsPortableAscii(char32_t c)
{
    static constexpr std::u32string_view kPunctuation = U",^&'@{}[]$=!-#()%.+~_";
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           kPunctuation.find(c) != std::u32string_view::npos;
}

bool Kept(char32_t c, Rules rules)
{
    if (IsControl(c) || IsBidiControl(c) || IsRefusedAscii(c))
        return false;
    switch (rules) {
    case Rules::Plain:
        return true;
    case Rules::NoFullStops:
        return c != '.';
    case Rules::PortableAscii:
        // Beyond ASCII only space separators go, such as the no-break space U+00A0; letters and
        // symbols of other scripts stay.
        return c < 0x80 ? IsPortableAscii(c) : QChar::category(c) != QChar::Separator_Space;
    }
    return true;
}

} // namespace

std::string CleanOutputName(std::string_view utf8, Rules rules)
{
    std::vector<Utf8PieceDecoder::Fault> faults;
    Utf8PieceDecoder decoder;
    const QString text =
        decoder.Decode(QByteArrayView(utf8.data(), static_cast<qsizetype>(utf8.size())), true, faults);
    QString cleaned;
    cleaned.reserve(text.size());
    size_t nextFault = 0;
    for (qsizetype i = 0; i < text.size();) {
        // Fault positions are QString indices taken in order, so they must rise through the text;
        // the unit at a fault becomes one "_".
        const bool faulty = nextFault < faults.size() && faults[nextFault].at == i;
        if (faulty)
            ++nextFault;
        char32_t c = text[i].unicode();
        qsizetype length = 1;
        // A surrogate pair is judged as one code point and copied or replaced whole; a lone
        // surrogate is judged by its own unit.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        if (faulty || !Kept(c, rules))
            cleaned += u'_';
        else
            cleaned += text.mid(i, length);
        i += length;
    }
    // Applies under every rule: ".hidden" becomes "_hidden" and ".." becomes "_.".
    if (cleaned.startsWith(u'.'))
        cleaned[0] = u'_';
    return cleaned.toStdString();
}

size_t FileNameByteLimit(const std::string& folder)
{
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    // pathconf gives -1 on failure or when there is no limit; a real limit is capped at 255, so
    // 1024 gives 255 and 143 stays 143.
    return limit > 0 && static_cast<size_t>(limit) < kCommonNameLimit ? static_cast<size_t>(limit)
                                                                      : kCommonNameLimit;
}

size_t CodePointCount(std::string_view utf8)
{
    size_t count = 0;
    for (const char c : utf8)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

namespace {

bool FitTo(std::string& stem, size_t limit, host::TextLength length)
{
    const size_t end = host::wholeCharactersEnd(stem, limit, length);
    // An end at or past the size means the stem already fits and stays untouched.
    if (end >= stem.size())
        return false;
    stem.resize(end);
    return true;
}

} // namespace

bool FitToBytes(std::string& stem, size_t bytes) { return FitTo(stem, bytes, host::TextLength::Bytes); }

bool FitToCodePoints(std::string& stem, size_t count) { return FitTo(stem, count, host::TextLength::CodePoints); }

std::string FittedInFolder(const std::string& folder, std::string stem, const std::string& tail, bool* shortened)
{
    // An empty folder means the current directory, which pathconf is asked about instead.
    const size_t limit = FileNameByteLimit(folder.empty() ? std::string(".") : folder);
    // The tail is never cut: with limit 255 and tail ".pdf" the stem gets 251 bytes, and a tail at
    // or past the limit leaves the stem a budget of 0.
    const bool cut = FitToBytes(stem, limit > tail.size() ? limit - tail.size() : 0);
    if (shortened)
        *shortened = cut;
    return folder + stem + tail;
}

std::string Abridged(std::string_view utf8)
{
    // Control characters are written out after the cut, so their escapes never count against the
    // hundred code points.
    return host::quoteControls(host::shortened(utf8, kQuotedCharacters, host::TextLength::CodePoints, "\u2026"));
}

std::string Quoted(std::string_view utf8)
{
    return "\"" + Abridged(utf8) + "\"";
}

std::string QuotedList(const std::vector<std::string>& values, size_t shown)
{
    std::vector<std::string> items;
    for (size_t i = 0; i < values.size() && i < shown; ++i)
        items.push_back(Quoted(values[i]));
    // With 12 values and shown 10, ten are quoted and "2 more" ends the list.
    if (values.size() > items.size())
        items.push_back(std::to_string(values.size() - items.size()) + " more");
    return Listed(items);
}

std::string Listed(const std::vector<std::string>& items)
{
    std::string list;
    for (size_t i = 0; i < items.size(); ++i)
        list += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
    return list;
}

} // namespace outputname
