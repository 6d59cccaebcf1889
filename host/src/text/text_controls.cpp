/*
 * Makes control characters in UTF-8 text visible as escapes, or blanks them with spaces, walking
 * sequence by sequence with utf8SequenceLength; controlAt decides what counts as a control: C0,
 * DEL, C1, and U+2028 and U+2029.
 */
#include "host/text_controls.h"

#include "host/text.h"

namespace host {
namespace {

constexpr char kHex[] = "0123456789abcdef";

// The code point of the control character of `length` bytes `text` starts
// with, or -1 when it starts with another character.
long controlAt(std::string_view text, size_t length)
{
    // C2 85 gives 0x85; E2 80 A9 gives 0x2000 + (0xA9 - 0x80) = 0x2029.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    if (length == 1 && (byte(0) < 0x20 || byte(0) == 0x7F))
        return byte(0);
    // U+0080 to U+009F: C2 followed by 80 to 9F.
    if (length == 2 && byte(0) == 0xC2 && byte(1) <= 0x9F)
        return byte(1);
    // U+2028 and U+2029: E2 80 A8 and E2 80 A9.
    if (length == 3 && byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9))
        return 0x2000 + (byte(2) - 0x80);
    return -1;
}

} // namespace

std::string quoteControls(std::string_view text)
{
    std::string quoted;
    quoted.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const size_t length = utf8SequenceLength(text, 0);
        // A byte that begins no valid sequence is written as its hex, FF as \xff, and only that
        // byte is consumed.
        if (length == 0) {
            quoted += std::string("\\x") + kHex[lead >> 4] + kHex[lead & 0xF];
            text.remove_prefix(1);
            continue;
        }
        const long control = controlAt(text, length);
        if (control == '\n')
            quoted += "\\n";
        else if (control == '\r')
            quoted += "\\r";
        else if (control == '\t')
            quoted += "\\t";
        else if (control >= 0 && control < 0x80)
            quoted += std::string("\\x") + kHex[control >> 4] + kHex[control & 0xF];
        else if (control >= 0)
            quoted += std::string("\\u") + kHex[control >> 12] + kHex[(control >> 8) & 0xF] + kHex[(control >> 4) & 0xF]
                      + kHex[control & 0xF];
        else
            quoted.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return quoted;
}

std::string blankControls(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());
    while (!text.empty()) {
        const size_t length = utf8SequenceLength(text, 0);
        // Bad bytes are kept as they are here, and each control sequence becomes one space, so CR
        // LF gives two.
        if (length == 0) {
            kept += text[0];
            text.remove_prefix(1);
            continue;
        }
        if (controlAt(text, length) >= 0)
            kept += ' ';
        else
            kept.append(text.substr(0, length));
        text.remove_prefix(length);
    }
    return kept;
}

} // namespace host
