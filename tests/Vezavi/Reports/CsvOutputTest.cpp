// The CSV output: fields that any spreadsheet reads back, a file that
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

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CsvOutput, FieldsWithDelimitersQuotesAndLineBreaksReadBackWhole)
{
    const std::vector<std::string> fields = {"plain", "a, b", "say \"hi\"", "two\r\nlines", "", "\"", "end\n"};
    std::string row;
    for (const std::string& field : fields)
        row += (row.empty() ? "" : ",") + CsvField(field);
    const auto rows = reporttest::ParseCsv(row + "\r\n");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], fields);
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
