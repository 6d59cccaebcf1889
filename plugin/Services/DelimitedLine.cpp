/*
 * Cuts one line into tokens: a plain cut at each separator when the qualifier is 0 or equals it,
 * otherwise a byte-by-byte scan that tracks whether a qualified field is open.
 */
#include "DelimitedLine.h"

namespace {

std::vector<std::string> SplitPlain(std::string_view line, char separator)
{
    std::vector<std::string> tokens;
    size_t position = 0;
    // Stops after 99 cuts, so the final substr makes the 100th token hold the rest; a line without
    // a separator gives one token.
    for (size_t found = line.find(separator); found != std::string_view::npos && tokens.size() < kMaxDelimitedTokens - 1;
         found = line.find(separator, position)) {
        tokens.emplace_back(line.substr(position, found - position));
        position = found + 1;
    }
    tokens.emplace_back(line.substr(position));
    return tokens;
}

std::vector<std::string> SplitQualified(std::string_view line, char separator, char qualifier)
{
    std::vector<std::string> tokens;
    size_t position = 0;
    for (;;) {
        std::string token;
        bool quoted = position < line.size() && line[position] == qualifier;
        if (quoted)
            ++position;
        for (; position < line.size(); ++position) {
            const char byte = line[position];
            // Inside quotes a doubled qualifier adds one and a lone one closes quoting; the
            // field's later bytes are then read unquoted.
            if (quoted && byte == qualifier) {
                if (position + 1 < line.size() && line[position + 1] == qualifier) {
                    token += qualifier;
                    ++position;
                } else {
                    quoted = false;
                }
            } else if (!quoted && byte == separator) {
                break;
            } else if (byte != qualifier) {
                token += byte;
            }
        }
        // Later fields are still scanned, only not kept.
        if (tokens.size() < kMaxDelimitedTokens)
            tokens.push_back(std::move(token));
        // A trailing separator loops once more and gives an empty last token.
        if (position >= line.size())
            break;
        ++position; // past the separator
    }
    return tokens;
}

} // namespace

std::vector<std::string> SplitDelimitedLine(std::string_view line, char separator, char qualifier)
{
    if (qualifier == 0 || qualifier == separator)
        return SplitPlain(line, separator);
    return SplitQualified(line, separator, qualifier);
}
