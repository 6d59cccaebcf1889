#include "host/user_text.h"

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

// The line character `at` of `text` stands on.
int LineAt(const QString& text, qsizetype at)
{
    int line = 1;
    for (qsizetype i = 0; i < at; ++i)
        if (text[i] == u'\r' || (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')))
            ++line;
    return line;
}

UserText DecodeUtf16(std::string_view bytes, Utf16Order order)
{
    std::vector<Utf16PieceDecoder::Fault> faults;
    const QString text = Utf16PieceDecoder(order).decode(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())).sliced(2), true, faults);
    if (!faults.empty())
        return Refused(LineAt(text, faults.front().at), utf16FaultReason(faults.front()).toStdString());
    UserText decoded;
    decoded.text = text.toUtf8().toStdString();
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
    if (const int nul = firstLineWithNul(bytes))
        return Refused(nul, nulByteReason());
    if (bytes.substr(0, kUtf8Mark.size()) == kUtf8Mark)
        bytes.remove_prefix(kUtf8Mark.size());
    UserText decoded;
    decoded.text = std::string(bytes);
    return decoded;
}

std::optional<UserText> readUserTextFile(const std::string& path)
{
    // Only a regular file is opened, without waiting.
    try {
        return decodeUserText(readWholeFile(ASPathName(path)));
    } catch (const HostError&) {
        return std::nullopt;
    }
}

std::string userTextRefusal(const std::string& file, const UserText& text)
{
    return file + " was not read. " + text.message();
}

} // namespace host
