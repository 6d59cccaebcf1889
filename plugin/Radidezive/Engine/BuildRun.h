// One complete bookmark build over a document, page by page, with progress
// and stop.
#pragma once

#include <functional>

#include "Radidezive/Engine/BuildJob.h"
#include "host/cabinet.h"
#include "host/pd.h"
#include "host/view_progress.h"

// How a build ended.
struct BuildResult {
    int pages = -1;        // the page count; -1 when the cabinet or document is missing or the run failed
    bool stopped = false;  // the job asked to stop before the last page
    int headingsMade = 0;  // headings that became bookmarks
};

// Builds every page of `doc` with the settings of `cabinet`, reporting to
// `job` and stopping before the next page when it asks to. A stopped or
// failed run leaves the outline as it was; so does a run that finds no
// heading, also with Overwrite.
BuildResult RunBookmarkBuild(const host::ASCab* cabinet, const host::PDDoc& doc, BuildJob& job);

// The job of a build shown on a host progress monitor (none when null):
// "Building page N of M"; it lets pending events through before each page,
// so that a stop reaches the run, and stops when the user asks the host to
// cancel or `stop` (when given) says so.
class MonitorBuildJob : public BuildJob {
public:
    MonitorBuildJob(host::ASProgressMonitor monitor, void* clientData, std::function<bool()> stop = {});

    void Begin(int pages) override;
    void PageStarted(int page, int pages) override;
    bool CheckForCancel() override;
    void End() override;

private:
    host::ASProgressMonitor mMonitor;
    void* mClientData;
    std::function<bool()> mStop;
};

// RunBookmarkBuild with a MonitorBuildJob: answers the page count or -1;
// `stopped` and `headingsMade` (when given) tell the rest.
int ApplyBookmarkSettings(const host::ASCab* cabinet, const host::PDDoc& doc, host::ASProgressMonitor monitor,
                          void* clientData, bool* stopped = nullptr, int* headingsMade = nullptr);

// What a build that found no heading says.
inline constexpr const char* kNoHeadingFound =
    "No heading matched the level criteria: no bookmark was made and the bookmarks were left as they were.";

// Lets pending events through between pages, so that a stop reaches the run.
void ProcessMessages();
