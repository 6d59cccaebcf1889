// Texts the split shows in more than one place.
#pragma once

#include <string>
#include <vector>

#include "host/cabinet.h"
#include "host/text_controls.h"

namespace SplitMessages {

// A page-range text that cannot be read (the dialog's check and the split).
inline constexpr const char* kPageRangeMessage =
    "What you have typed for the page numbers does not make sense. Type page numbers or page ranges separated by "
    "commas.  Use 'even' and 'odd' to modify.  Semicolon ';' separates files. Examples: '1-20 odd' or "
    "'1-5,8,12-30 even, 40-45' Typing '23-11 odd' would split odd numbered pages in reverse order, starting with "
    "23.";

// A page-range text with no page in it.
inline constexpr const char* kPageRangeEmpty =
    "There are no page numbers to split by. Type page numbers or page ranges, for example '1-5;6-10'.";

// A page that the document does not have, with the number it has.
inline std::string PageOutOfRange(int page, int pageCount)
{
    return "There is no page " + std::to_string(page) + ": the document has " + std::to_string(pageCount) +
           (pageCount == 1 ? " page" : " pages") + ". Splitting will now cancel.";
}

// What a split in the window made: how many files, the folder, and the
// first names (the rest counted), one a line; a name's own control
// characters are written out (host::quoteControls), so that a line break
// in a name cannot make it look like two files.
inline std::string SplitSummary(const host::ASCab& outputs)
{
    constexpr size_t kNamesShown = 10;
    const std::vector<std::string> keys = outputs.keys();
    if (keys.empty())
        return "The split made no files.";
    const auto folderOf = [](const std::string& path) { return path.substr(0, path.find_last_of('/') + 1); };
    const auto nameOf = [](const std::string& path) { return path.substr(path.find_last_of('/') + 1); };
    using host::quoteControls;
    const std::string first = outputs.getString(keys.front(), "");
    std::string text = "The document was split into " + std::to_string(keys.size()) +
                       (keys.size() == 1 ? " file" : " files") + " in " + quoteControls(folderOf(first)) + ":";
    for (size_t i = 0; i < keys.size() && i < kNamesShown; ++i) {
        const std::string path = outputs.getString(keys[i], "");
        text += "\n" + quoteControls(folderOf(path) == folderOf(first) ? nameOf(path) : path);
    }
    if (keys.size() > kNamesShown)
        text += "\nand " + std::to_string(keys.size() - kNamesShown) + " more.";
    return text;
}

} // namespace SplitMessages
