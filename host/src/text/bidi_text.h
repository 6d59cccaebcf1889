// What the host's parts that run the bidirectional algorithm share (text
// drawing, a line's characters in visual order): the text in the UTF-16 it
// takes, and a paragraph's direction as its level.
#pragma once

#include <string>
#include <unicode/ubidi.h>

#include "host/text_breaks.h"

namespace host::detail {

// Appends `c`'s UTF-16 code units (a surrogate pair past U+FFFF).
inline void appendUtf16(std::u16string& out, char32_t c)
{
    if (c >= 0x10000) {
        out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
        out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
        out += static_cast<char16_t>(c);
    }
}

// The paragraph level ubidi_setPara takes for `direction`: `Auto` lets the
// text's first strong letter decide.
inline UBiDiLevel paragraphLevel(TextDirection direction)
{
    return direction == TextDirection::RightToLeft  ? 1
           : direction == TextDirection::LeftToRight ? 0
                                                     : UBIDI_DEFAULT_LTR;
}

} // namespace host::detail
