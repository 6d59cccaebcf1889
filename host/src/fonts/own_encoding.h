// The characters of a standard font that keeps its own encoding (Symbol,
// ZapfDingbats), each with its code in that encoding.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace host {

// By the font's name as its metrics give it; empty for a font with
// WinAnsiEncoding or when the font's files cannot be read. Read once.
const std::unordered_map<char32_t, uint8_t>& ownEncodingCodes(std::string_view fontName);

// The other way: the character each code stands for, as a reader should
// get it back (0 for a code without a glyph). Where a glyph stands for two
// characters, the letter rather than its compatibility twin (Greek Omega,
// Delta and mu, not the ohm, increment and micro signs).
const std::array<char32_t, 256>& ownEncodingCharacters(std::string_view fontName);

} // namespace host
