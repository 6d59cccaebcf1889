#include "Radidezive/Engine/BuildRun.h"

#include <QCoreApplication>

#include <exception>
#include <string>

#include "Radidezive/Engine/APIBookmarkBuilder.h"
#include "host/outlines.h"
#include "host/text.h"

namespace {

// Ends the job however the run ends.
class JobGuard {
public:
    explicit JobGuard(BuildJob& job) : mJob(job) {}
    ~JobGuard() { mJob.End(); }

private:
    BuildJob& mJob;
};

void Refresh(const host::PDDoc& doc)
{
    const host::PDBookmark root = host::outlineRoot(doc);
    if (host::bookmarkHasChildren(root)) {
        host::setBookmarkOpen(root, false);
        host::setBookmarkOpen(root, true);
    }
}

} // namespace

void ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

MonitorBuildJob::MonitorBuildJob(host::ASProgressMonitor monitor, void* clientData, std::function<bool()> stop)
    : mMonitor(monitor), mClientData(clientData), mStop(std::move(stop))
{
}

void MonitorBuildJob::Begin(int pages)
{
    if (mMonitor && mMonitor->beginOperation)
        mMonitor->beginOperation(mClientData);
    if (mMonitor && mMonitor->setDuration)
        mMonitor->setDuration(pages, mClientData);
    if (mMonitor && mMonitor->setCurrValue)
        mMonitor->setCurrValue(0, mClientData);
}

void MonitorBuildJob::PageStarted(int page, int pages)
{
    if (mMonitor && mMonitor->setCurrValue)
        mMonitor->setCurrValue(page + 1, mClientData);
    if (mMonitor && mMonitor->setText) {
        const host::ASText text =
            host::ASText::fromUtf8("Building page " + std::to_string(page + 1) + " of " + std::to_string(pages));
        mMonitor->setText(&text, mClientData);
    }
}

bool MonitorBuildJob::CheckForCancel()
{
    ProcessMessages();
    return (mStop && mStop()) || host::cancelRequested();
}

void MonitorBuildJob::End()
{
    if (mMonitor && mMonitor->endOperation)
        mMonitor->endOperation(mClientData);
}

BuildResult RunBookmarkBuild(const host::ASCab* cabinet, const host::PDDoc& doc, BuildJob& job)
{
    BuildResult result;
    if (!cabinet || doc.isNull())
        return result;
    try {
        const int pages = host::pageCount(doc);
        job.Begin(pages);
        JobGuard guard(job);
        CAPIBookmarkBuilder builder(doc, cabinet);
        for (int page = 0; page < pages; ++page) {
            if (job.CheckForCancel()) {
                result.stopped = true;
                result.pages = pages;
                return result;
            }
            job.PageStarted(page, pages);
            builder.BuildPageBookmarks(page);
        }
        builder.Finish();
        result.headingsMade = builder.HeadingsMade();
        Refresh(doc);
        result.pages = pages;
        return result;
    } catch (const std::exception&) {
        return BuildResult{};
    }
}

int ApplyBookmarkSettings(const host::ASCab* cabinet, const host::PDDoc& doc, host::ASProgressMonitor monitor,
                          void* clientData, bool* stopped, int* headingsMade)
{
    MonitorBuildJob job(monitor, clientData);
    const BuildResult result = RunBookmarkBuild(cabinet, doc, job);
    if (stopped)
        *stopped = result.stopped;
    if (headingsMade)
        *headingsMade = result.headingsMade;
    return result.pages;
}
