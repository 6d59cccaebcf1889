// The bytes of text files as users save them, for the readers' tests.
#pragma once

#include <string>

namespace testsupport {

// UTF-16 code units (lone surrogates as given) in the byte order asked for,
// the byte-order mark first.
inline std::string utf16WithMark(const std::u16string& units, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : units) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

} // namespace testsupport
