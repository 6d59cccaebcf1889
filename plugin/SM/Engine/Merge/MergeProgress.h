// Where a merge reports how far it got and learns that the user wants it
// to stop: a progress dialog beside the merge dialog, or the host's
// progress monitor when it runs without one.
#pragma once

class MergeProgress {
public:
    virtual ~MergeProgress() = default;
    // The range is 0 to `maximum`.
    virtual void SetMaximum(int maximum) = 0;
    virtual void SetValue(int value) = 0;
    // Lets pending events through, so that the progress stays drawn and a
    // Cancel press arrives, and answers whether the user asked to stop.
    virtual bool CancelRequested() = 0;
};
