// The page choices by mode, by from-to pair and every n-th page, with the
// messages of the checks, and the current-page choice.
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "Services/CPageRange.h"
#include "IntervalList.h"
#include "Services/CurrentViewPage.h"

namespace {

// TearDown clears the current-page source, so a later test never calls a source that captured a
// local of a test that has already ended.
class PageRangeModesTest : public ::testing::Test {
protected:
    void TearDown() override { SetCurrentViewPageSource(nullptr); }
};

TEST_F(PageRangeModesTest, ModesCoverTheDocument)
{
    struct Case {
        int mode;
        int pageCount;
        Intervals expected;
    } cases[] = {
        {CPageRange::kAllPages, 20, {{1, 20}}},
        {CPageRange::kEvenPages, 7, {{2, 2}, {4, 4}, {6, 6}}},
        {CPageRange::kOddPages, 7, {{1, 1}, {3, 3}, {5, 5}, {7, 7}}},
        {CPageRange::kFirstPage, 20, {{1, 1}}},
        {CPageRange::kLastPage, 20, {{20, 20}}},
        {CPageRange::kPageRangeText, 20, {}},
        {CPageRange::kEvenPages, 1, {}},
    };
    // Each case gets its own range. Even pages of a 1-page document, and the text mode before any
    // text is given, both succeed and leave no intervals.
    for (const auto& c : cases) {
        CPageRange range(c.pageCount);
        EXPECT_TRUE(range.SetPageRange(c.mode)) << c.mode;
        EXPECT_EQ(IntervalsOf(range), c.expected) << "mode " << c.mode << " on " << c.pageCount << " pages";
    }

    // A mode number that is not one of the known modes, such as 7 or -1, is refused. The intervals
    // from the earlier last-page choice stay in place, and the error text stays empty.
    CPageRange range(20);
    ASSERT_TRUE(range.SetPageRange(CPageRange::kLastPage));
    EXPECT_FALSE(range.SetPageRange(7));
    EXPECT_FALSE(range.SetPageRange(-1));
    EXPECT_EQ(IntervalsOf(range), (Intervals{{20, 20}}));
    EXPECT_STREQ(range.GetError(), "");
}

TEST_F(PageRangeModesTest, FromToPairsAreCheckedAgainstTheDocument)
{
    struct Case {
        int from;
        int to;
        const char* message; // null when accepted
    } cases[] = {
        {0, 5, "The start page must be greater than or equal to one."},
        {1, 0, "The end page must be greater than or equal to one."},
        {21, 1, "The start page 21 is greater than the number of pages in the document."},
        {1, 21, "The end page 21 is greater than the number of pages in the document."},
        {3, 20, nullptr},
        {5, 3, nullptr},
    };
    for (const auto& c : cases) {
        CPageRange range(20);
        // The return value must match whether a message is expected. A refused pair leaves no
        // interval, while 5-3 is kept in the order it was given.
        EXPECT_EQ(range.SetPageRange(c.from, c.to), c.message == nullptr) << c.from << "-" << c.to;
        if (c.message) {
            EXPECT_STREQ(range.GetError(), c.message);
            EXPECT_EQ(range.GetTotalIntervals(), 0);
        } else {
            EXPECT_EQ(IntervalsOf(range), (Intervals{{c.from, c.to}}));
        }
    }
}

TEST_F(PageRangeModesTest, BackwardIntervalsCountNegatively)
{
    CPageRange range(20);
    ASSERT_TRUE(range.SetPageRange(5, 3));
    // The count is to - from + 1, so 5..3 gives 3 - 5 + 1 = -1, and the total over all intervals
    // carries the same negative value.
    EXPECT_EQ(range.GetInterval(0)->GetNum(), -1);
    EXPECT_EQ(range.GetTotalPagesInIntervals(), -1);
    // IsInPageRange takes zero-based indices, so pages 3 to 5 are indices 2 to 4.
    for (int index = 0; index < 7; ++index)
        EXPECT_EQ(range.IsInPageRange(index), index >= 2 && index <= 4) << index;
    EXPECT_EQ(range.GetInterval(1), nullptr);
    EXPECT_EQ(range.GetInterval(-1), nullptr);

    // Replacing the text gives 1-3 for 3 pages plus page 5 for 1, a total of 4.
    ASSERT_TRUE(range.SetPageRange("1-3,5"));
    EXPECT_EQ(range.GetTotalPagesInIntervals(), 4);
}

TEST_F(PageRangeModesTest, EveryNthPage)
{
    CPageRange range(20);
    ASSERT_TRUE(range.SetPageRangeEveryPage(3, 5));
    // Starting at page 3 and stepping by 5 gives 3, 8, 13 and 18. The next step, 23, is past the
    // 20th page, so it stops there.
    EXPECT_EQ(IntervalsOf(range), (Intervals{{3, 3}, {8, 8}, {13, 13}, {18, 18}}));
    EXPECT_FALSE(range.SetPageRangeEveryPage(21, 1));
    EXPECT_STREQ(range.GetError(), "The start page 21 is greater than the number of pages in the document.");
    EXPECT_EQ(range.GetTotalIntervals(), 0);
    // A step that would never advance is taken as 1.
    ASSERT_TRUE(range.SetPageRangeEveryPage(19, 0));
    // With a step of 1 from 19, the choice covers 19 and 20.
    EXPECT_EQ(IntervalsOf(range), (Intervals{{19, 19}, {20, 20}}));
}

TEST_F(PageRangeModesTest, IntervalTextsAreTrimmedAndChecked)
{
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    } cases[] = {
        {"  abc ", "3", "The start page abc must be a number."},
        {" 3 ", " x7 ", "The end page x7 must be a number."},
        {"0", "3", "The start page 0 must be a number."},
        {"-2", "3", "The start page must be greater than or equal to one."},
        {"2", "-3", "The end page must be greater than or equal to one."},
    };
    for (const auto& c : cases) {
        CInterval interval;
        // The messages quote the trimmed text, so "  abc " is shown as abc. A zero is reported as
        // not a number, while a minus sign gets the greater-than-or-equal-to-one message.
        EXPECT_FALSE(interval.SetInterval(c.from, c.to));
        EXPECT_STREQ(interval.GetError(), c.message);
    }
    CInterval interval;
    // Leading digits are read and anything after them is ignored, so "2x " gives 2. " x7 " fails
    // because it does not start with a digit.
    ASSERT_TRUE(interval.SetInterval(" 4", "2x "));
    EXPECT_EQ(interval.GetFrom(), 4);
    EXPECT_EQ(interval.GetTo(), 2);
    // An interval built straight from numbers is not checked, so even 0..0 carries no message.
    const CInterval unchecked(0, 0);
    EXPECT_STREQ(unchecked.GetError(), "");
}

