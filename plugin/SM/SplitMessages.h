// Texts the split shows in more than one place.
#pragma once

namespace SplitMessages {

// A page-range text that cannot be read (the dialog's check and the split).
inline constexpr const char* kPageRangeMessage =
    "What you have typed for the page numbers does not make sense. Type page numbers or page ranges separated by "
    "commas.  Use 'even' and 'odd' to modify.  Semicolon ';' separates files. Examples: '1-20 odd' or "
    "'1-5,8,12-30 even, 40-45' Typing '23-11 odd' would split odd numbered pages in reverse order, starting with "
    "23.";

} // namespace SplitMessages
