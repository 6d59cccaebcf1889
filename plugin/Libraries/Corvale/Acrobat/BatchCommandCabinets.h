// What a batch command handler shares with every other: registering its
// commands, keeping the command's parameters, handing them back, answering
// the properties the host asks for (the parameter description made once
// and kept until the parameters change), keeping the cursor in the run's
// state cabinet (host::CommandStateCab) and putting it back, ending the run
// and telling the host why a run failed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "host/batch.h"
#include "host/cabinet.h"
#include "host/pd.h"

namespace batchcommand {

// The entry of `table` (each with a `name`) that names the command; null
// when none does.
template <typename Entry, size_t N>
const Entry* FindEntry(host::AVCommand command, const Entry (&table)[N])
{
    const std::string_view name = host::atomToString(host::commandName(command));
    for (const Entry& entry : table)
        if (name == entry.name)
            return &entry;
    return nullptr;
}

// Registers a global command of this name unless one is registered.
void RegisterGlobalCommand(const char* name);

// Begins the progress monitor's operation (if the host gives one) over
// `steps` steps, at the first.
void BeginProgress(host::AVCommand command, int steps);

// When the command runs on an open document window: keeps the current
// cursor in `state` and shows the busy one.
void KeepCursor(host::AVCommand command, host::ASCab& state);

// Sets the cursor that `state` keeps (if any) and forgets it.
void RestoreCursor(host::ASCab& state);

// Ends the run: ends the progress monitor's operation when `endProgress`,
// puts the kept cursor back and drops the state cabinet. Returns `status`
// (CommandInError when the host refuses).
host::AVCommandStatus ResetCommand(host::AVCommand command, host::AVCommandStatus status, bool endProgress = false);

// Tells the host why the command failed; an empty message leaves the
// host to say what `code` means.
void ReportError(host::AVCommand command, host::ErrorCode code, const std::string& message);
// The same with the general error code.
void ReportError(host::AVCommand command, const std::string& message);
// Tells the host something the user should know about a run that did its
// work (the batch runner prints it under the file's result line).
void ReportNote(host::AVCommand command, const std::string& message);

// The one check every command that changes a document makes before it
// changes anything: whether the document's security lets it be changed (an
// owner password that forbids modifying it refuses every change). When it
// does not, reports `refusal` and answers true.
bool RefusedBySecurity(host::AVCommand command, const host::PDDoc& doc, const std::string& refusal);
// Whether the document's security lets it be changed.
bool DocumentMayChange(const host::PDDoc& doc);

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
    // Puts the keys the command reads that its first parameters lack (the
    // property host::CommandParamKeysProp); none answers no such property.
    std::function<void(host::ASCab& keys)> readKeys;
};

// Answers the properties `props` names (all of them when it is empty).
void PutProperties(host::AVCommand command, host::ASCab* props, const Properties& properties);

} // namespace batchcommand
