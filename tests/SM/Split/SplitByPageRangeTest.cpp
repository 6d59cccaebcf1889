// Split by page-range text: which files each text makes, with which pages
// in which order, and the exact messages of texts that cannot be read.
#include <gtest/gtest.h>

#include "SM/Engine/Split/SplitMessages.h"
#include "SM/Engine/Split/SplitParams.h"
#include "RecordedAlerts.h"
#include "SplitTestSupport.h"
#include "host/view_alerts.h"

using namespace SplitParams;
using splittest::Labels;
using splittest::SplitFixture;

namespace {

// One expected output file: its name and the page labels it must hold, in order.
struct Output {
    std::string name;
    std::vector<int> pages;
};

struct RangeCase {
    std::string text;
    std::vector<Output> outputs;
};

// Counts from first to last by step, and the sign of step picks the direction: Pages(1, 19, 2)
// gives 1, 3, …, 19 and Pages(23, 11, -2) gives 23, 21, …, 11.
std::vector<int> Pages(int first, int last, int step = 1)
{
    std::vector<int> pages;
    for (int page = first; step > 0 ? page <= last : page >= last; page += step)
        pages.push_back(page);
    return pages;
}

// Concatenates the parts in order, so mixed ranges such as "1-5,8" are expected as one page list.
std::vector<int> Join(std::vector<std::vector<int>> parts)
{
    std::vector<int> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Builds the fixture's parameters for a split by page range with the given text; option picks how
// output files are named, numbered by default.
std::unique_ptr<host::ASCab> RangeParams(const SplitFixture& split, const std::string& text, int option = kNameNumber)
{
    auto params = split.Params();
    params->putInteger(kSplitOperation, kMethodPageRange);
    params->putString(kPageRange, text);
    params->putInteger(kOutputFilenameOptions, option);
    return params;
}

TEST(SplitByPageRange, EachTextMakesItsFilesWithTheirPagesInOrder)
{
    const RangeCase cases[] = {
        {"1-20 odd;", {{"report_1.pdf", Pages(1, 19, 2)}}},
        {"1-5,8,12-30 even, 40-45;", {{"report_1.pdf", Join({Pages(1, 5), {8}, Pages(12, 30, 2), Pages(40, 45)})}}},
        {"23-11 odd;", {{"report_1.pdf", Pages(23, 11, -2)}}},
        {"10-7;", {{"report_1.pdf", {10, 9, 8, 7}}}},
        {"1-3;4-6;", {{"report_1.pdf", {1, 2, 3}}, {"report_2.pdf", {4, 5, 6}}}},
        {"2,2;", {{"report_1.pdf", {2, 2}}}},
        {"1 - 5 , 7 ;", {{"report_1.pdf", {1, 2, 3, 4, 5, 7}}}},
        {"1-5,;", {{"report_1.pdf", Pages(1, 5)}}},
        {"4-9 Evens;3;", {{"report_1.pdf", {4, 6, 8}}, {"report_2.pdf", {3}}}},
        {"1-3", {{"report_1.pdf", {1, 2, 3}}}},
        // Pieces that name no page make no file and take no number.
        {"1-3;;", {{"report_1.pdf", {1, 2, 3}}}},
        {";1-3;", {{"report_1.pdf", {1, 2, 3}}}},
        {"1;; ;2;", {{"report_1.pdf", {1}}, {"report_2.pdf", {2}}}},
    };
    // Each case gets a fresh 50-page fixture, so no file left by an earlier case is counted, and
    // pages up to 50 are valid.
    for (const RangeCase& c : cases) {
        SplitFixture split(50);
        // Alerts are recorded globally, so they are cleared first to let the last check see only
        // this run's alerts.
        host::clearRecordedAlerts();
        EXPECT_EQ(split.Run(*RangeParams(split, c.text)), CSplitEngine::Outcome::Done) << c.text;
        std::vector<std::string> names;
        for (const Output& output : c.outputs) {
            names.push_back(output.name);
            EXPECT_EQ(split.Text(output.name), Labels(output.pages)) << c.text << " " << output.name;
        }
        // Comparing the whole list of outputs, in order, also proves that no file beyond the
        // expected ones was made.
        EXPECT_EQ(split.Outputs(), names) << c.text;
        EXPECT_TRUE(host::recordedAlerts().empty()) << c.text;
    }
}

TEST(SplitByPageRange, PageRangeNamesTellTheFilesOwnPages)
{
    SplitFixture split(10);
    // With page-range naming, each file is named after the lowest and highest pages it holds, so
    // "9-8" gives report_p8-p9.pdf, and the overlapping "3-7" still gets its own file.
    EXPECT_EQ(split.Run(*RangeParams(split, "1-5;3-7;9-8;", kNamePageRange)), CSplitEngine::Outcome::Done);
    EXPECT_EQ(split.Outputs(), (std::vector<std::string>{"report_p1-p5.pdf", "report_p3-p7.pdf", "report_p8-p9.pdf"}));
    EXPECT_EQ(split.Text("report_p1-p5.pdf"), Labels(Pages(1, 5)));
}

TEST(SplitByPageRange, TextsThatCannotBeReadAreReportedExactly)
{
    // Every text that cannot be parsed is expected to give this same message.
    const std::string unreadable = SplitMessages::kPageRangeMessage;
    struct ErrorCase {
        std::string text;
        std::vector<std::string> alerts;
        std::vector<std::string> outputs;
    };
    const ErrorCase cases[] = {
        {"5 odd;", {unreadable}, {}},
        {"1-;", {unreadable}, {}},
        {"-5;", {unreadable}, {}},
        {"1-5-7;", {unreadable}, {}},
        {"1-9 odd 7;", {unreadable}, {}},
        {"1-3\n4;", {unreadable}, {}},
        {"e;3;", {unreadable}, {}},
        // A file is finished when the next one begins: the one in progress at
        // the error is not written, those before it stay.
        {"1-3;x", {unreadable}, {}},
        {"1-3;4;5 odd;", {unreadable}, {"report_1.pdf"}},
        // A page the document lacks is found before any file is made, and
        // the message says how many pages there are.
        {"1-60;", {"There is no page 60: the document has 50 pages. Splitting will now cancel."}, {}},
        {"1-3;0-2;", {"There is no page 0: the document has 50 pages. Splitting will now cancel."}, {}},
        {"1-3;70-60;", {"There is no page 70: the document has 50 pages. Splitting will now cancel."}, {}},
        {"", {SplitMessages::kPageRangeEmpty}, {}},
        {";", {SplitMessages::kPageRangeEmpty}, {}},
    };
    for (const ErrorCase& c : cases) {
        SplitFixture split(50);
        host::clearRecordedAlerts();
        // A failed run must both return Failed and raise exactly the listed alerts, with only the
        // listed files left behind.
        EXPECT_EQ(split.Run(*RangeParams(split, c.text)), CSplitEngine::Outcome::Failed) << c.text;
        EXPECT_EQ(testsupport::AlertMessages(), c.alerts) << c.text;
        EXPECT_EQ(split.Outputs(), c.outputs) << c.text;
    }
}

} // namespace
