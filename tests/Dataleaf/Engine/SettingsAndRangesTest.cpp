// The settings view of a merge (output paths, cleaned names, defaults) and
// the record and page range texts.
#include <gtest/gtest.h>

#include "Dataleaf/Engine/CDPProSettings.h"
#include "Dataleaf/Engine/DataleafParams.h"
#include "Dataleaf/Engine/RangeTexts.h"
#include "host/cabinet.h"

using namespace dataleaf;

namespace {

// Each case fills a fresh cabinet and checks the output path. With separate files, a %s stays
// where each record's part goes. With one file named from a column, the cleaned column name itself
// is used ("Last Name" gives Last_Name). An empty custom name with separate files leaves only
// "%s", and with no folder set the path starts at "/".
TEST(DataleafSettings, OutputPathPatterns)
{
    // A null column or folder means that key is never written, so the settings see it as unset.
    struct Case {
        int naming;
        bool separate;
        const char* custom;
        const char* column;
        const char* folder;
        std::string expected;
    } cases[] = {
        {kCustomName, true, "Letters", nullptr, "/Users/a/out", "/Users/a/out/Letters%s.pdf"},
        {kCustomName, false, "Letters", nullptr, "/Users/a/out", "/Users/a/out/Letters.pdf"},
        {kNameFromColumn, true, "Letters", "Last Name", "/Users/a/out", "/Users/a/out/%s.pdf"},
        {kNameFromColumn, false, "Letters", "Last Name", "/Users/a/out", "/Users/a/out/Last_Name.pdf"},
        {kCustomName, false, "Report 2024/Q1", nullptr, "/o", "/o/Report_2024_Q1.pdf"},
        {kCustomName, false, ".hidden", nullptr, "/o", "/o/_hidden.pdf"},
        {kCustomName, false, "a,b(1)", nullptr, "/o", "/o/a,b(1).pdf"},
        {kCustomName, false, "../../etc/x", nullptr, "/o", "/o/_._.._etc_x.pdf"},
        {kCustomName, true, "", nullptr, "/o", "/o/%s.pdf"},
        {kCustomName, false, "x", nullptr, nullptr, "/x.pdf"},
    };
    for (const Case& c : cases) {
        // The cabinet is built inside the loop so that a column or folder written by an earlier
        // case cannot show up in a case that leaves it unset.
        host::ASCab cab;
        cab.putInteger(kFilenameCombo, c.naming);
        cab.putBoolean(kSaveSeparate, c.separate);
        cab.putString(kCustomFilename, c.custom);
        if (c.column)
            cab.putString(kFormFieldName, c.column);
        if (c.folder)
            cab.putString(kOutputPath, c.folder);
        EXPECT_EQ(CDPProSettings(cab).GetSaveToFileSpec(), c.expected) << c.custom;
    }
}

// A leading dot and every slash, backslash, colon, blank, control or bidirectional control
// character become "_". Other dots stay, so "../x" gives "_._x" and ".." gives "_.", while letters
// of any script pass through unchanged.
TEST(DataleafSettings, CleanedNamesStayInTheirFolder)
{
    struct Case {
        std::string name;
        std::string expected;
    } cases[] = {
        {"A/B Co.", "A_B_Co."}, {".env", "_env"},         {"../x", "_._x"},         {"..", "_."},
        {"a\\b:c", "a_b_c"},    {"Zoë Brontë", "Zoë_Brontë"}, {"emoji \xF0\x9F\x98\x80", "emoji_\xF0\x9F\x98\x80"},
        // Letters of every script stay, so that records can be told apart,
        // and so does every character a file system takes but blanks.
        {"Anna M\xC3\xBCller", "Anna_M\xC3\xBCller"}, {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D/x", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D_x"},
        {"\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D"},
        {"\xF0\x9D\x90\x80", "\xF0\x9D\x90\x80"}, // a letter outside the BMP
        // No control or bidirectional control: "gnp.exe" never shows as
        // "exe.png".
        {"Invoice\xE2\x80\xAEgnp.exe\x7F", "Invoice_gnp.exe_"},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string cleaned = CleanOutputName(c.name);
        EXPECT_EQ(cleaned, c.expected) << c.name;
        // Whatever the expected text, no cleaned name may keep a '/', so a record's name cannot
        // move its file into another folder.
        EXPECT_EQ(cleaned.find('/'), std::string::npos);
    }
}

// An empty cabinet must read as all records and all pages with parity 0, a single flattened
// read-only file, highlighting off but blank-field highlighting on.
TEST(DataleafSettings, AFreshCabinetReadsAsTheDefaults)
{
    host::ASCab cab;
    const CDPProSettings settings(cab);
    EXPECT_TRUE(settings.GetPrintAllRecords());
    EXPECT_TRUE(settings.GetPrintAllPages());
    EXPECT_EQ(settings.GetPrintEvenOdd(), 0);
    EXPECT_FALSE(settings.GetFilenameSettings());
    EXPECT_FALSE(settings.GetCreateSeparateFiles());
    EXPECT_TRUE(settings.GetFlattenPages());
    EXPECT_TRUE(settings.GetReadOnly());
    EXPECT_FALSE(settings.GetHighlightOn());
    EXPECT_TRUE(settings.GetHighlightBlankFields());
}

// Runs are one-based and inclusive, come back in the order written, and may repeat or overlap
// ("2-3,2"). An open end runs to the count ("8-" with 9 gives 8 to 9), and blanks around items are
// ignored.
TEST(DataleafRanges, RunsInTheOrderGiven)
{
    struct Case {
        std::string text;
        int count;
        std::vector<std::pair<int, int>> runs;
    } cases[] = {
        {"2-4", 9, {{2, 4}}},          {"3", 9, {{3, 3}}},   {"8-", 9, {{8, 9}}},
        {"1-", 9, {{1, 9}}},           {"2-3,2", 9, {{2, 3}, {2, 2}}},
        {" 1 , 3-4 ", 5, {{1, 1}, {3, 4}}}, {"2,1", 5, {{2, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<CRange> runs;
        std::string error;
        // ASSERT ends the test at the first refused text, since its runs would then be
        // meaningless.
        ASSERT_TRUE(ParseRangeText(c.text, c.count, runs, error)) << c.text << ": " << error;
        std::vector<std::pair<int, int>> got;
        for (const CRange& run : runs)
            got.emplace_back(run.start, run.end);
        EXPECT_EQ(got, c.runs) << c.text;
    }
}

TEST(DataleafRanges, TextsThatSelectNothingOrTooMuchAreRefused)
{
    // With a count of 9, "0", "10", "3-12" and "-3" fall outside 1 to 9, "5-2" runs backwards, and
    // "1 3" has a blank inside an item. Each is refused with the same message and leaves runs
    // empty.
    for (const std::string text : {"", ",,", "0", "odd", "5-2", "10", "3-12", "-3", "1-2-3", "a", "1 3"}) {
        std::vector<CRange> runs;
        std::string error;
        EXPECT_FALSE(ParseRangeText(text, 9, runs, error)) << text;
        EXPECT_EQ(error, "The page range " + text + " must be well defined.");
        EXPECT_TRUE(runs.empty()) << text;
    }
    // A 200 KB range is quoted by its first hundred characters.
    const std::string huge = std::string(200000, '1') + "x";
    std::vector<CRange> runs;
    std::string error;
    EXPECT_FALSE(ParseRangeText(huge, 9, runs, error));
    // Past a hundred characters, the quote keeps the first hundred and adds the full length:
    // 200000 ones plus "x" gives 200001.
    EXPECT_EQ(error, "The page range " + std::string(100, '1') + "... (200001 characters) must be well defined.");
}

// Results are zero-based page indices, while parity is judged on one-based page numbers. So Even
// over pages 1 to 5 picks pages 2 and 4, which are indices 1 and 3, and Odd over page 2 alone is
// empty.
TEST(DataleafRanges, PageParity)
{
    const std::vector<CRange> all{{1, 5}};
    EXPECT_EQ(PagesOfRuns(all, PageParity::All), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(PagesOfRuns(all, PageParity::Even), (std::vector<int>{1, 3}));
    EXPECT_EQ(PagesOfRuns(all, PageParity::Odd), (std::vector<int>{0, 2, 4}));
    EXPECT_EQ(PagesOfRuns({{3, 9}}, PageParity::Even), (std::vector<int>{3, 5, 7}));
    EXPECT_TRUE(PagesOfRuns({{2, 2}}, PageParity::Odd).empty());
}

} // namespace
