// What the contents builders and the page writer report to, and ask of,
// whoever runs them: progress in steps and whether the user cancelled.
// Failures come back in their results (the error texts).
#pragma once

class TocJob {
public:
    virtual ~TocJob() = default;

    // A run of `duration` steps begins.
    virtual void StartProgress(long duration) = 0;
    virtual void StepProgress(long steps) = 0;
    // The run has ended, however it ended.
    virtual void EndProgress() = 0;
    // True when the user asked to stop.
    virtual bool CheckForCancel() = 0;

    // The host's progress bar with a busy cursor, and the host's cancel.
    static TocJob& Host();
};
