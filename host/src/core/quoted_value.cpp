#include "host/quoted_value.h"

#include "host/text_breaks.h"

namespace host {

std::string quotedExcerpt(std::string_view value)
{
    size_t characters = 0;
    for (const char c : value)
        // A byte that does not continue a UTF-8 sequence starts a character.
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++characters;
    if (characters <= kQuotedCharacters)
        return std::string(value);
    const size_t cut = wholeCharactersEnd(value, kQuotedCharacters, TextLength::CodePoints);
    return std::string(value.substr(0, cut)) + "... (" + std::to_string(characters) + " characters)";
}

} // namespace host
