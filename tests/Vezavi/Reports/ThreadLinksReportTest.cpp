// Links to article threads in the reports, through orvindale-batch: a
// thread is looked up by its title or its index, in this document or in
// the file the link names, and a link to a thread that is not there is
// bad with its reason, in the All Links and the Bad Actions reports.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PdfFixtures.h"
#include "ReportFixture.h"
#include "TestPaths.h"

namespace {

using reporttest::Read;
using reporttest::Occurrences;

using testsupport::runBatch;
using testsupport::shellQuoted;

// The exact reason texts the reports print; the tests compare them verbatim.
constexpr const char* kNoSuchTitle = "An article thread with this title does not exist in external file.";
constexpr const char* kInvalid = "Article Thread action is invalid.";

class ThreadLinks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The other file holds no thread at all.
        testsupport::PdfBuilder().pages(1).write(folder.file("other.pdf"));
        using reporttest::PlantedLink;
        // A one-page threads.pdf with five links on page 0: a thread by a title that exists, a
        // title that does not, index 0, index 5, and "Chapter 1" in other.pdf. The returned value
        // is passed to the tool as the input file.
        doc = reporttest::WriteDocWithLinks(
            folder.file("threads.pdf"), 1,
            {
                {0, [](const host::CosDoc& d) { return reporttest::ThreadByTitle(d, "Chapter 1"); }},
                {0, [](const host::CosDoc& d) { return reporttest::ThreadTitled(d, "No such thread"); }},
                {0, [](const host::CosDoc& d) { return reporttest::ThreadAt(d, 0); }},
                {0, [](const host::CosDoc& d) { return reporttest::ThreadAt(d, 5); }},
                {0, [](const host::CosDoc& d) { return reporttest::ThreadTitled(d, "Chapter 1", "other.pdf"); }},
            });
    }
    testsupport::ScratchFolder folder;
    std::string doc;
    std::string output;
};

TEST_F(ThreadLinks, AllLinksCallsTheThreadsThatAreNotThereBadWithTheirReasons)
{
    ASSERT_EQ(runBatch(folder,
                       "--command ReportAllLinksCmd --set Lnk:GetUseCsvOutput:bool=true "
                       "--set ReportFile:string=links.csv " +
                           shellQuoted(doc),
                       output),
              0)
        << output;
    // Keeps rows with seven fields whose status field is "OK" or "X", pairing the status with the
    // description field. Header and summary lines are dropped.
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& row : reporttest::ParseCsv(Read(folder.file("links.csv"))))
        if (row.size() == 7 && (row[0] == "OK" || row[0] == "X"))
            rows.emplace_back(row[0], row[6]);
    // The rows follow the planting order. Index 0 resolves but prints no title. Index 5 is
    // invalid. "Chapter 1" is bad in other.pdf because that file holds no thread.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"OK", "page 1   - Article - Chapter 1"},
        {"X", "page 1   - Article - No such thread - " + std::string(kNoSuchTitle)},
        {"OK", "page 1   - Article - Unresolved name of an article."},
        {"X", "page 1   - Article - Unresolved name of an article. - " + std::string(kInvalid)},
        {"X", "page 1   - Article - Chapter 1 - " + std::string(kNoSuchTitle)},
    };
    EXPECT_EQ(rows, expected);
}

TEST_F(ThreadLinks, BadActionsListsTheThreadsThatAreNotThereInCsvAndInTheReportDocument)
{
    // The CSV form of the bad-actions report gives the reasons of the three bad links, in order.
    EXPECT_EQ(reporttest::BadActionCsvReasons(folder, doc),
              (std::vector<std::string>{kNoSuchTitle, kInvalid, kNoSuchTitle}));

    // The same report is then written as a PDF and its text checked.
    ASSERT_EQ(runBatch(folder, "--command ReportBadActionsCmd --set ReportFile:string=bad.pdf " + shellQuoted(doc),
                       output),
              0)
        << output;
    std::string check;
    // The report must pass qpdf's check; its message is shown on failure.
    ASSERT_TRUE(testsupport::qpdfCheck(folder.file("bad.pdf"), &check)) << check;
    const std::string text = testsupport::pdfText(folder.file("bad.pdf"));
    EXPECT_EQ(Occurrences(text, kNoSuchTitle), 2u) << text;
    EXPECT_EQ(Occurrences(text, kInvalid), 1u) << text;
    // A report that has bad links must not also claim there are none.
    EXPECT_EQ(text.find("No problems found."), std::string::npos) << text;
}

} // namespace
