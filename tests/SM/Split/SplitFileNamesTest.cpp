// Output names by naming option, padding and template.
#include <gtest/gtest.h>

#include "SM/Engine/Split/SplitFileNames.h"

using SplitFileNames::FragmentFileName;
using SplitFileNames::Scheme;
using SplitFileNames::TargetFileName;

namespace {

// A template path whose suffix is added before the extension.
const std::string kTemplate = "/work/out/report.pdf";

struct NameCase {
    Scheme scheme;
    int n;
    std::string expected;
};

// The first Scheme value is the naming option. Traced from the cases: option 3 with second value
// 95 and fourth value 10 names output 10 "104", that is 95 + 10 − 1, padded to the width of that
// highest number (3 digits, so output 1 is "095").
TEST(SplitFileNames, EachOptionNamesItsOutputs)
{
    // Option 4 repeats the letter rather than counting in base 26: 26 is z, 27 is aa, 52 is zz, 53
    // is aaa. Option 0 adds nothing, and option 7 falls back to the plain number.
    const NameCase cases[] = {
        {{2, 1, 0, 12}, 1, "/work/out/report_1.pdf"},
        {{2, 1, 0, 12}, 12, "/work/out/report_12.pdf"},
        {{2, 0, 0, 3}, 1, "/work/out/report_0.pdf"},
        {{3, 1, 0, 12}, 1, "/work/out/report_01.pdf"},
        {{3, 1, 0, 9}, 9, "/work/out/report_9.pdf"},
        {{3, 1, 0, 10}, 1, "/work/out/report_01.pdf"},
        {{3, 1, 0, 10}, 10, "/work/out/report_10.pdf"},
        {{3, 95, 0, 10}, 1, "/work/out/report_095.pdf"},
        {{3, 95, 0, 10}, 10, "/work/out/report_104.pdf"},
        {{3, 0, 0, 1}, 1, "/work/out/report_0.pdf"},
        {{4, 1, 0, 60}, 1, "/work/out/report_a.pdf"},
        {{4, 1, 0, 60}, 26, "/work/out/report_z.pdf"},
        {{4, 1, 0, 60}, 27, "/work/out/report_aa.pdf"},
        {{4, 1, 0, 60}, 52, "/work/out/report_zz.pdf"},
        {{4, 1, 0, 60}, 53, "/work/out/report_aaa.pdf"},
        {{2, 1, 2, 12}, 1, "/work/out/report_001.pdf"},
        {{2, 1, 2, 12}, 12, "/work/out/report_012.pdf"},
        {{4, 1, 2, 12}, 1, "/work/out/report_00a.pdf"},
        {{0, 1, 0, 12}, 5, "/work/out/report.pdf"},
        {{7, 1, 0, 12}, 3, "/work/out/report_3.pdf"},
    };
    for (const NameCase& c : cases)
        EXPECT_EQ(FragmentFileName(kTemplate, c.scheme, c.n, 0, 0), c.expected)
            << "option " << c.scheme.option << " output " << c.n;
}

TEST(SplitFileNames, PageRangeOptionNamesFirstAndLastPage)
{
    // Option 1 names the first and last page, given as the last two arguments. An upper-case
    // extension is kept.
    EXPECT_EQ(FragmentFileName(kTemplate, {1, 1, 0, 3}, 2, 5, 8), "/work/out/report_p5-p8.pdf");
    EXPECT_EQ(FragmentFileName("/work/out/REPORT.PDF", {1, 1, 0, 3}, 2, 5, 8), "/work/out/REPORT_p5-p8.pdf");
}

TEST(SplitFileNames, TemplateJoinsFolderBaseAndExtension)
{
    // ".pdf" is added unless the name already ends in .pdf in any case. Another extension is kept
    // as part of the base.
    EXPECT_EQ(TargetFileName("/work/out/", "report"), "/work/out/report.pdf");
    EXPECT_EQ(TargetFileName("/work/out", "report.pdf"), "/work/out/report.pdf");
    EXPECT_EQ(TargetFileName("/work/out/", "report.PDF"), "/work/out/report.PDF");
    EXPECT_EQ(TargetFileName("/work/out/", "report.txt"), "/work/out/report.txt.pdf");
    EXPECT_EQ(FragmentFileName(TargetFileName("/w/", "report.txt"), {2, 1, 0, 2}, 1, 0, 0), "/w/report.txt_1.pdf");
    // After a name ending in ':' the suffix follows directly, with no '_' between.
    EXPECT_EQ(FragmentFileName("/w/disk:", {2, 1, 0, 2}, 1, 0, 0), "/w/disk:1.pdf")
        << "a name ending in ':' gets no '_'";
}

} // namespace
