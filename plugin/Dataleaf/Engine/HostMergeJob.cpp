/*
 * Forwards a merge's progress to the host's document progress monitor, calling only the callbacks
 * that the monitor provides, and asks the host's cancel procedure whether to stop. The first
 * Progress call begins the operation, and the destructor ends it only when it was begun. Duration
 * and text are sent to the monitor only when they change, while the current value is sent on each
 * call.
 */
#include "HostMergeJob.h"

#include <QCoreApplication>

#include "host/text.h"
#include "host/view_progress.h"

HostMergeJob::HostMergeJob() = default;

HostMergeJob::~HostMergeJob()
{
    if (!mBegun)
        return;
    void* data = nullptr;
    if (const host::ASProgressMonitor monitor = host::documentProgressMonitor(&data); monitor && monitor->endOperation)
        monitor->endOperation(data);
}

void HostMergeJob::Progress(const std::string& text, int current, int maximum)
{
    void* data = nullptr;
    const host::ASProgressMonitor monitor = host::documentProgressMonitor(&data);
    if (!monitor)
        return;
    if (!mBegun && monitor->beginOperation)
        monitor->beginOperation(data);
    // mBegun is set even when the monitor has no beginOperation, so endOperation is still offered
    // at destruction.
    mBegun = true;
    if (maximum != mMaximum && monitor->setDuration)
        monitor->setDuration(maximum, data);
    mMaximum = maximum;
    if (text != mText && monitor->setText) {
        const host::ASText asText = host::ASText::fromUtf8(text);
        monitor->setText(&asText, data);
    }
    mText = text;
    if (monitor->setCurrValue)
        monitor->setCurrValue(current, data);
}

bool HostMergeJob::CheckForCancel()
{
    // Processing events lets the window repaint and take the user's cancel click between records.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    void* data = nullptr;
    const host::ASCancelProc cancel = host::cancelProc(&data);
    return cancel && cancel(data);
}
