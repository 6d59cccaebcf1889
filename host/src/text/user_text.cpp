/*
 * Turns the bytes of a user's text file into UTF-8 text, or into a refusal that names a line and a
 * reason. Bytes with a UTF-16 mark are decoded whole. If that decoding hits a fault, its line is
 * found by running the line-counting check over the same bytes. Other bytes pass unchanged, apart
 * from a NUL check and the removal of a UTF-8 mark.
 */
#include "host/user_text.h"

#include <QBuffer>
#include <QString>
#include <vector>

#include "host/core.h"
#include "host/files.h"
#include "host/nul_bytes.h"
#include "host/utf16_text.h"

namespace host {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

UserText Refused(int line, std::string reason)
{
    UserText refused;
    refused.line = line;
    refused.reason = std::move(reason);
    return refused;
}

UserText DecodeUtf16(std::string_view bytes, Utf16Order order)
{
    // Skips the two-byte mark, so the caller must have found one. fromRawData does not copy, so
    // bytes must outlive body.
    const QByteArray body = QByteArray::fromRawData(bytes.data() + 2, static_cast<qsizetype>(bytes.size()) - 2);
    std::vector<Utf16PieceDecoder::Fault> faults;
    const QString text = Utf16PieceDecoder(order).decode(body, true, faults);
    if (!faults.empty()) {
        // Its line, as the data files' reader counts it.
        QBuffer faulty;
        faulty.setData(body);
        faulty.open(QIODevice::ReadOnly);
        return Refused(checkUtf16Text(faulty, order).line, utf16FaultReason(faults.front()).toStdString());
    }
    UserText decoded;
    decoded.text = text.toUtf8().toStdString();
    // Checked after decoding, so a NUL is reported by its line in the decoded text.
    if (const int nul = firstLineWithNul(decoded.text))
        return Refused(nul, "the character U+0000 (NUL) is not text; remove it from the line.");
    return decoded;
}

} // namespace

std::string UserText::message() const { return "Line " + std::to_string(line) + ": " + reason; }

UserText decodeUserText(std::string_view bytes)
{
    const Utf16Order order = utf16MarkAt(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (order != Utf16Order::None)
        return DecodeUtf16(bytes, order);
    // A nonzero result is the line of the first NUL. The check runs before the UTF-8 mark is
    // removed, and the bytes are not otherwise checked as UTF-8.
    if (const int nul = firstLineWithNul(bytes))
        return Refused(nul, nulByteReason());
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        bytes.remove_prefix(kUtf8Mark.size());
    UserText decoded;
    decoded.text = std::string(bytes);
    return decoded;
}

std::vector<std::string_view> userTextLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // One trailing CR is dropped so CRLF and LF lines match. A final newline adds no empty
        // line: "a\r\nb\n" gives "a" and "b", while "a\n\n" gives "a" and an empty line.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::optional<UserText> readUserTextFile(const std::string& path)
{
    // Only a regular file is opened, without waiting.
    try {
        return decodeUserText(readWholeFile(ASPathName(path)));
    } catch (const HostError&) {
        // Only HostError becomes an empty result; other exceptions pass to the caller.
        return std::nullopt;
    }
}

std::string userTextRefusal(const std::string& file, const UserText& text)
{
    return file + " was not read. " + text.message();
}

} // namespace host
