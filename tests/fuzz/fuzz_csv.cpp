// Feeds arbitrary lines to the delimited-line splitter and the number reads.
// The first byte gives the separator, the second the qualifier, the rest is
// the line.
#include <cstdint>
#include <string>

#include "Services/Widgets/CCSVFile.h"
#include "Services/DelimitedLine.h"
#include "FuzzRequire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const char separator = static_cast<char>(data[0]);
    const char qualifiers[] = {0, '"', '\'', static_cast<char>(data[1])};
    const char qualifier = qualifiers[data[1] % 4];
    const std::string line(reinterpret_cast<const char*>(data) + 2, size - 2);

    const auto tokens = SplitDelimitedLine(line, separator, qualifier);
    Require(!tokens.empty() && tokens.size() <= kMaxDelimitedTokens);
    size_t bytes = 0;
    for (const auto& token : tokens)
        bytes += token.size();
    Require(bytes <= line.size());
    if (qualifier == 0 || qualifier == separator) {
        // Plain splitting loses nothing: the tokens rejoin to the line.
        std::string joined = tokens.front();
        for (size_t i = 1; i < tokens.size(); ++i)
            joined += separator + tokens[i];
        Require(joined == line);
    }
    for (const auto& token : tokens) {
        double number = 0;
        (void)CCSVFile::IsValidFloat(CString(token.c_str()), number);
    }
    return 0;
}
