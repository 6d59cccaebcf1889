/*
 * Creates, tracks and destroys batch command records, and gives handlers and callers access to
 * their state. Each record made by commandNew enters a process-wide set of live pointers.
 * commandDestroy and the report callback consult that set, so a destroyed or unknown pointer is
 * ignored. Parameters go to the handler's setParams/getParams hooks or, without them, are stored
 * as a duplicated cabinet under CommandParamsCab.
 */
#include <algorithm>
#include <set>
#include <utility>

#include "core/command_state.h"

namespace host {
namespace {

std::set<const void*>& liveCommands()
{
    static auto* commands = new std::set<const void*>;
    return *commands;
}

auto findCab(AVCommand command, std::string_view name)
{
    return std::find_if(command->cabinets.begin(), command->cabinets.end(),
                        [&](const auto& entry) { return entry.first == name; });
}

void reportFromCommand(int kind, ErrorCode code, const ASText* message, const ASText*, const ASText*, void* clientData)
{
    // clientData comes from commandReportProc, and a command destroyed since then is no longer in
    // the set, so its report is dropped.
    if (!isLiveCommand(clientData))
        return;
    auto* command = static_cast<AVCommand>(clientData);
    if (kind == CommandReportNote) {
        if (message && !message->isEmpty())
            command->notes.push_back(message->utf8());
        return;
    }
    if (kind != CommandReportError)
        return;
    // An error with no message text falls back to the message for its code; only the latest error
    // is kept.
    command->lastError = message && !message->isEmpty() ? message->utf8() : errorMessage(code);
}

} // namespace

bool isLiveCommand(const void* command) { return command && liveCommands().count(command) > 0; }

AVCommand commandNew(ASAtom name)
{
    std::shared_ptr<CommandHandlerEntry> handler = commandHandler(name);
    if (!handler)
        raise(errors::BatchCommandUnknown, atomToString(name));
    auto* command = new AVCommandRec;
    command->name = name;
    command->handler = std::move(handler);
    liveCommands().insert(command);
    if (command->handler->procs.commandCreated)
        callHandler(command, [&] { command->handler->procs.commandCreated(command); });
    return command;
}

void commandDestroy(AVCommand command)
{
    // Global commands are never destroyed here, and a pointer outside the live set is ignored, so
    // a second destroy does nothing.
    if (!isLiveCommand(command) || command->global)
        return;
    if (command->handler->procs.commandDestroyed)
        callHandler(command, [&] { command->handler->procs.commandDestroyed(command); });
    // The pointer leaves the set only after the destroy hook has run, so reports the hook sends
    // still reach the record.
    liveCommands().erase(command);
    delete command;
}

ASAtom commandName(AVCommand command) { return command->name; }
AVCommandStatus commandStatus(AVCommand command) { return command->status; }

AVCommandStatus commandSetParams(AVCommand command, const ASCab& params)
{
    if (!command->handler->procs.setParams) {
        // Without a setParams hook, the command keeps its own copy and removes any description
        // cabinet, since putting nullptr erases the entry.
        commandPutCab(command, CommandParamsCab, params.duplicate());
        commandPutCab(command, CommandParamsDescCab, nullptr);
        return CommandReady;
    }
    // The handler sees a duplicate that is freed when this call returns.
    const std::unique_ptr<ASCab> handedOver = params.duplicate();
    return callStatus(command, command->handler->procs.setParams, CommandReady, handedOver.get());
}

void commandGetParams(AVCommand command, ASCab& params)
{
    if (command->handler->procs.getParams) {
        callHandler(command, [&] { command->handler->procs.getParams(command, &params); });
        return;
    }
    // The cabinet is emptied first so that a command with nothing stored hands back an empty
    // cabinet rather than the caller's old contents.
    params.makeEmpty();
    if (const ASCab* stored = commandGetCab(command, CommandParamsCab, false))
        params.copyFrom(*stored);
}

void commandGetProps(AVCommand command, ASCab& props)
{
    if (command->handler->procs.getProps)
        callHandler(command, [&] { command->handler->procs.getProps(command, &props); });
}

ASCab* commandGetCab(AVCommand command, std::string_view name, bool create)
{
    auto found = findCab(command, name);
    if (found != command->cabinets.end())
        return found->second.get();
    if (!create)
        return nullptr;
    command->cabinets.emplace_back(std::string(name), std::make_unique<ASCab>());
    return command->cabinets.back().second.get();
}

void commandPutCab(AVCommand command, std::string_view name, std::unique_ptr<ASCab> cab)
{
    auto found = findCab(command, name);
    // A null cabinet removes the entry; otherwise the entry is replaced or appended, so each name
    // appears at most once.
    if (!cab) {
        if (found != command->cabinets.end())
            command->cabinets.erase(found);
        return;
    }
    if (found != command->cabinets.end())
        found->second = std::move(cab);
    else
        command->cabinets.emplace_back(std::string(name), std::move(cab));
}

int commandUIPolicy(AVCommand command) { return command->uiPolicy; }
void setCommandUIPolicy(AVCommand command, int policy) { command->uiPolicy = policy; }

PDDoc commandPDDoc(AVCommand command) { return command->doc; }
AVDoc* commandAVDoc(AVCommand command) { return command->avDoc; }

ASProgressMonitor commandProgressMonitor(AVCommand command, void** clientData)
{
    ASProgressMonitor monitor = documentProgressMonitor(nullptr);
    if (clientData)
        *clientData = command;
    return monitor;
}

ASCancelProc commandCancelProc(AVCommand, void** clientData) { return cancelProc(clientData); }

AVCommandReportProc commandReportProc(AVCommand command, void** clientData)
{
    if (clientData)
        *clientData = command;
    return reportFromCommand;
}

std::string commandLastError(AVCommand command) { return command->lastError; }

// Hands the notes over and leaves the list empty, so each note is returned once.
std::vector<std::string> commandTakeNotes(AVCommand command) { return std::exchange(command->notes, {}); }

} // namespace host
