// The split as the batch command "QMPX_Split": the handler registered at
// start-up, its parameters, properties and description, its dialog and
// its work procedure, which runs the engine of the chosen method on the
// command's document.
#pragma once

#include "host/batch.h"

inline constexpr const char* kSplitCommandName = "QMPX_Split";
// The command's cabinet of the files its last run wrote: their paths under
// "0", "1", ... in the order written.
inline constexpr const char* kSplitOutputsCab = "SplitOutputs";

// Start-up: registers the handler of "QMPX_Split" (and its global command).
void PIInitializeSplitCommandHandler();
// Unload: the host keeps the command; the handler is forgotten.
void PITerminateSplitCommandHandler();
