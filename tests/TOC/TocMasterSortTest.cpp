// The order of a several-files contents, without the dialog: the sort by
// name, path, title and subject, letter case, numbers in names, files whose
// texts are equal, files that do not open, and keys outside the list.
#include <gtest/gtest.h>

#include <QStringList>
#include <fstream>
#include <ostream>

#include "PdfFixtures.h"
#include "TOC/Engine/CMasterTocComparator.h"
#include "TestPaths.h"

// A list that differs prints as its entries.
static void PrintTo(const QStringList& list, std::ostream* out) { *out << list.join(" | ").toStdString(); }

namespace {

struct SortCase {
    const char* what;
    int sortBy;
    int order;
    QStringList paths;
    QStringList sorted;
};

class TocMasterSortByPath : public ::testing::TestWithParam<SortCase> {};

TEST_P(TocMasterSortByPath, Sorts)
{
    const SortCase& c = GetParam();
    EXPECT_EQ(CMasterTocComparator(c.sortBy, c.order).Sort(c.paths), c.sorted);
}

INSTANTIATE_TEST_SUITE_P(
    Contents, TocMasterSortByPath,
    ::testing::Values(
        SortCase{"NameIgnoresCaseAndFolder", CMasterTocComparator::kFilename, CMasterTocComparator::kAscending,
                 {"/z/b.pdf", "/y/A.pdf", "/x/c.pdf"}, {"/y/A.pdf", "/z/b.pdf", "/x/c.pdf"}},
        SortCase{"NameDescending", CMasterTocComparator::kFilename, CMasterTocComparator::kDescending,
                 {"/z/b.pdf", "/y/A.pdf", "/x/c.pdf"}, {"/x/c.pdf", "/z/b.pdf", "/y/A.pdf"}},
        // Characters compare one by one: a number is no quantity.
        SortCase{"NumbersInNamesCompareAsText", CMasterTocComparator::kFilename, CMasterTocComparator::kAscending,
                 {"/d/part10.pdf", "/d/part2.pdf", "/d/Part1.pdf"}, {"/d/Part1.pdf", "/d/part10.pdf", "/d/part2.pdf"}},
        SortCase{"EqualNamesKeepTheirOrder", CMasterTocComparator::kFilename, CMasterTocComparator::kAscending,
                 {"/a/x.pdf", "/c/X.pdf", "/b/x.pdf", "/d/a.pdf"}, {"/d/a.pdf", "/a/x.pdf", "/c/X.pdf", "/b/x.pdf"}},
        SortCase{"EqualNamesKeepTheirOrderDescending", CMasterTocComparator::kFilename,
                 CMasterTocComparator::kDescending, {"/a/x.pdf", "/c/X.pdf", "/d/a.pdf", "/b/x.pdf"},
                 {"/a/x.pdf", "/c/X.pdf", "/b/x.pdf", "/d/a.pdf"}},
        SortCase{"PathIgnoresCase", CMasterTocComparator::kFilePath, CMasterTocComparator::kAscending,
                 {"/b/a.pdf", "/A/z.pdf", "/a/b.pdf"}, {"/a/b.pdf", "/A/z.pdf", "/b/a.pdf"}},
        SortCase{"AnyOtherOrderIsDescending", CMasterTocComparator::kFilePath, -1, {"/a.pdf", "/c.pdf", "/b.pdf"},
                 {"/c.pdf", "/b.pdf", "/a.pdf"}},
        SortCase{"NoKeyLeavesTheList", -1, CMasterTocComparator::kAscending, {"/c.pdf", "/a.pdf", "/b.pdf"},
                 {"/c.pdf", "/a.pdf", "/b.pdf"}},
        SortCase{"UnknownKeyLeavesTheList", 4, CMasterTocComparator::kDescending, {"/c.pdf", "/a.pdf", "/b.pdf"},
                 {"/c.pdf", "/a.pdf", "/b.pdf"}},
        SortCase{"EmptyList", CMasterTocComparator::kTitle, CMasterTocComparator::kAscending, {}, {}}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.what); });

// Titles and subjects are read from the files: a title stored as UTF-16
// compares by its text, and a file that does not open or has no title
// counts as an empty text and comes first.
TEST(TocMasterSortByInfo, TitlesAndSubjectsComeFromTheFiles)
{
    testsupport::ScratchFolder folder;
    const auto path = [&](const char* name) { return QString::fromStdString(folder.file(name)); };
    testsupport::PdfBuilder().pages(1).info("Title", "beta").info("Subject", "3").write(folder.file("1.pdf"));
    testsupport::PdfBuilder().pages(1).info("Title", "Alpha").info("Subject", "2").write(folder.file("2.pdf"));
    testsupport::PdfBuilder().pages(1).info("Title", "\xCE\xA9mega").info("Subject", "1").write(folder.file("3.pdf"));
    testsupport::PdfBuilder().pages(1).write(folder.file("untitled.pdf"));
    std::ofstream(folder.file("notes.pdf")) << "no PDF";
    const QStringList files = {path("1.pdf"), path("notes.pdf"), path("2.pdf"), path("3.pdf"), path("untitled.pdf"),
                               path("gone.pdf")};

    EXPECT_EQ(CMasterTocComparator(CMasterTocComparator::kTitle, CMasterTocComparator::kAscending).Sort(files),
              QStringList({path("notes.pdf"), path("untitled.pdf"), path("gone.pdf"), path("2.pdf"), path("1.pdf"),
                           path("3.pdf")}));
    EXPECT_EQ(CMasterTocComparator(CMasterTocComparator::kTitle, CMasterTocComparator::kDescending).Sort(files),
              QStringList({path("3.pdf"), path("1.pdf"), path("2.pdf"), path("notes.pdf"), path("untitled.pdf"),
                           path("gone.pdf")}));
    EXPECT_EQ(CMasterTocComparator(CMasterTocComparator::kSubject, CMasterTocComparator::kAscending)
                  .Sort({path("1.pdf"), path("2.pdf"), path("3.pdf")}),
              QStringList({path("3.pdf"), path("2.pdf"), path("1.pdf")}));
    EXPECT_STREQ(CMasterTocComparator(CMasterTocComparator::kTitle, 0).SortText(path("3.pdf")), "\xCE\xA9mega");
}

} // namespace
