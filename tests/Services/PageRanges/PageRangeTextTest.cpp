// Page-range texts over a 20-page document: the grammar's results, the one
// message every malformed text answers, and texts of any length (a message
// quotes the first hundred characters of a long one).
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "Services/CPageRange.h"
#include "IntervalList.h"

namespace {

Intervals Pages(std::initializer_list<int> pages)
{
    Intervals intervals;
    for (int page : pages)
        intervals.emplace_back(page, page);
    return intervals;
}

Intervals PagesFrom(int first, int last, int step)
{
    Intervals intervals;
    for (int page = first; page <= last; page += step)
        intervals.emplace_back(page, page);
    return intervals;
}

Intervals Join(Intervals first, const Intervals& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(PageRangeTextTest, ParsesEveryFormOfToken)
{
    struct Case {
        const char* text;
        Intervals expected;
    } cases[] = {
        {"1-3,5", {{1, 3}, {5, 5}}},
        {"1 3 5", Pages({1, 3, 5})},
        // Commas separate first: the token "1 3" reads as 1.
        {"1 3,5", Pages({1, 5})},
        {"1-6odd", Pages({1, 3, 5})},
        // A parity word after a range belongs to it, comma after it or not.
        {"1-6 odd", Pages({1, 3, 5})},
        {"1-20 odd", PagesFrom(1, 19, 2)},
        {"2 - 9  even", Pages({2, 4, 6, 8})},
        {"1-3 odd 8", Pages({1, 3, 8})},
        // After a single page it stands alone: that page and every odd page.
        {"4 odd", Join(Pages({4}), PagesFrom(1, 19, 2))},
        {"1-6 odd,9", Pages({1, 3, 5, 9})},
        {"6-1even", Pages({6, 4, 2})},
        {"9-2odd", Pages({9, 7, 5, 3})},
        {"10-3odd", Pages({9, 7, 5, 3})},
        {"2-9oddeven", Pages({3, 5, 7, 9})},
        {"10-2", {{10, 2}}},
        {"odd", PagesFrom(1, 19, 2)},
        {"even", PagesFrom(2, 20, 2)},
        {"oddly", PagesFrom(1, 19, 2)},
        {"evenodd", PagesFrom(1, 19, 2)},
        {"3x", Pages({3})},
        {"3 x,4", Pages({3, 4})},
        {"4-4odd", {}},
        {"5-5odd", Pages({5})},
        {" 2 - 4 ,7", {{2, 4}, {7, 7}}},
        // Blanks around '-' are taken like blanks around ','.
        {"3 - 4", {{3, 4}}},
        {"3- 4", {{3, 4}}},
        {"3 -4", {{3, 4}}},
        {"1 - 2 5 - 6", {{1, 2}, {5, 6}}},
        {"20", Pages({20})},
        // Blanks after a separator belong to it.
        {"1-5, 8", {{1, 5}, {8, 8}}},
        {"1-5,8,12-20 even, 3-4", Join({{1, 5}, {8, 8}}, Join(PagesFrom(12, 20, 2), {{3, 4}}))},
        {"1  3", Pages({1, 3})},
        {"1 , 2", Pages({1, 2})},
    };
    for (const auto& c : cases) {
        CPageRange range(20);
        EXPECT_TRUE(range.SetPageRange(c.text)) << c.text << ": " << range.GetError();
        EXPECT_EQ(IntervalsOf(range), c.expected) << c.text;
    }
}

TEST(PageRangeTextTest, MalformedTextsAnswerTheWellDefinedMessage)
{
    const char* texts[] = {
        "", "1,2,", "1,2 ", "1,,2", "0", "abc", "-5", "5-", "ODD", "21", "1-21", "21-1", "0-3",
        "3-0", "1, ", "1, ,2", "99999999999999999999",
        // A second '-' makes no range of the token; nor does a missing end.
        "1-5-7", "1-5-7odd", "2-3-", "2,", "-3", "7-", "3 - ", " - 4", "-",
    };
    for (const char* text : texts) {
        CPageRange range(20);
        EXPECT_FALSE(range.SetPageRange(text)) << text;
        EXPECT_EQ(std::string(range.GetError()), "The page range " + std::string(text) + " must be well defined.");
    }
}

TEST(PageRangeTextTest, TextsOfAnyLengthAreParsedWhole)
{
    // A valid text far beyond the 255 bytes a token or message once held.
    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += std::to_string(i % 20 + 1) + (i % 2 ? "," : "-20,");
    many.pop_back();
    CPageRange range(20);
    EXPECT_TRUE(range.SetPageRange(many.c_str())) << range.GetError();
    EXPECT_EQ(range.GetTotalIntervals(), 2000);
    // 1000 single pages, and 100 rounds of k-20 for k = 1, 3, ..., 19.
    EXPECT_EQ(range.GetTotalPagesInIntervals(), 1000 + 100 * 110);

    // One very long token, and long texts that fail: the message quotes
    // the first hundred characters and says how long the text is.
    for (const std::string& text : {std::string(300, '1'), many + ",x", std::string(100000, ' '),
                                    std::string(5000, '7') + "-" + std::string(5000, '8') + "odd",
                                    std::string(200000, '9')}) {
        CPageRange failing(20);
        EXPECT_FALSE(failing.SetPageRange(text.c_str()));
        EXPECT_EQ(std::string(failing.GetError()), "The page range " + text.substr(0, 100) + "... (" +
                                                       std::to_string(text.size()) + " characters) must be well defined.")
            << text.size() << " bytes";
    }
}

TEST(PageRangeTextTest, AFailedTextReplacesTheIntervals)
{
    CPageRange range(20);
    ASSERT_TRUE(range.SetPageRange("1-3"));
    EXPECT_FALSE(range.SetPageRange("x"));
    EXPECT_EQ(range.GetTotalIntervals(), 0);
    EXPECT_FALSE(range.IsInPageRange(0));
    // A successful setting keeps the last message.
    EXPECT_TRUE(range.SetPageRange("2"));
    EXPECT_STREQ(range.GetError(), "The page range x must be well defined.");
}

} // namespace

namespace {

// The check of a dialog that does not know the document answers as the
// reader does on a document long enough for the text.
TEST(PageRangeTextTest, TheCheckWithoutADocumentAnswersAsTheReader)
{
    const char* texts[] = {"1-20 odd", "3 - 4", "1-5,8,12-30 even, 40-45", "99999", "odd", "20-1", "3x",
                           "", "2,", "-3", "7-", "1-5-7", "0", "ODD", "1,,2", "3 - "};
    for (const char* text : texts) {
        CPageRange range(100000);
        const bool reader = range.SetPageRange(text);
        CString error;
        EXPECT_EQ(CPageRange::CheckText(text, &error), reader) << text;
        if (!reader)
            EXPECT_STREQ(static_cast<const char*>(error), range.GetError()) << text;
    }
    // The check leaves the current-page flag as it was and keeps no pages:
    // "odd" over no document's length ends at once.
    CPageRange current(3);
    current.SetPageRange(static_cast<int>(CPageRange::kCurrentPage));
    ASSERT_EQ(CPageRange::GetCurrentPageOn(), 1);
    EXPECT_TRUE(CPageRange::CheckText("odd,even,1-2000000000 odd"));
    EXPECT_EQ(CPageRange::GetCurrentPageOn(), 1);
}

} // namespace
