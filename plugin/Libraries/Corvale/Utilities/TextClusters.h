// Reading UTF-8 text a character at a time. Where text may be cut (whole
// characters, line breaks) is the host's line breaker: host/text_breaks.h.
#pragma once

#include <cstddef>
#include <string_view>

namespace textclusters {

// The character that starts at byte `at` (which must lie within `text`);
// `next` becomes the byte after it. A byte that starts no valid sequence is
// read as one character of its own value.
char32_t DecodeAt(std::string_view text, size_t at, size_t& next);

} // namespace textclusters
