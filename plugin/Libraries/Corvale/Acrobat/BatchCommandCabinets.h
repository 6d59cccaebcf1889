// What a batch command handler shares with every other: registering its
// commands, keeping the command's parameters, handing them back, answering
// the properties the host asks for (the parameter description made once
// and kept until the parameters change), and putting back the cursor a run
// kept in its state.
#pragma once

#include <functional>

#include "host/batch.h"
#include "host/cabinet.h"

namespace batchcommand {

// Registers a global command of this name unless one is registered.
void RegisterGlobalCommand(const char* name);

// Sets the cursor that `state` keeps under `key` (if any) and forgets it.
void RestoreCursor(host::ASCab& state, const char* key);

// Keeps a copy of `params` (none: an empty cabinet) as the command's
// parameters and drops the description made of the earlier ones.
host::AVCommandStatus StoreParams(host::AVCommand command, const host::ASCab* params);

// Empties `params` and copies the command's parameters into it.
void CopyParams(host::AVCommand command, host::ASCab* params);

struct Properties {
    const char* groupTitle = "";
    // Null when the command has no title of its own.
    const char* genericTitle = nullptr;
    bool canDescribeParams = false;
    bool canShowDialog = false;
    // Builds the description of the parameters; none leaves it empty.
    std::function<void(const host::ASCab& params, host::ASCab& description)> describe;
};

// Answers the properties `props` names (all of them when it is empty).
void PutProperties(host::AVCommand command, host::ASCab* props, const Properties& properties);

} // namespace batchcommand
