#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"

#include <map>
#include <memory>

#include "Libraries/Corvale/Run/RunSpan.h"

namespace batchcommand {
namespace {

// The handler of each registered command name. The host's table carries no
// data of the handler's own, so its procedures find the handler by name.
std::map<std::string, Handler*, std::less<>>& Handlers()
{
    static std::map<std::string, Handler*, std::less<>> handlers;
    return handlers;
}

Handler* HandlerOf(std::string_view name)
{
    const auto found = Handlers().find(name);
    return found == Handlers().end() ? nullptr : found->second;
}

Handler* HandlerOf(host::AVCommand command) { return HandlerOf(host::atomToString(host::commandName(command))); }

// A call of a status procedure, or CommandInError when the command's
// handler is gone.
template <typename Call>
host::AVCommandStatus Status(host::AVCommand command, Call call)
{
    Handler* handler = HandlerOf(command);
    return handler ? call(*handler) : host::CommandInError;
}

void RegisterCommands(host::ASAtom name)
{
    const char* text = host::atomToString(name);
    if (const Handler* handler = HandlerOf(text); handler && handler->Listed(text))
        RegisterGlobalCommand(text);
}

void Created(host::AVCommand command)
{
    if (Handler* handler = HandlerOf(command))
        handler->Created(command);
}

host::AVCommandStatus SetParams(host::AVCommand command, host::ASCab* params)
{
    return Status(command, [&](Handler& handler) { return handler.SetParams(command, params); });
}

void GetParams(host::AVCommand command, host::ASCab* params)
{
    if (Handler* handler = HandlerOf(command))
        handler->GetParams(command, params);
}

void GetProps(host::AVCommand command, host::ASCab* props)
{
    Handler* handler = HandlerOf(command);
    Properties properties;
    if (handler && handler->Props(command, properties))
        PutProperties(command, props, properties);
}

host::AVCommandStatus ShowDialog(host::AVCommand command)
{
    return Status(command, [&](Handler& handler) { return handler.ShowDialog(command); });
}

host::AVCommandStatus Work(host::AVCommand command)
{
    return Status(command, [&](Handler& handler) { return handler.Work(command); });
}

host::AVCommandStatus Cancel(host::AVCommand command)
{
    return Status(command, [&](Handler& handler) { return handler.Cancel(command); });
}

host::AVCommandStatus Reset(host::AVCommand command)
{
    return Status(command, [&](Handler& handler) { return handler.Reset(command); });
}

// The run of each command whose sequence has begun and not yet ended: a
// sequence is one run over all its documents (RunSpan.h).
std::map<host::AVCommand, std::unique_ptr<run::Span>>& SequencesUnderWay()
{
    static std::map<host::AVCommand, std::unique_ptr<run::Span>> runs;
    return runs;
}

void SequenceEnds(host::AVCommand command) { SequencesUnderWay().erase(command); }

host::AVCommandStatus PreflightSequence(host::AVCommand command)
{
    SequencesUnderWay()[command] = std::make_unique<run::Span>();
    return Status(command, [&](Handler& handler) { return handler.PreflightSequence(command); });
}

host::AVCommandStatus PreflightFile(host::AVCommand command, host::PDDoc doc)
{
    return Status(command, [&](Handler& handler) { return handler.PreflightFile(command, doc); });
}

host::AVCommandStatus PostflightSequence(host::AVCommand command)
{
    const host::AVCommandStatus status =
        Status(command, [&](Handler& handler) { return handler.PostflightSequence(command); });
    SequenceEnds(command);
    return status;
}

// A sequence that ends without its postflight (every file failed) ends
// when its command goes.
void Destroyed(host::AVCommand command) { SequenceEnds(command); }

} // namespace

void Register(Handler& handler)
{
    // The initialise and terminate procedures stay empty: the host takes an
    // empty initialise procedure as a yes, and never calls terminate.
    host::AVCommandHandlerRec table;
    table.registerCommands = &RegisterCommands;
    table.commandCreated = &Created;
    table.commandDestroyed = &Destroyed;
    table.setParams = &SetParams;
    table.getParams = &GetParams;
    table.getProps = &GetProps;
    table.showDialog = &ShowDialog;
    table.work = &Work;
    table.cancel = &Cancel;
    table.reset = &Reset;
    table.preflightSequence = &PreflightSequence;
    table.preflightFile = &PreflightFile;
    table.postflightSequence = &PostflightSequence;
    for (const std::string& name : handler.Names()) {
        // Known before the host registers it: registering calls the
        // register-commands procedure, which looks the handler up.
        Handlers()[name] = &handler;
        host::registerCommandHandler(host::atomFromString(name), &table);
    }
}

void Forget(const Handler& handler)
{
    std::erase_if(Handlers(), [&](const auto& entry) { return entry.second == &handler; });
}

} // namespace batchcommand
