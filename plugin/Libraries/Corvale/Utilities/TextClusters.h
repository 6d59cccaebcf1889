// Where UTF-8 text may be cut when it wraps: between whole characters, and
// never between a character and the marks, joiners and modifiers that are
// drawn with it.
#pragma once

#include <cstddef>
#include <string_view>

namespace textclusters {

// The character that starts at byte `at` (which must lie within `text`);
// `next` becomes the byte after it. A byte that starts no valid sequence is
// read as one character of its own value.
char32_t DecodeAt(std::string_view text, size_t at, size_t& next);

// Whether `c` is drawn together with the character `previous` before it: a
// combining mark, a joiner, a variation selector, an emoji modifier or tag,
// or any character after a zero-width joiner.
bool JoinsPrevious(char32_t previous, char32_t c);

// The first byte after `at` where `text` may be cut (text.size() at the
// end); `at` must start a character.
size_t NextCut(std::string_view text, size_t at);

} // namespace textclusters
