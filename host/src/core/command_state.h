// The host's side of a batch command (internal).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/batch.h"
#include "host/view_alerts.h"

namespace host {

struct CommandHandlerEntry {
    AVCommandHandlerRec procs;
    // False once plug-ins have unloaded: nothing is called any more.
    bool alive = true;
};

// The registered handler of a name, or null.
std::shared_ptr<CommandHandlerEntry> commandHandler(ASAtom name);
void forgetCommandHandlers();

class AVCommandRec {
public:
    ASAtom name = NullAtom;
    std::shared_ptr<CommandHandlerEntry> handler;
    AVCommandStatus status = CommandReady;
    int uiPolicy = CommandUIInteractive;
    std::vector<std::pair<std::string, std::unique_ptr<ASCab>>> cabinets;
    PDDoc doc;
    AVDoc* avDoc = nullptr;
    std::string lastError;
    std::vector<std::string> notes;
    bool global = false;
};

// Whether a pointer is a command that exists now.
bool isLiveCommand(const void* command);

constexpr const char* PluginGoneMessage = "the plug-in of this command has unloaded";

// Calls into the command's handler at the host boundary. Answers false,
// keeping the message as the command's last error, when the call threw
// (which also shows an error alert) or the plug-in has unloaded.
template <typename Body>
bool callHandler(AVCommand command, Body&& body)
{
    if (!command->handler->alive) {
        command->lastError = PluginGoneMessage;
        return false;
    }
    return guardBoundary(std::forward<Body>(body), [&](const std::string& message) {
        command->lastError = message;
        reportProcedureError(message);
    });
}

// Calls a procedure that answers a status; `missing` when the handler has
// none, CommandInError when the call failed.
template <typename Proc, typename... Args>
AVCommandStatus callStatus(AVCommand command, Proc proc, AVCommandStatus missing, Args... args)
{
    if (!proc)
        return missing;
    AVCommandStatus status = CommandInError;
    if (!callHandler(command, [&] { status = proc(command, args...); }))
        return CommandInError;
    return status;
}

} // namespace host
