// Feeds arbitrary bytes to the bookmark list reader. The first byte picks
// the separator (even: comma, odd: tab) and the page count (the byte / 2),
// the rest is the list.
#include <QUtf8StringView>
#include <cstdint>

#include "FuzzRequire.h"
#include "Radidezive/Engine/BookmarkList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const char separator = data[0] % 2 == 0 ? ',' : '\t';
    const int pages = data[0] / 2;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size) - 1);
    const BookmarkListReading reading = ReadBookmarkListBytes(bytes, separator, pages);
    Require(reading.error.isEmpty());
    const qsizetype lines = bytes.count('\n') + 1;
    int previousLine = 0;
    for (const BookmarkListRow& row : reading.rows) {
        // Rows come in the order of their lines, each at a level an outline
        // holds, with a fit of the table and a page from the first on.
        Require(row.line > previousLine && row.line <= lines);
        Require(row.level >= 0 && row.level <= kDeepestListLevel);
        Require(row.fitIndex >= 0 && row.fitIndex <= 8);
        Require(row.pageIndex >= 0);
        Require(row.fitIndex != 1 || (row.zoomPercent >= 1 && row.zoomPercent <= 4800));
        Require(QUtf8StringView(row.title.data(), static_cast<qsizetype>(row.title.size())).isValidUtf8());
        previousLine = row.line;
    }
    for (const QString& message : reading.messages)
        Require(message.startsWith("Line "));
    return 0;
}
