// Parameters at the ends of their range, as a batch cabinet may carry them:
// each run is bounded by the document (no table or name grows with the
// value), ends with the right outputs or a message, and never overflows.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>

#include "SM/Engine/Split/SplitMessages.h"
#include "SM/Engine/Split/SplitParams.h"
#include "RecordedAlerts.h"
#include "SplitTestSupport.h"
#include "host/view_alerts.h"

using namespace splittest;
using namespace SplitParams;

namespace {

// Each case has a label, a change made to the cabinet, the expected outcome, the alert texts in
// order, and the sorted output names.
struct LimitCase {
    const char* what;
    std::function<void(host::ASCab&)> set;
    CSplitEngine::Outcome outcome;
    std::vector<std::string> alerts;
    std::vector<std::string> outputs;
};

// Each case starts from a fresh 10-page source split in groups of three, unless its setter
// overrides that.
TEST(SplitParameterLimits, EachValueAtItsLimitEndsWithOutputsOrAMessage)
{
    using Outcome = CSplitEngine::Outcome;
    auto noPage = [](const char* page) {
        return "There is no page " + std::string(page) + ": the document has 10 pages. Splitting will now cancel.";
    };
    // Returns a setter that switches the method to page range with the given text.
    auto range = [](const char* text) {
        return [text](host::ASCab& params) {
            params.putInteger(kSplitOperation, kMethodPageRange);
            params.putString(kPageRange, text);
        };
    };
    // Both huge group sizes leave one output. Ranges past the 10-page document fail, naming the
    // first page that is missing: page 11 for the odd pages. The 20-digit number is reported as
    // 2147483647.
    const LimitCase cases[] = {
        {"the largest group", [](host::ASCab& p) { p.putInteger(kPagesPerFile, INT_MAX); }, Outcome::Done, {},
         {"report_1.pdf"}},
        {"a group that overflows when rounded up", [](host::ASCab& p) { p.putInteger(kPagesPerFile, INT_MAX - 9); },
         Outcome::Done, {}, {"report_1.pdf"}},
        {"the highest first number",
         [](host::ASCab& p) {
             // Ten pages in fives make two outputs. The second is numbered 2147483648, one past
             // the int range, so the number must be formed in a wider type.
             p.putInteger(kPagesPerFile, 5);
             p.putInteger(kFirstFileNumber, INT_MAX);
             p.putInteger(kOutputFilenameOptions, kNamePaddedNumber);
         },
         Outcome::Done, {}, {"report_2147483647.pdf", "report_2147483648.pdf"}},
        {"the most zeros", [](host::ASCab& p) { p.putInteger(kZeroesCount, INT_MAX); }, Outcome::Failed,
         {"ZeroesCount 2147483647 is more zeros than a file name can hold (255 at most)."}, {}},
        {"a range to the largest page", range("1-2147483647;"), Outcome::Failed, {noPage("2147483647")}, {}},
        {"a range back from the largest page", range("2147483647-1;"), Outcome::Failed, {noPage("2147483647")},
         {}},
        {"odd pages up to the largest page", range("1-2147483647 odd;"), Outcome::Failed,
         {noPage("11")}, {}},
        {"a page number longer than any", range("99999999999999999999;"), Outcome::Failed,
         {noPage("2147483647")}, {}},
    };
    for (const LimitCase& c : cases) {
        SplitFixture split(10);
        auto params = split.Params(3);
        c.set(*params);
        // Cleared per case, so AlertMessages() holds only this run's alerts.
        host::clearRecordedAlerts();
        EXPECT_EQ(split.Run(*params), c.outcome) << c.what;
        EXPECT_EQ(testsupport::AlertMessages(), c.alerts) << c.what;
        EXPECT_EQ(split.Outputs(), c.outputs) << c.what;
    }
}

TEST(SplitParameterLimits, OneGroupOfTheLargestSizeHoldsTheWholeDocument)
{
    SplitFixture split(10);
    // ASSERT stops the test here if the run fails, so the text check never reads a missing file.
    ASSERT_EQ(split.Run(*split.Params(INT_MAX)), CSplitEngine::Outcome::Done);
    EXPECT_EQ(split.Text("report_1.pdf"), Labels({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(SplitOutputNames, NamesFromParametersStayInTheTargetFolder)
{
    // Each base climbs out of "out". The run must fail with an alert naming the destination
    // folder, and write nothing in "out" or beside it: "../escaped" would land in the scratch
    // folder.
    const char* escaping[] = {"../escaped", "../../escaped", "sub/../../escaped"};
    for (const char* base : escaping) {
        SplitFixture split(4);
        auto params = split.Params(2);
        params->putString(kBaseFileName, base);
        host::clearRecordedAlerts();
        EXPECT_EQ(split.Run(*params), CSplitEngine::Outcome::Failed) << base;
        EXPECT_TRUE(split.Outputs().empty()) << base;
        EXPECT_FALSE(std::filesystem::exists(split.folder.file("escaped_1.pdf"))) << base;
        ASSERT_FALSE(host::recordedAlerts().empty()) << base;
        const std::string last = testsupport::AlertMessages().back();
        EXPECT_NE(last.find("outside the destination folder"), std::string::npos) << last;
    }

    // A name that stays inside, through a folder of its own, is kept.
    SplitFixture inside(4);
    // "sub" must exist first. "sub/../sub/part" stays inside "out", so the second group of two
    // (pages 3 and 4) goes to sub/part_2.pdf.
    std::filesystem::create_directories(inside.Out("sub"));
    auto params = inside.Params(2);
    params->putString(kBaseFileName, "sub/../sub/part");
    EXPECT_EQ(inside.Run(*params), CSplitEngine::Outcome::Done);
    EXPECT_EQ(inside.Text("sub/part_2.pdf"), Labels({3, 4}));
}

} // namespace
