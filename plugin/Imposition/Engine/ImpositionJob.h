// What an imposition run needs of its caller: progress, cancel, the
// blank-pages question and the report of a failure. The command (window
// or unattended) implements it; tests implement it with a small recorder.
#pragma once

#include <string>

class ImpositionJob {
public:
    virtual ~ImpositionJob() = default;
    virtual void ProgressBegin(int duration) = 0;
    virtual void ProgressSet(int value) = 0;
    virtual void ProgressEnd() = 0;
    // Polled once per sheet; true ends the run after the sheets made.
    virtual bool CheckForCancel() = 0;
    // Yes/no: true adds the blank pages the layout needs.
    virtual bool AskYesNo(const std::string& question) = 0;
    // Why the run made nothing; said once.
    virtual void ReportFailure(const std::string& message) = 0;
};
