// The CSV output: fields that any spreadsheet reads back, one row a line, a file that
// appears only when the report is finished, and no file written over
// unless the user chose it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ReportFixture.h"
#include "TestPaths.h"
#include "Libraries/Reports/HLXLog.h"

namespace {

using reporttest::Read;

// Every row is one line: a line break or any other control character in a
// field (a title, a file name) is written out as the result lines write it,
// and the row reads back with its delimiters and quotes where they were.
TEST(CsvOutput, FieldsWithDelimitersAndQuotesReadBackWholeAndEachRowIsOneLine)
{
    const struct {
        std::string field;
        std::string readBack;
    } cases[] = {
        {"plain", "plain"},
        {"a, b", "a, b"},
        {"say \"hi\"", "say \"hi\""},
        {"", ""},
        {"\"", "\""},
        {"two\r\nlines", "two\\r\\nlines"},
        {"end\n", "end\\n"},
        {"forged\r\nX,1,\"row\"", "forged\\r\\nX,1,\"row\""},
        {"tab\tand \x1b[2J", "tab\\tand \\x1b[2J"},
        {"next line \xC2\x85, caf\xC3\xA9", "next line \\u0085, caf\xC3\xA9"},
        {"a\u2028Processed OK\u2029b", "a\\u2028Processed OK\\u2029b"},
    };
    std::string row;
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        row += (row.empty() ? "" : ",") + CsvField(c.field);
        expected.push_back(c.readBack);
    }
    EXPECT_EQ(row.find_first_of("\r\n"), std::string::npos) << row;
    const auto rows = reporttest::ParseCsv(row + "\r\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], expected);
    EXPECT_EQ(CsvField("plain"), "plain");
}

TEST(CsvOutput, AppearsOnlyWhenClosedAndNeverOverAnExistingFileUnlessChosen)
{
    testsupport::ScratchFolder folder;
    const std::string target = folder.file("report.csv");
    std::ofstream(target) << "keep";

    ASSERT_TRUE(HLXOpenLogFileAt(target, false));
    HLXLogStr("row\r\n");
    HLXAbandonLogFile();
    EXPECT_EQ(Read(target), "keep");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
    HLXLogStr("ignored");

    ASSERT_TRUE(HLXOpenLogFileAt(target, false));
    HLXLogStr("");
    HLXLogStr("row\r\n");
    EXPECT_EQ(HLXCloseLogFile(), folder.file("report 2.csv"));
    EXPECT_EQ(Read(target), "keep");
    EXPECT_EQ(Read(folder.file("report 2.csv")), std::string(kCsvFirstLine) + "row\r\n");

    // A file the user chose in the save dialog is replaced.
    ASSERT_TRUE(HLXOpenLogFileAt(target, true));
    EXPECT_EQ(HLXCloseLogFile(), target);
    EXPECT_EQ(Read(target), kCsvFirstLine);
    EXPECT_FALSE(SafeToWriteToLog());
}

} // namespace
