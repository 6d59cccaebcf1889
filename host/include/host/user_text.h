// The text of a file a user gives to be read line by line: a bookmark list,
// a keyword list, a page-mark file, a merge control file, a sequence file.
// Every reader of such a file turns its bytes into text here, so that each
// reads the same encodings and refuses the same faults in the same words:
//
// - UTF-16 of either byte order with its byte-order mark is decoded
//   strictly, by the one UTF-16 decoder (utf16_text.h): a surrogate without
//   its other half, or a file cut inside a code unit, refuses the file,
//   named by its line. So does a NUL character (U+0000), which no reader
//   takes for text.
// - Anything else is UTF-8, its byte-order mark taken off, its bytes handed
//   on as they are: what a byte that is not UTF-8 means is each reader's to
//   say. A NUL byte refuses it, named by its first line that holds one, as
//   text that may be UTF-16 saved without its mark (nul_bytes.h).
//
// The lines a refusal names are counted as every reader counts them: LF,
// CR LF and CR end a line.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

struct UserText {
    // The text as UTF-8 (without a byte-order mark); empty when refused.
    std::string text;
    // Why the file is not read, after the line it names; empty when read.
    std::string reason;
    // That line, counted from 1; 0 when read.
    int line = 0;

    bool read() const { return reason.empty(); }
    // "Line N: <reason>".
    std::string message() const;
};

UserText decodeUserText(std::string_view bytes);

// The lines of such text, split at each LF, each without its end (LF, or
// CR LF; a CR the text ends with too); a text that ends with a line end has
// no empty line after it.
std::vector<std::string_view> userTextLines(std::string_view text);

// The same of the file at `path`, read whole; nothing when it is no regular
// file (a pipe or a device is never opened: reading it could wait for
// ever) or cannot be read, which its reader says in its own words.
std::optional<UserText> readUserTextFile(const std::string& path);

// "<file> was not read. Line N: <reason>", `file` naming it ("The control
// file /a/b.txt").
std::string userTextRefusal(const std::string& file, const UserText& text);

} // namespace host
