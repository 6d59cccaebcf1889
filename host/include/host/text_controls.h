// Text shown to a person on a terminal or in a message, with its control
// characters written out: a file name or a value that holds a line break
// cannot end a line, forge a line of its own, move the cursor nor change
// the terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// `text` with every control character written out. Line breaks, carriage
// returns, TABs and the other C0 controls and DEL become \n, \r, \t or
// \xHH, the C1 controls (U+0080 to U+009F) \u0080 to \u009f, the line and
// paragraph separators (which a reader of Unicode lines takes as line ends
// too) \u2028 and \u2029, and a byte that is no part of a UTF-8 character
// \xHH.
std::string quoteControls(std::string_view text);

// `text` with each control character quoteControls writes out a blank
// instead, stray bytes kept: for a file its reader takes as it stands,
// where an escape would read as text.
std::string blankControls(std::string_view text);

} // namespace host
