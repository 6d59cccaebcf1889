// The page-mark text file: UTF-8 (UTF-16 with its byte-order mark is read
// too, as every user's text file is: host/user_text.h), no header, one
// record per mark, the page number and the five values joined by TABs,
// each record followed by line feed, carriage return and line feed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SM/Engine/PageMarks/PageMarkFormat.h"

namespace pagemark {

// One record as the export writes it. A TAB or line break inside a value
// would split the record differently when read back, and any other control
// character would reach the file as it is: each is written as a blank
// (the import reads the file as it stands, so no escape is written that
// it would take for text).
std::string FormatRecord(const Record& record);

// One line (without its line end) as the import reads it: the page is the
// text before the first TAB read as a decimal number (0 when it is none),
// value k the text after the k-th TAB up to the next one; missing values
// are empty and text after a sixth TAB is ignored.
Record ParseLine(std::string_view line);

// A record of an import with where it came from.
struct ImportLine {
    Record record;
    int lineNumber = 0; // 1-based
    int length = 0;     // characters of the line
};

// A mark that comes from outside the document, made ready for a document
// of `pageCount` pages: its page must be one of them and its file name
// usable (it is cleaned: CleanFileName); bytes that are not UTF-8 become
// replacement characters. False, with the reason in `reason`, when it
// cannot be used.
bool CheckImportedRecord(Record& record, int pageCount, std::string& reason);

// Reads a whole file's bytes for a document of `pageCount` pages, as text
// of host/user_text.h (UTF-8, or UTF-16 with its byte-order mark; a file
// it refuses, such as one with a NUL byte, is refused at the line it
// names): every line whose page reads as 0 (blank lines among them) is
// skipped; every other line must be UTF-8, pass CheckImportedRecord and be
// no longer than 1 MB (kMaxDelimitedValueLength). False at the first line
// that does not, with its number in `badLine` and the reason in `reason`:
// nothing of the file is to be used then.
bool ParseText(std::string_view bytes, int pageCount, std::vector<ImportLine>& lines, int& badLine,
               std::string& reason);

} // namespace pagemark
