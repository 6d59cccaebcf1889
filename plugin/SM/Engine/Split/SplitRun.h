// The split's run: the document cut into new files by the method its
// parameters choose. The split batch command "QMPX_Split" (behind the
// Split menu item and orvindale-batch) fills the options and calls it.
#pragma once

#include "Libraries/Corvale/Run/RunResult.h"
#include "host/cabinet.h"
#include "host/pd.h"

namespace run {
class Job;
}

namespace split {

struct SplitRunOptions {
    // The command's parameters (SplitParams), read once.
    const host::ASCab* params = nullptr;
    // The document split; it is only read.
    host::PDDoc document;
};

// Done: every output written (outputs, in the order written). Cancelled:
// the user stopped it. Failed: an output failed or the split could not
// begin; the message says why (also told as the job's note where the
// engine tells it). The outputs hold what was written either way.
run::Result RunSplit(const SplitRunOptions& options, run::Job& job);

} // namespace split
