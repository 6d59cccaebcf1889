// A stamp run hears a stop while it brackets the content of every page
// (the step before its first stamp), on both of its roads: the front
// document's, whose run takes back what it put on and leaves the document
// as it was and unmarked, and the batch command's, which writes nothing. The
// stop is asked for at a chosen poll of the run, so nothing depends on time;
// the run brackets no page and stamps none after it.
#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/Job.h"
#include "PdfFixtures.h"
#include "TextPdf.h"
#include "StampFixture.h"
#include "Stamper/Commands/StamperCommand.h"
#include "Stamper/Engine/StampingRun.h"
#include "UndoableDocument.h"
#include "host/batch_sequence.h"
#include "host/cos.h"
#include "host/pd.h"
#include "host/view_progress.h"

using namespace stamptest;

namespace {

constexpr int kPageCount = 30;
// The poll at which the user stops the run.
constexpr int kStopAtPoll = 5;

// Whether the page's content begins with the bracket a stamp run puts
// before it.
bool Bracketed(const host::CosObj& page)
{
    const host::CosObj contents = host::cosDictGet(page, "Contents");
    if (host::cosType(contents) != host::CosType::Array || host::cosArrayLength(contents) == 0)
        return false;
    const host::CosObj first = host::cosArrayGet(contents, 0);
    return host::cosType(first) == host::CosType::Stream &&
           host::cosStreamData(first, host::CosStreamMode::Decoded) == " q ";
}

// The front document's job: stops at its `kStopAtPoll`-th poll, and counts
// the pages bracketed and stamped when it stopped and at each poll after.
class StoppingJob : public run::Job {
public:
    explicit StoppingJob(std::function<int()> bracketed) : mBracketed(std::move(bracketed)) {}

    void Advance(long steps) override
    {
        stamped += steps;
        if (stopped)
            stampedAfterStop += steps;
    }
    bool CancelRequested() override
    {
        if (!stopped && ++mPolls == kStopAtPoll) {
            stopped = true;
            bracketedAtStop = mBracketed();
            stampedAtStop = stamped;
        } else if (stopped) {
            bracketedAfterStop = std::max(bracketedAfterStop, mBracketed());
        }
        return stopped;
    }

    bool stopped = false;
    long stamped = 0;
    long stampedAtStop = -1;
    long stampedAfterStop = 0;
    int bracketedAtStop = -1;
    int bracketedAfterStop = 0;

private:
    std::function<int()> mBracketed;
    int mPolls = 0;
};

// The batch runner's progress: the user stops the run at its
// `kStopAtPoll`-th poll; the pages stamped show as the progress's value.
class StopAtPoll : public host::ProgressPresenter {
public:
    StopAtPoll() { host::setProgressPresenter(this); }
    ~StopAtPoll() override { host::setProgressPresenter(nullptr); }

    void changed(const host::ProgressState& state) override { mostStamped = std::max(mostStamped, state.value); }
    void polled(const host::ProgressState& state) override
    {
        if (++mPolls != kStopAtPoll)
            return;
        stampedAtStop = state.value;
        host::requestCancel();
    }

    int stampedAtStop = -1;
    int mostStamped = 0;

private:
    int mPolls = 0;
};

class LastEdges : public StampEngine {
protected:
    void TearDown() override
    {
        host::clearCancel();
        StampEngine::TearDown();
    }
};

} // namespace

TEST_F(LastEdges, StampRunStoppedWhileWrappingPages)
{
    std::vector<std::unique_ptr<host::ASCab>> stamps;
    stamps.push_back(TextStamp("Page $PageNo[1]"));
    const auto profile = Profile(std::move(stamps));
    const std::string pdf = testsupport::PdfBuilder().pages(kPageCount).bytes();

    {
        SCOPED_TRACE("the front document");
        testsupport::UndoableDocument shown(pdf);
        std::vector<std::vector<std::string>> before;
        for (int page = 0; page < kPageCount; ++page)
            before.push_back(shown.Snapshot(page));
        ASSERT_EQ(host::documentFlags(shown.Doc()) & host::docflags::NeedsSave, 0u);
        StoppingJob job([&shown] {
            int bracketed = 0;
            for (int page = 0; page < kPageCount; ++page)
                bracketed += Bracketed(shown.PageDict(page));
            return bracketed;
        });
        StampingOptions options;
        options.use = StampingOptions::Use::FrontDocument;
        options.profile = profile.get();
        options.profileName = "Numbers";
        const StampingOutcome outcome = stamping::RunStamping(options, job);
        EXPECT_EQ(outcome.result.outcome, run::Outcome::Cancelled) << outcome.result.Message();
        // Stopped while the pages were bracketed, before any was stamped;
        // none was bracketed or stamped after.
        ASSERT_TRUE(job.stopped);
        EXPECT_EQ(job.stampedAtStop, 0);
        EXPECT_GT(job.bracketedAtStop, 0);
        EXPECT_LT(job.bracketedAtStop, kPageCount);
        EXPECT_LE(job.bracketedAfterStop, job.bracketedAtStop);
        EXPECT_EQ(job.stampedAfterStop, 0);
        // What it put on is taken back, and the document is not marked.
        for (int page = 0; page < kPageCount; ++page)
            EXPECT_EQ(shown.Snapshot(page), before[static_cast<size_t>(page)]) << "page " << page + 1;
        EXPECT_EQ(shown.Records(), 0);
        EXPECT_EQ(host::documentFlags(shown.Doc()) & host::docflags::NeedsSave, 0u);
    }
    {
        SCOPED_TRACE("the batch command");
        PIInitializeStampCommandHandler();
        testsupport::writeBytes(folder.file("a.pdf"), pdf);
        const std::string out = folder.file("out");
        std::filesystem::create_directory(out);
        host::BatchSequence sequence;
        sequence.steps.push_back({kStamperCommandName, profile->duplicate()});
        host::BatchRunOptions options;
        options.save = host::ChangedDocuments::SaveIntoFolder;
        options.saveTarget = out;
        std::vector<host::FileResult> results;
        int stampedAtStop = -1;
        int mostStamped = -1;
        {
            StopAtPoll progress;
            results = host::runSequence(sequence, {folder.file("a.pdf")}, options);
            stampedAtStop = progress.stampedAtStop;
            mostStamped = progress.mostStamped;
        }
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results.front().outcome, host::FileOutcome::Cancelled) << results.front().reason;
        EXPECT_EQ(stampedAtStop, 0);
        EXPECT_EQ(mostStamped, 0);
        EXPECT_TRUE(std::filesystem::is_empty(out));
        PITerminateStampCommandHandler();
    }
}
