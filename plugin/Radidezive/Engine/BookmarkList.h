// Reading a bookmark list: a comma-separated ("*.csv") or tab-separated
// ("*.txt") text file with one bookmark a line: level (0 the top), title,
// fit code 0..7, page from 1 and zoom percent.
//
// Every line that is skipped or read otherwise than it is written gets a
// message naming its line ("Line 7: ..."); nothing is changed without a
// word.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

// The deepest level a list row can take: the outline of a document holds
// 513 levels (0 to 512), and deeper rows are put at this one.
inline constexpr long kDeepestListLevel = 512;

// One row of a bookmark list, ready to add.
struct BookmarkListRow {
    int line = 0;
    long level = 0;
    std::string title;
    // Into FitTypeName: the code in the file plus one, 0 when the zoom of a
    // code-0 row is missing or outside 1..4800.
    long fitIndex = 0;
    // 0-based.
    long pageIndex = 0;
    long zoomPercent = -1;
};

struct BookmarkListReading {
    std::vector<BookmarkListRow> rows;
    // "Line N: ..." for each line skipped or mended, in the order of the
    // lines.
    QStringList messages;
    // Set when the list cannot be read at all (nothing is added then).
    QString error;
};

// The rows of the bytes of a list. Reading stops at the first empty line.
// A line that is not UTF-8 is read as Latin-1. A line without a title, a
// blank line or a row at level -1 is skipped; a level below -1 is read as
// the top level, a level deeper than kDeepestListLevel as that level; a
// row more than one level deeper than the row before it keeps its level
// (the rows it adds get empty-titled bookmarks above it). In a comma list
// a title in double quotes is read whole, commas, doubled quotes and line
// ends included. A line or a title longer than 1 MB is skipped with a note.
// With `pageCount` 0 or more, a page past it is named (the bookmark is made
// without a destination).
BookmarkListReading ReadBookmarkListBytes(const QByteArray& bytes, char separator, int pageCount = -1);

// The list at `path`, by its type: a comma for "*.csv", a tab for "*.txt".
// Its bytes are text as every user's text file is (host/user_text.h):
// UTF-8, or UTF-16 with its byte-order mark; a file that text refuses
// (one that holds a NUL byte, UTF-16 with a code unit that is not) is
// refused, named by the line it names. Anything but a regular file (a
// folder, a pipe, a device) is refused without being opened, as is a file
// larger than a data file may be (kMaxDelimitedFileBytes).
BookmarkListReading ReadBookmarkList(const QString& path, int pageCount = -1);
