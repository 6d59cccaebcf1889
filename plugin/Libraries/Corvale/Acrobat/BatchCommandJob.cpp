/*
 * Feeds the run's progress to the command's progress monitor, fetched once at construction, and
 * latches a cancel once the host reports one.
 */
#include "Libraries/Corvale/Acrobat/BatchCommandJob.h"

#include "host/view_progress.h"

namespace batchcommand {

CommandJob::CommandJob(host::AVCommand command)
    : mMonitor(host::commandProgressMonitor(command, &mMonitorData))
{
}

void CommandJob::Advance(long steps) { Reach(mValue + steps); }

void CommandJob::Reach(long value)
{
    mValue = value;
    if (mMonitor && mMonitor->setCurrValue)
        mMonitor->setCurrValue(static_cast<int32_t>(value), mMonitorData);
}

bool CommandJob::CancelRequested()
{
    // Once it is set, the flag short-circuits, so the host is never polled again.
    mCancelled = mCancelled || host::pollCancel();
    return mCancelled;
}

} // namespace batchcommand
