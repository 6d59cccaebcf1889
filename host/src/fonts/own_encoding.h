// The characters of a standard font that keeps its own encoding (Symbol,
// ZapfDingbats), each with its code in that encoding.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace host {

// By the font's name as its metrics give it; empty for a font with
// WinAnsiEncoding or when the font's files cannot be read. Read once.
const std::unordered_map<char32_t, uint8_t>& ownEncodingCodes(std::string_view fontName);

} // namespace host
