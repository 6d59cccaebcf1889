/*
 * Gives the builders and the page writer the host's progress bar, busy cursor and cancel check
 * through one shared TocJob.
 */
#include "TOC/Engine/TocJob.h"

#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "host/view_cursors.h"

namespace {

class HostTocJob : public TocJob {
public:
    void StartProgress(long duration) override
    {
        UProgressMonitor::StartProcess(host::standardCursor(host::cursors::Busy), duration);
    }
    void StepProgress(long steps) override { UProgressMonitor::UpdateProgressInc(steps); }
    void EndProgress() override { UProgressMonitor::EndProcess(); }
    bool CheckForCancel() override { return UCheckForAbort::CheckForAbort(); }
};

} // namespace

TocJob& TocJob::Host()
{
    // Holds no state: every call goes to the host.
    static HostTocJob job;
    // The one instance is made on the first call and shared by every caller.
    return job;
}
