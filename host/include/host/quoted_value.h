// Values quoted in messages.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// A value as a message quotes it: whole up to kQuotedCharacters code
// points (of UTF-8), else the whole characters within its first
// kQuotedCharacters (wholeCharactersEnd, host/text_breaks.h) and how long
// it is ("... (1048576 characters)"), so that a message about a huge value
// stays a line a person reads.
constexpr size_t kQuotedCharacters = 100;
std::string quotedExcerpt(std::string_view value);

} // namespace host
