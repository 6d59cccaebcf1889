// Splitting one line of a delimited text file into tokens.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A line holds at most this many tokens.
inline constexpr size_t kMaxDelimitedTokens = 100;

// Without a qualifier (0): the line is cut at every separator byte; empty
// fields are empty tokens; from the 100th field on, the rest of the line,
// separators included, is the last token. A line always gives at least one
// token.
//
// With a qualifier: a field that begins with the qualifier runs to the next
// lone qualifier, separators included, and a doubled qualifier inside it
// stands for one qualifier character; any other qualifier character is
// dropped. Empty fields are empty tokens. Fields after the 100th are dropped.
std::vector<std::string> SplitDelimitedLine(std::string_view line, char separator, char qualifier);
