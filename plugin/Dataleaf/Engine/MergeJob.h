// What a merge asks of whoever runs it: progress and cancel.
#pragma once

#include <string>

class MergeJob {
public:
    // The step's text, how many records it has and how far it got.
    virtual void Progress(const std::string& text, int current, int maximum) = 0;
    // Whether the user asked to stop.
    virtual bool CheckForCancel() = 0;

protected:
    ~MergeJob() = default;
};