TEST_F(PageRangeModesTest, CurrentPageIsTheViewedPageChecked)
{
    int viewed = 4;
    // The source returns a zero-based index, so a viewed index of 4 gives page 5.
    SetCurrentViewPageSource([&] { return viewed; });
    CPageRange range(20);
    ASSERT_TRUE(range.SetPageRange(CPageRange::kCurrentPage));
    EXPECT_EQ(IntervalsOf(range), (Intervals{{5, 5}}));

    // A page the document does not have is refused, not handed on.
    viewed = 30;
    // Index 30 becomes page 31, which is checked like any start page and refused.
    EXPECT_FALSE(range.SetPageRange(CPageRange::kCurrentPage));
    EXPECT_STREQ(range.GetError(), "The start page 31 is greater than the number of pages in the document.");
    EXPECT_EQ(range.GetTotalIntervals(), 0);

    SetCurrentViewPageSource(nullptr);
    // With no source, the page comes out below one, and the start-page message says so.
    EXPECT_FALSE(range.SetPageRange(CPageRange::kCurrentPage));
    EXPECT_STREQ(range.GetError(), "The start page must be greater than or equal to one.");
}

TEST_F(PageRangeModesTest, TheCurrentPageChoiceDoesNotLeakIntoLaterRanges)
{
    // GetCurrentPageOn is shared by all ranges. Choosing the current page sets it to 1.
    // Constructing a range, setting a text on the same range, or setting a pair on another range
    // each reset it to 0.
    SetCurrentViewPageSource([] { return 0; });
    CPageRange current(20);
    ASSERT_TRUE(current.SetPageRange(CPageRange::kCurrentPage));
    EXPECT_EQ(CPageRange::GetCurrentPageOn(), 1);

    CPageRange all(20);
    EXPECT_EQ(CPageRange::GetCurrentPageOn(), 0);
    ASSERT_TRUE(current.SetPageRange(CPageRange::kCurrentPage));
    ASSERT_TRUE(current.SetPageRange("1-3"));
    EXPECT_EQ(CPageRange::GetCurrentPageOn(), 0);
    ASSERT_TRUE(current.SetPageRange(CPageRange::kCurrentPage));
    ASSERT_TRUE(all.SetPageRange(2, 4));
    EXPECT_EQ(CPageRange::GetCurrentPageOn(), 0);
}

} // namespace
