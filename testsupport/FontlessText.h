// Texts of characters no installed font has, for the tests that check that
// text work grows in step with the text.
#pragma once

#include <cstddef>
#include <string>

namespace testsupport {

// `n` (at most 655,360) different characters no installed font has: the
// unassigned planes 4 to 13. (Private use is no such place: fonts give
// it glyphs of their own, Tibetan fonts their stacks.)
inline std::u32string FontlessCharacters(size_t n)
{
    std::u32string text;
    text.reserve(n);
    for (size_t i = 0; i < n; ++i)
        text += char32_t(0x40000 + i);
    return text;
}

} // namespace testsupport
