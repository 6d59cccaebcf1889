// The page-mark text file: records as written, lines as read, the checks
// before an import, and the cleaning of imported file names.
#include <gtest/gtest.h>

#include "SM/Engine/PageMarks/PageMarkFileName.h"
#include "SM/Engine/PageMarks/PageMarkTextFile.h"

using pagemark::Record;

TEST(PageMarkTextFile, ARecordIsTabSeparatedAndEndsInLineFeedCarriageReturnLineFeed)
{
    EXPECT_EQ(pagemark::FormatRecord({5, {"part2.pdf", "Title", "", "Ann", "k1, k2"}}),
              "5\tpart2.pdf\tTitle\t\tAnn\tk1, k2\n\r\n");
    // A TAB or line break would move the fields when read back, and no
    // other control character reaches the file: each is a blank, and the
    // record reads back as written.
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"two\tcolumns", "two columns"},
        {"two\nlines", "two lines"},
        {"cr\r", "cr "},
        {"esc\x1b[2J del\x7f", "esc [2J del "},
        {"vt\v ff\f nul-free", "vt  ff  nul-free"},
        {"next line \xC2\x85 nbsp\xC2\xA0 caf\xC3\xA9", "next line   nbsp\xC2\xA0 caf\xC3\xA9"},
        // The line and paragraph separators end a line for a reader of
        // Unicode lines; the narrow no-break space beside them is text.
        {"a\u2028Processed OK\u2029b\u202F", "a Processed OK b\u202F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const std::string record = pagemark::FormatRecord({1, {"a.pdf", c.value, "", "", "k"}});
        EXPECT_EQ(record, "1\ta.pdf\t" + std::string(c.written) + "\t\t\tk\n\r\n");
        EXPECT_EQ(pagemark::ParseLine(record.substr(0, record.find('\n'))),
                  (Record{1, {"a.pdf", c.written, "", "", "k"}}));
    }
}

TEST(PageMarkTextFile, LinesAreReadFieldByField)
{
    struct Case {
        const char* line;
        Record expected;
    };
    const Case cases[] = {
        {"4\tpart2.pdf", {4, {"part2.pdf", "", "", "", ""}}},
        {"3", {3, {"", "", "", "", ""}}},
        {"2\ta\tb\tc\td\te\tsix\tseven", {2, {"a", "b", "c", "d", "e"}}},
        {"7\t\t\tsubject only", {7, {"", "", "subject only", "", ""}}},
        {" 12 \tx", {12, {"x", "", "", "", ""}}},
        {"+6\tx", {6, {"x", "", "", "", ""}}},
        {"-2\tx", {-2, {"x", "", "", "", ""}}},
        {"abc\tx", {0, {"x", "", "", "", ""}}},
        {"3x\tx", {0, {"x", "", "", "", ""}}},
        {"0\tx", {0, {"x", "", "", "", ""}}},
        {"", {0, {"", "", "", "", ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pagemark::ParseLine(c.line), c.expected) << c.line;
}

TEST(PageMarkTextFile, AWholeFileIsCheckedBeforeAnythingIsUsed)
{
    std::vector<pagemark::ImportLine> lines;
    int badLine = 0;
    std::string reason;

    // What the export writes reads back, the blank line after each record
    // and a byte-order mark skipped.
    const std::string exported = "\xEF\xBB\xBF" + pagemark::FormatRecord({1, {"a.pdf", "A", "", "", ""}}) +
                                 pagemark::FormatRecord({5, {"b.pdf", "B", "S", "U", "K"}}) + "abc\n0\tx.pdf\n";
    ASSERT_TRUE(pagemark::ParseText(exported, 5, lines, badLine, reason)) << reason;
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].record, (Record{1, {"a.pdf", "A", "", "", ""}}));
    EXPECT_EQ(lines[1].record, (Record{5, {"b.pdf", "B", "S", "U", "K"}}));
    EXPECT_EQ(lines[1].lineNumber, 3);
    EXPECT_EQ(lines[1].length, 15);

    struct Refused {
        std::string text;
        int line;
        const char* reason;
    };
    const Refused refused[] = {
        {"1\ta.pdf\n3\n", 2, "no usable file name"},
        {"1\ta.pdf\n\n9\tb.pdf\n", 3, "page 9 is not in this document"},
        {"-1\ta.pdf", 1, "page -1 is not in this document"},
        {"2\tsub/..", 1, "no usable file name"},
        // One byte past the bound of a data file's value.
        {"1\ta.pdf\n2\tb.pdf\t" + std::string((1 << 20) - 7, 'k') + "\n", 2, "the line is longer than 1 MB"},
    };
    for (const Refused& r : refused) {
        const std::string shown = r.text.substr(0, 40);
        EXPECT_FALSE(pagemark::ParseText(r.text, 5, lines, badLine, reason)) << shown;
        EXPECT_EQ(badLine, r.line) << shown;
        EXPECT_EQ(reason, r.reason) << shown;
    }
}

TEST(PageMarkTextFile, ImportedNamesKeepOnlyWhatTheSplitCanUseAsAFileName)
{
    struct Case {
        const char* name;
        const char* cleaned; // null: refused
    };
    const Case cases[] = {
        {"part1.pdf", "part1.pdf"},
        {"Teil \xC3\xBC.pdf", "Teil \xC3\xBC.pdf"},
        {"../../outside.pdf", "outside.pdf"},
        {"sub/dir/name.pdf", "name.pdf"},
        // Only "/" separates folders: a backslash is part of the name.
        {"x\\y.pdf", "x_y.pdf"},
        {"C:\\out\\name.pdf", "C__out_name.pdf"},
        {"sub/x\\y.pdf", "x_y.pdf"},
        {"/srv/x\\y.pdf", "/srv/x_y.pdf"},
        {"/srv/out/part1.pdf", "/srv/out/part1.pdf"},
        {"/srv/../etc/part1.pdf", "part1.pdf"},
        {"a*b?c\"d<e>f|g:h\x01.pdf", "a_b_c_d_e_f_g_h_.pdf"},
        {"", nullptr},
        {"..", nullptr},
        {"dir/", nullptr},
    };
    for (const Case& c : cases) {
        std::string name = c.name;
        EXPECT_EQ(pagemark::CleanFileName(name), c.cleaned != nullptr) << c.name;
        if (c.cleaned)
            EXPECT_EQ(name, c.cleaned) << c.name;
    }
}
