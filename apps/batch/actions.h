// The actions of orvindale-batch once the plug-ins are loaded.
#pragma once

#include <string>
#include <vector>

#include "host/batch_sequence.h"
#include "options.h"

namespace batchcli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitCancelled = 3;

// Runs the action; answers the exit status.
int runAction(const Options& options);

// Prints the result line of each file ("FILE: done", "FILE: failed:
// REASON", "FILE: cancelled"), with a note when a change was not written;
// answers the exit status: 3 when a file was cancelled, else 1 when one
// failed, else 0.
int printResults(const std::vector<host::FileResult>& results);

// Fails, with `reason`, every input of the action that has no result line
// yet (a run that ended on an error it did not handle itself, or could
// not start), so that each still has its line.
void failInputsWithoutLine(const Options& options, const std::string& reason);

// Makes, before the run, the lines that fail every input of the action
// for each reason in `reasons`: a run that ends where nothing more can be
// allocated (the terminate handler) still gives each input its line.
void prepareLastLines(const Options& options, const std::vector<std::string>& reasons);

// Prints the lines prepared for the reason numbered `reason` of the inputs
// that have no result line yet; allocates nothing.
void printLastLines(size_t reason) noexcept;

} // namespace batchcli
