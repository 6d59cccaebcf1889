#include <algorithm>
#include <set>

#include "command_state.h"
#include "host/view_alerts.h"

namespace host {
namespace {

struct BatchRegistry {
    std::vector<std::shared_ptr<CommandHandlerEntry>> handlers;
    std::vector<AVCommand> globals;
};

BatchRegistry& registry()
{
    static BatchRegistry* instance = new BatchRegistry;
    return *instance;
}

} // namespace

std::shared_ptr<CommandHandlerEntry> commandHandler(ASAtom name)
{
    for (const auto& entry : registry().handlers)
        if (entry->name == name)
            return entry;
    return nullptr;
}

void forgetCommandHandlers()
{
    for (const auto& entry : registry().handlers)
        entry->alive = false;
}

bool registerCommandHandler(ASAtom name, const AVCommandHandlerRec* handler)
{
    if (!handler || name == NullAtom)
        return false;
    auto entry = std::make_shared<CommandHandlerEntry>(CommandHandlerEntry{name, *handler, true});
    bool initialised = true;
    if (entry->procs.initialize && !callPlugin([&] { initialised = entry->procs.initialize(name); }))
        initialised = false;
    if (!initialised)
        return false;
    auto& handlers = registry().handlers;
    auto same = std::find_if(handlers.begin(), handlers.end(), [&](const auto& known) { return known->name == name; });
    if (same != handlers.end())
        *same = entry;
    else
        handlers.push_back(entry);
    if (entry->procs.registerCommands)
        callPlugin([&] { entry->procs.registerCommands(name); });
    return true;
}

bool isCommandRegistered(ASAtom name) { return commandHandler(name) != nullptr; }

std::vector<std::string> registeredCommandNames()
{
    std::vector<std::string> names;
    for (const auto& entry : registry().handlers)
        names.push_back(atomToString(entry->name));
    return names;
}

AVCommand findGlobalCommand(ASAtom name)
{
    for (AVCommand command : registry().globals)
        if (command->name == name)
            return command;
    return nullptr;
}

void registerGlobalCommand(AVCommand command)
{
    if (!isLiveCommand(command) || command->global)
        return;
    command->global = true;
    registry().globals.push_back(command);
}

} // namespace host
