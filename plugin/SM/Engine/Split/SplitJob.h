// What an output of a split may ask of the run it belongs to: progress,
// cancel, failure and the record of the files written. The split engine implements it; an output knows
// nothing else of the engine.
#pragma once

#include <cstdint>
#include <string>

class SplitJob {
public:
    // The text of the current step (`isSubTask`: the part after the step's
    // own text), its length and how far it got. Setting a value also polls
    // for a cancel.
    virtual void ProgMonSetTask(const std::string& text, bool isSubTask) = 0;
    virtual void ProgMonSetDuration(int32_t value, bool isSubTask) = 0;
    virtual void ProgMonSetCurrValue(int32_t value, bool isSubTask) = 0;
    // Polls the host's cancel procedure and answers whether the run is
    // cancelled.
    virtual bool CheckForCancel() = 0;
    // Whether the run is cancelled, without polling.
    virtual bool DoCancel() const = 0;
    // Tells the user and makes the message the failure of the run.
    virtual void ReportFailure(const std::string& message) = 0;
    // Records a file the run has written, in the order written.
    virtual void NoteSavedFile(const std::string& path) = 0;

protected:
    ~SplitJob() = default;
};
