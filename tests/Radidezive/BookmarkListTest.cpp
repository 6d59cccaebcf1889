// Reading bookmark lists: which rows a list gives and which of its lines
// are named as skipped or mended.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Radidezive/Engine/BookmarkList.h"

namespace {

// "title@level:page" (page counted from 0), with "/fit" when the fit index
// is not 4 (the "Fit" the cases mostly use) and "*zoom" when a zoom is kept.
std::vector<std::string> Rows(const BookmarkListReading& reading)
{
    // Builds one string per row so a whole reading compares as one vector. In the cases, fit code
    // 3 reads as fit index 4, so those rows show no "/fit".
    std::vector<std::string> rows;
    for (const BookmarkListRow& row : reading.rows) {
        std::string text = row.title + "@" + std::to_string(row.level) + ":" + std::to_string(row.pageIndex);
        if (row.fitIndex != 4)
            text += "/" + std::to_string(row.fitIndex);
        // Zoom shows only for fit index 1. In the cases, that is fit code 0 with an accepted zoom,
        // e.g. "0,D,0,4,150" gives "D@0:3/1*150". A zoom on any other fit, like "0,D,3,1,1e308",
        // leaves no trace.
        if (row.fitIndex == 1)
            text += "*" + std::to_string(row.zoomPercent);
        rows.push_back(text);
    }
    return rows;
}

// A message is expected to start with "Line N" and to hold a phrase.
using Note = std::pair<int, std::string>;

void ExpectNotes(const BookmarkListReading& reading, const std::vector<Note>& notes, const std::string& name)
{
    // ASSERT rather than EXPECT, so that a wrong count stops before the loop indexes past either
    // list. The joined messages show what the reading actually said.
    ASSERT_EQ(reading.messages.size(), static_cast<qsizetype>(notes.size()))
        << name << ": " << reading.messages.join(" | ").toStdString();
    for (size_t i = 0; i < notes.size(); ++i) {
        const std::string message = reading.messages[static_cast<qsizetype>(i)].toStdString();
        const std::string line = "Line " + std::to_string(notes[i].first);
        // rfind with position 0 can only match at the start, so this is a prefix test for "Line
        // N".
        EXPECT_EQ(message.rfind(line, 0), 0u) << name << ": " << message;
        const char after = message.size() > line.size() ? message[line.size()] : '\0';
        EXPECT_TRUE(after == ' ' || after == ':') << name << ": " << message;
        // The phrase may sit anywhere after the line number, so notes name only the part that
        // matters.
        EXPECT_NE(message.find(notes[i].second), std::string::npos) << name << ": " << message;
    }
}

// The cases run in order through one loop; each gives the bytes of a list, its separator, the
// document's page count and the expected rows and notes, with notes in the order the reading
// reports them.
TEST(BookmarkListReading, EachLineSkippedOrMendedIsNamedAndTheOthersAreReadAsWritten)
{
    struct Case {
        const char* name;
        std::string bytes;
        char separator;
        // The last page the page check allows. Pages are written from 1 and rows count from 0:
        // with 10 pages, "11" is noted but kept as index 10, and "-1" or "0" become index 0.
        int pages;
        std::vector<std::string> rows;
        std::vector<Note> notes;
    };
    const Case cases[] = {
        {"plain rows say nothing",
         "0,A,3,1\n1,B,3,2\n1,C,1,3\n0,D,0,4,150\n0,E,0,5\n",
         ',', 10,
         {"A@0:0", "B@1:1", "C@1:2/2", "D@0:3/1*150", "E@0:4/0"},
         {}},
        {"a line without a title is skipped; a level jump is kept",
         "0,A,3,1\n1,B,3,1\njust one field\n0,C,3,1\n2,D,3,2\n",
         ',', 10,
         {"A@0:0", "B@1:0", "C@0:0", "D@2:1"},
         {{3, "no title"}, {5, "level 2 follows level 0; 1 empty-titled bookmark was put above it"}}},
        {"a first row two levels deep",
         "2,X,3,1\n0,Y,3,1\n0,Z,3,1\n",
         ',', 10,
         {"X@2:0", "Y@0:0", "Z@0:0"},
         {{1, "first bookmark is at level 2; 2 empty-titled bookmarks were put above it"}}},
        {"negative levels",
         "0,A,3,1\n-1,B,3,1\n-2147483648,C,3,1\n",
         ',', 10,
         {"A@0:0", "C@0:0"},
         {{2, "level -1; it is skipped"}, {3, "below 0; the bookmark was put at the top level"}}},
        {"pages past the end and below 1",
         "0,A,3,2147483647\n0,B,3,4294967297\n0,C,3,-1\n0,D,3,0\n0,E,3,11\n0,F,3,10\n0,G,3,2x\n",
         ',', 10,
         {"A@0:2147483646", "B@0:2147483646", "C@0:0", "D@0:0", "E@0:10", "F@0:9", "G@0:1"},
         {{1, "page 2147483647 is past the last page (10)"},
          {2, "page 4294967297 is past the last page (10)"},
          {3, "page -1 is below 1"},
          {4, "page 0 is below 1"},
          {5, "page 11 is past the last page (10)"},
          {7, "the page \"2x\" is not a whole number; the bookmark goes to page 2"}}},
        {"zooms",
         "0,A,0,1,1e308\n0,B,0,1,150\n0,C,0,1,6000\n0,D,3,1,1e308\n0,E,0,1,\n",
         ',', 10,
         {"A@0:0/0", "B@0:0/1*150", "C@0:0/0", "D@0:0", "E@0:0/0"},
         {{1, "the zoom \"1e308\" is not a whole percentage from 1 to 4800"},
          {3, "the zoom \"6000\" is not a whole percentage"}}},
        {"fit codes",
         "0,A,9,1\n0,B,-1,1\n0,C,x,1\n",
         ',', 10,
         {"A@0:0/0", "B@0:0/0", "C@0:0/0"},
         {{1, "fit 9 is not a code from 0 to 7"}, {2, "fit -1 is not a code"}, {3, "the fit \"x\" is not a whole number"}}},
        {"Latin-1 lines",
         "0,\xC9l\xE9ment,3,1\n0,\xC3\x89t\xC3\xA9,3,2\n",
         ',', 10,
         {"\xC3\x89l\xC3\xA9ment@0:0", "\xC3\x89t\xC3\xA9@0:1"},
         {{1, "is not UTF-8 text; it was read as Latin-1"}}},
        {"quoted titles in a comma list",
         "0,\"A, with comma\",3,1\n0,\"multi\nline\",3,2\n0,\"\"q\"\",3,4\n0,\"say \"\"hi\"\"\",3,5\n0,\"unterminated,3,6\n",
         ',', 10,
         {"A, with comma@0:0", "multi line@0:1", "\"\"q\"\"@0:3", "say \"hi\"@0:4"},
         {{1, "the title in quotes was read whole"},
          {2, "runs on to line 3"},
          {4, "do not close before a comma; the title was read as it stands"},
          {5, "the title in quotes was read whole"},
          {6, "opening quote is not closed; the line is skipped"}}},
        {"quotes in a tab list are part of the title",
         "0\t\"A, b\"\t3\t2\n",
         '\t', 10,
         {"\"A, b\"@0:1"},
         {}},
        // Each over the bound of a data file's value, by one byte: a line
        // of a tab list, a quoted title that runs on over two lines of a
        // comma list.
        {"a line or a title longer than 1 MB",
         "0\tA\t3\t1\n0\t" + std::string((1 << 20) - 5, 'x') + "\t3\t1\n0\tC\t3\t1\n",
         '\t', 10,
         {"A@0:0", "C@0:0"},
         {{2, "is longer than 1 MB; it is skipped"}}},
        {"a quoted title longer than 1 MB",
         "0,\"" + std::string(600000, 'x') + "\n" + std::string(600000, 'y') + "\",3,1\n0,B,3,1\n",
         ',', 10,
         {"B@0:0"},
         {{1, "runs on to line 2"}, {1, "the title is longer than 1 MB; the line is skipped"}}},
        {"a header row, a blank line and an empty line",
         "Level,Title,Fit,Page\n0,A,3,1\n  ,  \n0,B,3,1\n\n0,C,3,1\n0,D,3,1\n",
         ',', 10,
         {"Title@0:0/0", "A@0:0", "B@0:0"},
         {{1, "the level \"Level\" is not a whole number; it was read as 0"},
          {1, "the fit \"Fit\" is not a whole number"},
          {1, "the page \"Page\" is not a whole number; the bookmark goes to page 1"},
          {3, "is blank; it is skipped"},
          {5, "is empty: the list ends there, and the 2 line(s) after it are not read"}}},
    };
    for (const Case& c : cases) {
        // Skipped and mended lines only add messages, so every case, even the ones that skip
        // lines, expects an empty error.
        const BookmarkListReading reading = ReadBookmarkListBytes(QByteArray::fromStdString(c.bytes), c.separator, c.pages);
        EXPECT_TRUE(reading.error.isEmpty()) << c.name;
        EXPECT_EQ(Rows(reading), c.rows) << c.name;
        ExpectNotes(reading, c.notes, c.name);
    }
}

TEST(BookmarkListReading, RowsDeeperThanAnOutlineHoldsArePutAtItsDeepestLevel)
{
    std::string list;
    for (int level = 0; level < 600; ++level)
        list += std::to_string(level) + ",T" + std::to_string(level) + ",3,1\n";
    // With one page, every row's page 1 is valid, so the only messages come from depth.
    const BookmarkListReading reading = ReadBookmarkListBytes(QByteArray::fromStdString(list), ',', 1);
    ASSERT_EQ(reading.rows.size(), 600u);
    // Row 512 is at the deepest level and gets no message. Rows 513 to 599 are lowered to it, one
    // message each: 600 - 513 = 87.
    EXPECT_EQ(reading.rows[512].level, kDeepestListLevel);
    EXPECT_EQ(reading.rows[599].level, kDeepestListLevel);
    EXPECT_EQ(reading.rows[599].title, "T599");
    ASSERT_EQ(reading.messages.size(), 600 - 513);
    EXPECT_TRUE(reading.messages.front().startsWith("Line 514: level 513 is deeper than the 513 levels"))
        << reading.messages.front().toStdString();
}

} // namespace
