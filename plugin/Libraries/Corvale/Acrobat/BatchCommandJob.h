// The job of a run a batch command starts: each step the run reaches is
// the command's progress value (the host's sequence shows it), and cancel
// is the host's (the sequence's Cancel, or Ctrl+C of a program). Nothing is
// shown of notes, questions or failures: the command reads the result.
#pragma once

#include "Libraries/Corvale/Run/Job.h"
#include "host/batch.h"

namespace batchcommand {

class CommandJob : public run::Job {
public:
    explicit CommandJob(host::AVCommand command);

    void Advance(long steps = 1) override;
    void Reach(long value) override;
    bool CancelRequested() override;

private:
    host::ASProgressMonitor mMonitor = nullptr;
    void* mMonitorData = nullptr;
    long mValue = 0;
    bool mCancelled = false;
};

} // namespace batchcommand
