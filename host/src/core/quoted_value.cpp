#include "host/quoted_value.h"

namespace host {

std::string quotedExcerpt(std::string_view value)
{
    size_t characters = 0;
    size_t cut = value.size();
    for (size_t i = 0; i < value.size(); ++i) {
        // A byte that does not continue a UTF-8 sequence starts a character.
        if ((static_cast<unsigned char>(value[i]) & 0xC0) == 0x80)
            continue;
        if (characters == kQuotedCharacters)
            cut = i;
        ++characters;
    }
    if (characters <= kQuotedCharacters)
        return std::string(value);
    return std::string(value.substr(0, cut)) + "... (" + std::to_string(characters) + " characters)";
}

} // namespace host
