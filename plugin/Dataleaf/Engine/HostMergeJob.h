// A merge's progress and cancel through the host's progress monitor and
// cancel procedure.
#pragma once

#include "MergeJob.h"

class HostMergeJob : public MergeJob {
public:
    HostMergeJob();
    ~HostMergeJob();
    HostMergeJob(const HostMergeJob&) = delete;
    HostMergeJob& operator=(const HostMergeJob&) = delete;

    void Progress(const std::string& text, int current, int maximum) override;
    bool CheckForCancel() override;

private:
    bool mBegun = false;
    int mMaximum = -1;
    std::string mText;
};
