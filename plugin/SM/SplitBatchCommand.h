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
// Unload: nothing is unregistered; the host keeps the command.
void PITerminateSplitCommandHandler();

// The procedures of the handler record.
bool CommandInitProc(host::ASAtom name);
void CommandTermProc(host::ASAtom name);
void RegisterCommandsProc(host::ASAtom name);
void CommandCreatedProc(host::AVCommand command);
host::AVCommandStatus CommandSetParamsProc(host::AVCommand command, host::ASCab* params);
void CommandGetParamsProc(host::AVCommand command, host::ASCab* params);
void CommandGetPropsProc(host::AVCommand command, host::ASCab* props);
host::AVCommandStatus CommandShowDialogProc(host::AVCommand command);
host::AVCommandStatus CommandWorkProc(host::AVCommand command);
host::AVCommandStatus CommandCancelProc(host::AVCommand command);
host::AVCommandStatus CommandResetProc(host::AVCommand command);
host::AVCommandStatus PIResetCommand(host::AVCommand command, host::AVCommandStatus status);
