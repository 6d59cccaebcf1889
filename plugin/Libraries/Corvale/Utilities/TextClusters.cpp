/*
 * Decodes one UTF-8 character, taking its length from the lead byte and folding in six bits from
 * each continuation byte.
 */
#include "Libraries/Corvale/Utilities/TextClusters.h"

namespace textclusters {

char32_t DecodeAt(std::string_view text, size_t at, size_t& next)
{
    const auto byte = static_cast<unsigned char>(text[at]);
    const int length = byte < 0xC0 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : byte < 0xF8 ? 4 : 1;
    char32_t c = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
    size_t end = at + 1;
    for (int k = 1; k < length; ++k, ++end) {
        if (end >= text.size() || (static_cast<unsigned char>(text[end]) & 0xC0) != 0x80) {
            next = at + 1;
            return byte;
        }
        // Example: C3 A9 gives length 2 and lead bits 0x03, then (0x03 << 6) | 0x29 = 0xE9.
        c = (c << 6) | (static_cast<unsigned char>(text[end]) & 0x3F);
    }
    next = end;
    return c;
}

} // namespace textclusters
