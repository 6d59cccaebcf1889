/*
 * Shows a merge on the host's progress monitor: construction begins the operation and sets its
 * label, destruction ends it, and each callback is skipped when the monitor leaves it null.
 */
#include "SM/Engine/Merge/HostMergeProgress.h"

#include "SM/Engine/Merge/MergeMessages.h"

HostMergeProgress::HostMergeProgress() : mMonitor(host::documentProgressMonitor(&mClientData))
{
    if (mMonitor->beginOperation)
        mMonitor->beginOperation(mClientData);
    if (mMonitor->setText) {
        const host::ASText text = host::ASText::fromUtf8(MergeMessages::kMergingFiles);
        mMonitor->setText(&text, mClientData);
    }
}

HostMergeProgress::~HostMergeProgress()
{
    if (mMonitor->endOperation)
        mMonitor->endOperation(mClientData);
}

void HostMergeProgress::SetMaximum(int maximum)
{
    if (mMonitor->setDuration)
        mMonitor->setDuration(maximum, mClientData);
}

void HostMergeProgress::SetValue(int value)
{
    if (mMonitor->setCurrValue)
        mMonitor->setCurrValue(value, mClientData);
}

// Asks the host, not the monitor, whether the user wants to stop.
bool HostMergeProgress::CancelRequested() { return host::cancelRequested(); }
