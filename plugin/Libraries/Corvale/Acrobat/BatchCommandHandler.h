// A batch command handler as a class. The host takes a table of plain
// procedures per command name; Register() fills that table once, the same
// for every handler, with procedures that find the handler registered under
// the command's name and call the member below. No adapter fills the table
// itself.
//
// How an adapter uses it:
//   1. Derive from batchcommand::Handler and answer Names() (every command
//      name the handler serves; one handler may serve several and tell them
//      apart by the command's name, see FindEntry in BatchCommandCabinets.h).
//   2. Override Work(); override the other members only where the command
//      differs from the defaults, which are what most commands answer: the
//      parameters kept as given (StoreParams / CopyParams), no properties,
//      no dialog, cancel and reset end the run (ResetCommand), the sequence
//      and file steps answer ready. Props() fills a Properties value
//      (BatchCommandCabinets.h) and answers true for a command that has
//      properties. Listed() answers false for a name the host must not list
//      among its batch commands.
//   3. Keep one object of the class for as long as the plug-in is loaded
//      (a function-local static in the adapter's .cpp), call Register() on it
//      at start-up and Forget() at unload. State a handler keeps across the
//      documents of a sequence lives in its members, not in file globals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandCabinets.h"
#include "host/batch.h"
#include "host/cabinet.h"
#include "host/pd.h"

namespace batchcommand {

class Handler {
public:
    virtual ~Handler() = default;

    // The command names the handler serves.
    virtual std::vector<std::string> Names() const = 0;
    // Whether the host lists `name` among its batch commands (a global
    // command is registered for it once).
    virtual bool Listed(std::string_view /*name*/) const { return true; }

    // A new command: the parameters it starts with.
    virtual void Created(host::AVCommand /*command*/) {}
    virtual host::AVCommandStatus SetParams(host::AVCommand command, host::ASCab* params)
    {
        return StoreParams(command, params);
    }
    virtual void GetParams(host::AVCommand command, host::ASCab* params) { CopyParams(command, params); }
    // The properties of the command; false answers none at all.
    virtual bool Props(host::AVCommand /*command*/, Properties& /*properties*/) { return false; }
    virtual host::AVCommandStatus ShowDialog(host::AVCommand /*command*/) { return host::CommandReady; }
    virtual host::AVCommandStatus Work(host::AVCommand command) = 0;
    virtual host::AVCommandStatus Cancel(host::AVCommand command)
    {
        return ResetCommand(command, host::CommandCancelled);
    }
    virtual host::AVCommandStatus Reset(host::AVCommand command) { return ResetCommand(command, host::CommandReady); }
    virtual host::AVCommandStatus PreflightSequence(host::AVCommand /*command*/) { return host::CommandReady; }
    virtual host::AVCommandStatus PreflightFile(host::AVCommand /*command*/, const host::PDDoc& /*doc*/)
    {
        return host::CommandReady;
    }
    virtual host::AVCommandStatus PostflightSequence(host::AVCommand /*command*/) { return host::CommandReady; }
};

// Registers `handler` with the host under each of its names (a name already
// registered is taken over). The handler must live until Forget().
void Register(Handler& handler);

// Forgets `handler`: the host keeps its commands, but a call that still
// reaches one of them finds no handler and answers CommandInError (or
// nothing).
void Forget(const Handler& handler);

} // namespace batchcommand
