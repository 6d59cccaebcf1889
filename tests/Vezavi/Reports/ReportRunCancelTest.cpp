// A report from a menu runs on its job: the job sees its progress, and a
// cancel half way leaves nothing, no CSV file and no report window; the
// same run left alone writes the whole report.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/Job.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "Vezavi/Engine/Reports/ReportRun.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"

namespace {

// Cancels at its `cancelAt`-th question (never when 0) and counts the
// progress it is told.
class CancellingJob : public run::Job {
public:
    // With `cancelAt` 3, the first two questions answer no and the third and later ones answer
    // yes.
    explicit CancellingJob(int cancelAt) : mCancelAt(cancelAt) {}
    // Records the step count of each Begin call; the message is ignored.
    void Begin(long steps, const std::string&) override { begun.push_back(steps); }
    void Reach(long value) override { reached = value; }
    // `mAsked` only grows when `mCancelAt` is positive, so a job built with 0 never counts and
    // never cancels.
    bool CancelRequested() override { return mCancelAt > 0 && ++mAsked >= mCancelAt; }
    std::vector<long> begun;
    long reached = -1;

private:
    int mCancelAt;
    int mAsked = 0;
};

struct Case {
    linkreports::Report report;
    bool csv;
};

std::string CaseName(const ::testing::TestParamInfo<Case>& info)
{
    // Indexed by the integer value of the report, so this order must follow the values of
    // linkreports::Report. The result gives instance names such as "AllLinksCsv".
    static const char* const names[] = {"BadActions", "Bookmarks", "AllLinks", "Dependencies", "CountLinks"};
    return std::string(names[static_cast<int>(info.param.report)]) + (info.param.csv ? "Csv" : "Window");
}

class ReportRunCancel : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        testsupport::PdfBuilder builder;
        // Six pages with bookmarks on pages 0 and 3. Each page links to the next, and the last
        // links back to page 0, so there are six links, one per page.
        builder.pages(6).bookmark("One", 0).bookmark("Two", 3);
        for (int page = 0; page < 6; ++page)
            builder.linkToDest(page, (page + 1) % 6);
        builder.write(folder.file("doc.pdf"));
        doc = host::openDocument(host::ASPathName(folder.file("doc.pdf")));
    }
    void TearDown() override
    {
        // Report windows the run opened are closed first, then the source document.
        host::closeAllDocs();
        host::closeDocument(doc);
    }
    linkreports::ReportOptions Options() const
    {
        linkreports::ReportOptions options;
        options.report = GetParam().report;
        options.document = doc;
        options.settings.useCsv = GetParam().csv;
        options.windowTitle = "Report";
        options.secondHeading = "Details:";
        // Only CSV runs get a header.
        options.csvHeader = GetParam().csv ? kCsvHeaderWithError : "";
        // A fixed name in the scratch folder, so a file left by a cancelled run shows up in
        // FilesInFolder.
        options.csvPath = folder.file("report.csv");
        return options;
    }
    size_t FilesInFolder() const
    {
        // The count includes doc.pdf.
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(folder.path()), {}));
    }

    testsupport::ScratchFolder folder;
    host::PDDoc doc;
};

TEST_P(ReportRunCancel, ACancelHalfWayLeavesNothingAndALeftRunWritesItAll)
{
    // The window count is taken first so the test can see whether a cancelled run leaves a report
    // window open.
    const size_t windows = host::openDocs().size();
    CancellingJob cancelling(3);
    const run::Result cancelled = linkreports::RunReport(Options(), cancelling);
    EXPECT_EQ(cancelled.outcome, run::Outcome::Cancelled);
    EXPECT_TRUE(cancelled.outputs.empty());
    // The run began once with six steps, one per page, and its progress reached 1 before the third
    // question cancelled it.
    EXPECT_EQ(cancelling.begun, (std::vector<long>{6}));
    EXPECT_EQ(cancelling.reached, 1);
    // Only doc.pdf is in the folder, so no report.csv was written.
    EXPECT_EQ(FilesInFolder(), 1u);
    EXPECT_EQ(host::openDocs().size(), windows);

    CancellingJob left(0);
    const run::Result done = linkreports::RunReport(Options(), left);
    ASSERT_EQ(done.outcome, run::Outcome::Done) << done.Message();
    // A run that is left alone reports progress up to 5 over its six steps.
    EXPECT_EQ(left.reached, 5);
    if (GetParam().csv) {
        // A CSV run lists the written file as its only output. A window run lists no output and
        // opens one more document with at least one page.
        ASSERT_EQ(done.outputs, (std::vector<std::string>{folder.file("report.csv")}));
        EXPECT_TRUE(std::filesystem::exists(folder.file("report.csv")));
    } else {
        EXPECT_TRUE(done.outputs.empty());
        ASSERT_EQ(host::openDocs().size(), windows + 1);
        EXPECT_GE(host::pageCount(host::openDocs().back()->pdDoc()), 1);
    }
}

// Five report and format pairs are run. Bookmarks is not among them.
INSTANTIATE_TEST_SUITE_P(Reports, ReportRunCancel,
                         ::testing::Values(Case{linkreports::Report::AllLinks, true},
                                           Case{linkreports::Report::AllLinks, false},
                                           Case{linkreports::Report::BadActions, true},
                                           Case{linkreports::Report::CountLinks, false},
                                           Case{linkreports::Report::Dependencies, false}), CaseName);

} // namespace
