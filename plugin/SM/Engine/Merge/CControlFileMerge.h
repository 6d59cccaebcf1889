// Control files: text as every user's text file is (host/user_text.h:
// UTF-8, or UTF-16 with its byte-order mark). Each output document is named by a line whose first field
// begins with "-f" (the path from the field's fourth character on), and the
// input lines after it name its inputs, each as "path" or as "pages TAB
// path". The merge builds each output in memory and saves it, linearized,
// when the next output line or the end of the file comes; it tells its job
// how each output ended. A stop the user asks for leaves the output being
// built (or written) unwritten. A piece of the merge's run (MergeRun.h).
#pragma once

#include <string>
#include <vector>

#include "host/batch_sequence.h"

namespace run {
class Job;
}

struct ControlFileCounts {
    int inputs = 0;
    int outputs = 0;
};

struct ControlFileOutcome {
    // False when there was nothing to merge (no input line counted).
    bool ran = false;
    // Saving the last output failed: the dialog stays open.
    bool lastSaveFailed = false;
    // The input lines read.
    int inputLinesRead = 0;
    // The user stopped the run.
    bool cancelled = false;
    // What became of each output: done; failed with `savedTo` set when it
    // was written but lacks pages (an input stopped the run or pages could
    // not be inserted), without when it was not written; cancelled, not
    // written, when the user stopped the run while it was being built or
    // written (the outputs written before stay as they were). Each output
    // line after the one the run stopped at is an output not made, failed
    // (cancelled after a cancel), saying where the run stopped. Pages that
    // belong to no output come last, under the control file's own path.
    std::vector<host::FileResult> outputs;
};

class CControlFileMerge {
public:
    // Counts the input and output lines (at least one output once the file
    // was read; 0 and 0 for a file that cannot be opened or is refused).
    static ControlFileCounts CountLines(const std::string& controlFilePath);

    // Why the control file is not read as text: "The control file PATH was
    // not read. Line N: ..." (one that holds a NUL byte, UTF-16 with a code
    // unit that is not); empty when it is, or cannot be read at all (the
    // merge then says so).
    static std::string Refusal(const std::string& controlFilePath);

    // Runs the control file; nothing happens when `inputCount` (the input
    // lines counted) is 0 or less. Relative paths are found from the control
    // file's folder.
    static ControlFileOutcome Merge(const std::string& controlFilePath, int inputCount, run::Job& job);

    // The lines that say what became of each output.
    static std::vector<std::string> DescribeOutputs(const std::vector<host::FileResult>& outputs);
};
