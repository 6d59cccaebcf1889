// The merge list entry: which files it accepts, its page count and page
// setters, and the texts of its list row.
#include <fstream>

#include "MergeTestSupport.h"
#include "SM/Engine/Merge/CMergeFile.h"

namespace {

using mergetest::MergeTest;

// Fixture with nothing of its own; the file helper comes from MergeTest.
class CMergeFileTest : public MergeTest {};

TEST_F(CMergeFileTest, AcceptedFilesKnowTheirPagesAndShowAllPages)
{
    testsupport::PdfBuilder().pages(12).write(file("twelve.pdf"));
    testsupport::PdfBuilder().pages(1).write(file("one.PDF"));

    CMergeFile twelve;
    // Twelve pages give a start index of 0 and an end index of 11, so the page fields are
    // zero-based and span the whole file after Initialize.
    ASSERT_TRUE(twelve.Initialize(host::ASPathName(file("twelve.pdf"))));
    EXPECT_EQ(twelve.GetTotalPages(), 12);
    EXPECT_EQ(twelve.GetStartPage(), 0);
    EXPECT_EQ(twelve.GetEndPage(), 11);
    EXPECT_STREQ(twelve.GetDisplayPath(), file("twelve.pdf").c_str());
    // All pages shows as ALL, with the page count after the slash.
    EXPECT_STREQ(twelve.GetDisplayOptions(), "[ALL/12]");

    CMergeFile one;
    // An upper-case .PDF extension is accepted too, and a one-page file starts and ends at index
    // 0.
    ASSERT_TRUE(one.Initialize(host::ASPathName(file("one.PDF"))));
    EXPECT_EQ(one.GetStartPage(), 0);
    EXPECT_EQ(one.GetEndPage(), 0);
}

TEST_F(CMergeFileTest, RefusesWhatCannotBeOpenedOrMerged)
{
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(file("locked.pdf"));
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("secret", "owner").write(file("password.pdf"));
    testsupport::PdfBuilder().pages(2).damaged().write(file("damaged.pdf"));
    std::ofstream(file("notes.pdf")) << "not a PDF at all";
    testsupport::PdfBuilder().pages(2).write(file("a PDF named otherwise.txt"));

    // Initialize answers nonzero when it accepts a file, hence the != 0 below.
    const struct {
        const char* name;
        bool accepted;
    } cases[] = {
        {"locked.pdf", false},   // opens, but its pages may not be assembled
        {"password.pdf", false}, // needs a password nobody gives
        {"damaged.pdf", true},   // opened with repair
        {"notes.pdf", false},
        {"missing.pdf", false},
        {"a PDF named otherwise.txt", false}, // this host converts nothing into PDF
    };
    for (const auto& c : cases) {
        CMergeFile entry;
        EXPECT_EQ(entry.Initialize(host::ASPathName(file(c.name))) != 0, c.accepted) << c.name;
        EXPECT_EQ(entry.GetASPathName().path(), file(c.name)) << "the entry keeps the path either way";
    }
}

TEST_F(CMergeFileTest, OptionsTextFollowsTheMode)
{
    testsupport::PdfBuilder().pages(10).write(file("ten.pdf"));
    CMergeFile entry;
    ASSERT_TRUE(entry.Initialize(host::ASPathName(file("ten.pdf"))));
    const struct {
        int mode;
        const char* text;
    } cases[] = {
        {CMergeFile::kEvenPages, "[EVEN/10]"},  {CMergeFile::kOddPages, "[ODD/10]"},
        {CMergeFile::kFirstPage, "[FIRST/10]"}, {CMergeFile::kLastPage, "[LAST/10]"},
        {CMergeFile::kPageText, "[1-2,5/10]"},  {CMergeFile::kStartToEnd, "[3 - 5/10]"},
        {CMergeFile::kUnused, "[3 - 5/10]"}, // mode 5 leaves the text as it was
        {CMergeFile::kAllPages, "[ALL/10]"},
    };
    // Page text "1-2,5" with zero-based start 2 and end 4; the start-to-end text shows these
    // one-based, as "3 - 5".
    entry.SetPages("1-2,5");
    ASSERT_TRUE(entry.SetStartPage(2));
    ASSERT_TRUE(entry.SetEndPage(4));
    // Modes are applied in table order, so kUnused follows kStartToEnd and must keep that case's
    // "[3 - 5/10]".
    for (const auto& c : cases) {
        entry.SetMergeMode(c.mode);
        EXPECT_STREQ(entry.GetDisplayOptions(), c.text) << c.mode;
    }
    // With a page count of zero, the "/N" suffix is dropped.
    entry.SetTotalPages(0);
    EXPECT_STREQ(entry.GetDisplayOptions(), "[ALL]") << "no page count, no suffix";
}

TEST_F(CMergeFileTest, PageSettersRefuseAndKeepTheOldValue)
{
    testsupport::PdfBuilder().pages(10).write(file("ten.pdf"));
    CMergeFile entry;
    ASSERT_TRUE(entry.Initialize(host::ASPathName(file("ten.pdf"))));
    // On ten pages the valid start indexes are 0 to 9; the errors speak in one-based terms, so -1
    // is "below one" and 10 is past the last page.
    ASSERT_TRUE(entry.SetStartPage(3));
    EXPECT_FALSE(entry.SetStartPage(-1));
    EXPECT_STREQ(entry.GetLastError(), "The start page must be greater than or equal to one.");
    EXPECT_FALSE(entry.SetStartPage(10));
    EXPECT_STREQ(entry.GetLastError(), "The start page is greater than the number of pages in the document.");
    // Each refusal keeps the earlier value, 3.
    EXPECT_EQ(entry.GetStartPage(), 3);
    EXPECT_TRUE(entry.SetStartPage(9));
    // The end from Initialize is index 9; 10 is refused and 9 is kept.
    EXPECT_FALSE(entry.SetEndPage(10));
    EXPECT_EQ(entry.GetEndPage(), 9);
    EXPECT_TRUE(entry.SetEndPage(0)) << "start and end are not compared";
}

} // namespace
