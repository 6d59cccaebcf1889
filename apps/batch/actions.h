// The actions of orvindale-batch once the plug-ins are loaded.
#pragma once

#include "options.h"

namespace batchcli {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitCancelled = 3;

// Runs the action; answers the exit status.
int runAction(const Options& options);

} // namespace batchcli
