/*
 * Keeps the process-wide registry of batch command handlers by name, plus the list of global
 * commands. A handler is stored only after its initialize hook, if it has one, succeeds. Its
 * registerCommands hook runs after the handler is stored.
 */
#include "core/command_state.h"
#include "core/typed_registry.h"
#include "host/view_alerts.h"

namespace host {
namespace {

struct BatchRegistry {
    TypedRegistry<std::shared_ptr<CommandHandlerEntry>> handlers;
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
    const auto* found = registry().handlers.find(name);
    return found ? *found : nullptr;
}

void forgetCommandHandlers()
{
    // Entries are flagged dead rather than removed, so commands still holding a shared_ptr to one
    // keep a valid record.
    registry().handlers.forEach([](ASAtom, const auto& entry) { entry->alive = false; });
}

bool registerCommandHandler(ASAtom name, const AVCommandHandlerRec* handler)
{
    if (!handler || name == NullAtom)
        return false;
    auto entry = std::make_shared<CommandHandlerEntry>(CommandHandlerEntry{*handler, true});
    bool initialised = true;
    // When callPlugin returns false, the handler counts as not initialised and is not stored.
    if (entry->procs.initialize && !callPlugin([&] { initialised = entry->procs.initialize(name); }))
        initialised = false;
    if (!initialised)
        return false;
    registry().handlers.put(name, entry);
    if (entry->procs.registerCommands)
        callPlugin([&] { entry->procs.registerCommands(name); });
    return true;
}

bool isCommandRegistered(ASAtom name) { return commandHandler(name) != nullptr; }

std::vector<std::string> registeredCommandNames()
{
    std::vector<std::string> names;
    registry().handlers.forEach([&](ASAtom name, const auto&) { names.push_back(atomToString(name)); });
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
    // Once marked global, the command is skipped by commandDestroy and can be found again by name
    // through findGlobalCommand.
    command->global = true;
    registry().globals.push_back(command);
}

} // namespace host
