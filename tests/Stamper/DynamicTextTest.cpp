// Dynamic text: every token's value from the page counters, the number
// style and the clock, the start values of the bracketed tokens, tokens
// left alone, and a value that holds its own token.
#include <gtest/gtest.h>

#include "Stamper/Engine/DynamicText.h"
#include "host/files.h"
#include "host/pd.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace {

// A fixed moment passed to Replace so the clock tokens give known values rather than the current
// time.
const QDateTime kNow(QDate(2026, 3, 5), QTime(7, 4, 9));

// Counters for a lone document whose range starts on its first page and whose continuous count
// equals its page count; tests override the start page, the pages before and the shown page as
// needed.
DynamicTextCounters Interactive(int page, int pageCount)
{
    DynamicTextCounters c;
    c.pageNumber = page;
    c.startOnPage = 0;
    c.pageCount = pageCount;
    c.continuousCount = pageCount;
    return c;
}

} // namespace

TEST(DynamicText, TokensGiveTheirValues)
{
    // The table traces the counting rule: "$PageNo[5]" on page 2 of a range starting at 0 gives 5
    // + 2 = 7. A start that is not a number gives 0, leading digits count ("12abc" gives 12), and
    // unclosed or empty brackets stay as text while other tokens are still replaced. Style {0, 6}
    // pads Bates numbers to six digits but keeps longer ones whole; style 1 writes upper roman, 2
    // lower roman, and zero becomes empty under roman for PageNo yet "000000" for BatesNo.
    struct Case {
        const char* text;
        int page;       // 0-based
        int startOn;    // first page of the range, 0-based
        int before;     // pages of earlier documents of a batch
        NumberStyle style;
        const char* expected;
    } cases[] = {
        {"Page $PageNo[1] of $TotalPages", 2, 0, 0, {}, "Page 3 of 10"},
        {"$PageNo[5]", 0, 0, 0, {}, "5"},
        {"$PageNo[5]", 2, 0, 0, {}, "7"},
        {"$PageNo[0]", 0, 0, 0, {}, "0"},
        // The first page of the range gives the start value.
        {"$PageNo[1]", 4, 4, 0, {}, "1"},
        {"$PageNo[abc]", 0, 0, 0, {}, "0"},
        {"$PageNo[12abc]", 0, 0, 0, {}, "12"},
        {"$PageNo[ -3]", 0, 0, 0, {}, "-3"},
        {"$PageNo[1", 0, 0, 0, {}, "$PageNo[1"},
        {"$PageNo[] $TotalPages", 0, 0, 0, {}, "$PageNo[] 10"},
        {"$PageNo[1 and $TotalPages", 0, 0, 0, {}, "$PageNo[1 and 10"},
        // Each occurrence takes its own start value.
        {"$PageNo[1]/$PageNo[100]", 1, 0, 0, {}, "2/101"},
        {"$BatchPageNo[1] $BatesNo[1]", 0, 0, 20, {}, "21 000021"},
        {"$BatesNo[1]", 0, 0, 0, {0, 6}, "000001"},
        {"$BatesNo[1234567]", 0, 0, 0, {0, 6}, "1234567"},
        {"$BatesNo[1]", 0, 0, 0, {0, 0}, "1"},
        {"$PageNo[14]", 0, 0, 0, {1, 6}, "XIV"},
        {"$PageNo[14]", 0, 0, 0, {2, 6}, "xiv"},
        {"$BatesNo[14]", 0, 0, 0, {2, 6}, "000xiv"},
        {"$PageNo[0]", 0, 0, 0, {1, 6}, ""},
        {"$BatesNo[0]", 0, 0, 0, {1, 6}, "000000"},
        // A number beyond roman numerals is written in decimal.
        {"$PageNo[-4]", 0, 0, 0, {1, 6}, "-4"},
        {"$BatesTotalPages $BatchTotalPages", 0, 0, 0, {0, 4}, "0010 10"},
        {"$Day.$Month.$Year $Hour:$Min:$Sec", 0, 0, 0, {}, "5.3.2026 7:4:9"},
        {"$pageNo[1] $TotalPagesX", 0, 0, 0, {}, "$pageNo[1] 10X"},
        {"$BatchDocumentNo$BatchTotalsDocs|", 0, 0, 0, {}, "|"},
        {"$FileName|$PDInfoTitle|$FilePath", 0, 0, 0, {}, "||"},
    };
    // Each case starts from ten pages and sets the start page and earlier batch pages from its
    // row.
    for (const auto& c : cases) {
        DynamicTextCounters counters = Interactive(c.page, 10);
        counters.startOnPage = c.startOn;
        counters.continuousNumber = c.before;
        EXPECT_EQ(DynamicText::Replace(c.text, counters, c.style, kNow), c.expected) << c.text;
    }
}

