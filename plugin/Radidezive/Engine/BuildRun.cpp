#include "Radidezive/Engine/BuildRun.h"

#include <exception>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/DocumentMark.h"
#include "Radidezive/Engine/APIBookmarkBuilder.h"
#include "Services/TurnedPages.h"
#include "host/core.h"
#include "host/outlines.h"

namespace bookmarks {

namespace {

// Ends the job's stage however the run ends.
class StageGuard {
public:
    explicit StageGuard(run::Job& job) : mJob(job) {}
    ~StageGuard() { mJob.End(); }
    StageGuard(const StageGuard&) = delete;
    StageGuard& operator=(const StageGuard&) = delete;

private:
    run::Job& mJob;
};

// Shows the new outline closed and open again, so that a view draws it.
void Refresh(const host::PDDoc& doc)
{
    const host::PDBookmark root = host::outlineRoot(doc);
    if (host::bookmarkHasChildren(root)) {
        host::setBookmarkOpen(root, false);
        host::setBookmarkOpen(root, true);
    }
}

// The build itself; a builder destroyed before Finish (a failure, a
// cancel) removes what it made.
run::Result Build(const BuildOptions& options, run::Job& job)
{
    const int pages = host::pageCount(options.document);
    run::Result result;
    result.SetCount("pages", pages);
    try {
        job.Begin(pages);
        StageGuard stage(job);
        // Destroyed before Finish (a failure, a cancel), the builder
        // removes what it made.
        CAPIBookmarkBuilder builder(options.document, options.settings);
        if (!builder.Settings().keywordListRefusal.empty())
            return run::Result::Failure(builder.Settings().keywordListRefusal);
        for (int page = 0; page < pages; ++page) {
            if (job.CancelRequested())
                return run::Result::Cancel();
            job.Reach(page + 1);
            job.SetText("Building page " + std::to_string(page + 1) + " of " + std::to_string(pages));
            if (!builder.BuildPageBookmarks(page))
                return run::Result::Failure("Page " + std::to_string(page + 1) + " could not be read: "
                                            + builder.PageProblem());
        }
        result.SetCount("headings", builder.HeadingsMade());
        if (builder.HeadingsMade() == 0) {
            result.outcome = run::Outcome::NothingDone;
            result.messages.push_back(kNoHeadingFound);
        }
        if (!builder.TurnedPages().empty())
            result.messages.push_back(turnedpages::Message(builder.TurnedPages()));
        if (result.outcome == run::Outcome::NothingDone)
            return result;
        builder.Finish();
    } catch (const std::exception& error) {
        return run::Result::Failure(host::exceptionMessage(error));
    }
    Refresh(options.document);
    return result;
}

} // namespace

run::Result RunBookmarkBuild(const BuildOptions& options, run::Job& job)
{
    if (!options.settings || options.document.isNull())
        return run::Result::Failure("There is no document or no build settings.");
    // A stopped build took back every bookmark it made: the document is
    // marked as it was.
    const run::DocumentMark mark(options.document);
    run::Result result = Build(options, job);
    if (result.outcome == run::Outcome::Cancelled)
        mark.Restore();
    return result;
}

} // namespace bookmarks
