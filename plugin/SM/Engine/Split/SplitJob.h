// The job of a split, as its outputs see it: the run's job (run::Job:
// progress, cancel, notes), with the split's two levels of progress text,
// the failure of the run and the record of the files written. The split
// engine implements it over the job its caller gives; an output knows
// nothing else of the engine.
#pragma once

#include <cstdint>
#include <string>

#include "Libraries/Corvale/Run/Job.h"

class SplitJob : public run::Job {
public:
    // The text of the current step (`isSubTask`: the part after the step's
    // own text), its length and how far it got. Setting a value also polls
    // for a cancel.
    virtual void ProgMonSetTask(const std::string& text, bool isSubTask) = 0;
    virtual void ProgMonSetDuration(int32_t value, bool isSubTask) = 0;
    virtual void ProgMonSetCurrValue(int32_t value, bool isSubTask) = 0;
    // Polls for a cancel and answers whether the run is cancelled.
    virtual bool CheckForCancel() = 0;
    // Whether the run is cancelled, without polling.
    virtual bool DoCancel() const = 0;
    // Tells the user (a note) and makes the message the failure of the run.
    virtual void ReportFailure(const std::string& message) = 0;
    // Records a file the run has written, in the order written.
    virtual void NoteSavedFile(const std::string& path) = 0;

    bool CancelRequested() override { return CheckForCancel(); }
    void Fail(const std::string& message) override { ReportFailure(message); }
};