TEST(DynamicText, DateAndTimeWithoutADocument)
{
    DynamicTextCounters counters = Interactive(0, 1);
    // $Date and $Time follow no format the test can fix, so only their shape is checked: a
    // non-empty date with no token left, and a time without ":09".
    const std::string date = DynamicText::Replace("$Date", counters, {}, kNow);
    EXPECT_FALSE(date.empty());
    EXPECT_EQ(date.find("$"), std::string::npos);
    EXPECT_EQ(DynamicText::Replace("$Time", counters, {}, kNow).find(":09"), std::string::npos);
}

TEST(DynamicText, TheShownPageCountsOnlyForAStampOnThatPage)
{
    DynamicTextCounters counters = Interactive(0, 10);
    // The shown page is ignored until currentPageOn is set; then page 6 with start 1 gives 7.
    counters.shownPage = 6;
    EXPECT_EQ(DynamicText::Replace("$PageNo[1]", counters, {}, kNow), "1");
    counters.currentPageOn = true;
    EXPECT_EQ(DynamicText::Replace("$PageNo[1]", counters, {}, kNow), "7");
}

TEST(DynamicText, DocumentTokensAndAValueHoldingItsOwnToken)
{
    testsupport::ScratchFolder folder;
    // A file named after a token, and a title holding one, show that inserted values are left as
    // they are; an empty keywords entry gives empty text.
    const std::string path = folder.file("$FileName.pdf");
    testsupport::PdfBuilder().pages(1).info("Title", "About $PDInfoTitle").info("Author", "Ann").write(path);
    host::PDDoc doc = host::openDocument(host::ASPathName(path));
    DynamicTextCounters counters = Interactive(0, 1);
    counters.doc = doc;
    EXPECT_EQ(DynamicText::Replace("$FileName", counters, {}, kNow), "$FileName.pdf");
    EXPECT_EQ(DynamicText::Replace("[$PDInfoTitle] by $PDInfoAuthor", counters, {}, kNow),
              "[About $PDInfoTitle] by Ann");
    EXPECT_EQ(DynamicText::Replace("$FilePath", counters, {}, kNow), path);
    EXPECT_EQ(DynamicText::Replace("$PDInfoKeywords|", counters, {}, kNow), "|");
    host::closeDocument(doc);
}

TEST(DynamicText, PageTokensAndBatchTotalsAreRecognised)
{
    struct Case {
        const char* text;
        bool page;
        bool total;
    } cases[] = {{"$PageNo[1]", true, false},       {"$TotalPages", false, false},
                 {"x$BatesNo[", true, false},        {"$BatchPageNo[2]", true, false},
                 {"$BatesTotalPages", false, true}, {"$BatchTotalPages", false, true},
                 {"$PageNo", false, false}};
    for (const auto& c : cases) {
        // Only tokens with an opening bracket count as page numbers, even unclosed ("x$BatesNo["),
        // while bare "$PageNo" does not; only the two batch totals count as batch totals.
        EXPECT_EQ(DynamicText::ContainsPageNumber(c.text), c.page) << c.text;
        EXPECT_EQ(DynamicText::ContainsBatchTotal(c.text), c.total) << c.text;
    }
    // Pins the table's size and an enum index against its text, so a reordered or grown table
    // fails here.
    EXPECT_EQ(DynamicText::kTokens.size(), 22u);
    EXPECT_STREQ(DynamicText::kTokens[DynamicText::kBatchTotalsDocs], "$BatchTotalsDocs");
}

