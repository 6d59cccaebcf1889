// A merge's progress on the host's progress monitor, with the host's cancel
// request (Ctrl+C of orvindale-batch) as the user's Cancel.
#pragma once

#include "SM/Engine/Merge/MergeProgress.h"
#include "host/view_progress.h"

class HostMergeProgress : public MergeProgress {
public:
    HostMergeProgress();
    ~HostMergeProgress() override;
    HostMergeProgress(const HostMergeProgress&) = delete;
    HostMergeProgress& operator=(const HostMergeProgress&) = delete;

    void SetMaximum(int maximum) override;
    void SetValue(int value) override;
    bool CancelRequested() override;

private:
    host::ASProgressMonitor mMonitor = nullptr;
    void* mClientData = nullptr;
};
