// The work of the "BuilderCmd" batch command: one page per work call.
#pragma once

#include <string>

#include "host/batch.h"
#include "host/cabinet.h"
#include "host/pd.h"

// The first call for a document makes the builder and keeps it in `state`;
// every call builds the page the state names. Answers CommandWorking while
// pages remain, CommandDone after the last page (the build made final) and
// CommandInError, with `why`, when a page could not be built or no heading
// was found in the whole document (the outline then stays as it was). The caller
// clears `state` once the answer is not CommandWorking: a builder cleared
// before the last page removes what it made.
host::AVCommandStatus BuilderCommandWork(host::AVCommand command, const host::PDDoc& doc, const host::ASCab& params,
                                         host::ASCab& state, bool firstCall, std::string& why);