TEST(DynamicText, AValueIsNeverSearchedAgainSoEntriesNamingEachOtherEnd)
{
    // Each entry names the next one a hundred times: expanded again and
    // again, one token would grow to 100^3 copies of the last entry.
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("bomb.pdf");
    auto repeat = [](const std::string& piece) {
        std::string text;
        for (int i = 0; i < 100; ++i)
            text += piece;
        return text;
    };
    testsupport::PdfBuilder()
        .pages(1)
        .info("Title", repeat("$PDInfoSubject"))
        .info("Subject", repeat("$PDInfoAuthor"))
        .info("Author", repeat("$PDInfoKeywords"))
        .info("Keywords", repeat("$TotalPages "))
        .write(path);
    host::PDDoc doc = host::openDocument(host::ASPathName(path));
    DynamicTextCounters counters = Interactive(0, 1);
    counters.doc = doc;
    // The title's value comes back verbatim: its hundred "$PDInfoSubject" are not expanded.
    EXPECT_EQ(DynamicText::Replace("$PDInfoTitle", counters, {}, kNow), repeat("$PDInfoSubject"));
    // Values inserted earlier in table order are not expanded by later
    // tokens, and later values are not searched for earlier tokens.
    EXPECT_EQ(DynamicText::Replace("$TotalPages|$PDInfoKeywords", counters, {}, kNow),
              "1|" + repeat("$TotalPages "));

    // Many occurrences of every token: each one replaced, the text read once.
    std::string many;
    for (int i = 0; i < 2000; ++i)
        many += "$PageNo[1] $TotalPages $PDInfoAuthor|";
    const std::string replaced = DynamicText::Replace(many, counters, {}, kNow);
    // Each repeat yields "1 1 ", then the author value (100 × 15 = 1500 bytes), then "|", so 1505
    // bytes; 2000 repeats make 3,010,000 bytes.
    EXPECT_EQ(replaced.size(), 2000 * (std::string("1 1 |").size() + repeat("$PDInfoKeywords").size()));
    host::closeDocument(doc);
}

TEST(DynamicText, ATextBeyondTheBoundIsNotMadeAndSaysWhy)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("big.pdf");
    testsupport::PdfBuilder().pages(1).info("Title", std::string(60000, 'T')).write(path);
    host::PDDoc doc = host::openDocument(host::ASPathName(path));
    DynamicTextCounters counters = Interactive(0, 1);
    counters.doc = doc;
    // Replace reports through this out-parameter; it stays empty after a text that fits.
    std::string error;
    std::string fits;
    for (int i = 0; i < 60; ++i)
        fits += "$PDInfoTitle";
    // 60 × 60000 = 3,600,000 bytes fits under the 4,194,304-byte bound.
    EXPECT_EQ(DynamicText::Replace(fits, counters, {}, kNow, &error).size(), 60u * 60000u);
    EXPECT_EQ(error, "");
    std::string tooMany;
    for (int i = 0; i < 100; ++i)
        tooMany += "$PDInfoTitle";
    // 100 × 60000 = 6,000,000 bytes exceeds the bound, so the result is empty and the error names
    // the limit.
    EXPECT_EQ(DynamicText::Replace(tooMany, counters, {}, kNow, &error), "");
    EXPECT_EQ(error, "The stamp text with its dynamic text replaced would be longer than 4194304 bytes");
    host::closeDocument(doc);
}
