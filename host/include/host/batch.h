// Batch commands: handlers registered by name, and commands made from them.
//
// A plug-in registers a command handler (a record of procedures) under a
// command name. The host keeps a copy of the record, so the plug-in may free
// its own; the commands stay registered after the plug-in unloads, but the
// host calls none of their procedures once plug-ins have unloaded (nor the
// terminate procedure: the host never unregisters a handler).
//
// A command is made by name, holds named cabinets ("Params", "ParamsDesc",
// "CommandState", ...), and works on one document at a time: the host calls
// its work procedure again and again while it answers CommandWorking, and
// between those calls turns a cancel request into a call of its cancel
// procedure. Every call into a handler is guarded: an escaped error becomes
// an error alert and counts as CommandInError.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/cabinet.h"
#include "host/core.h"
#include "host/pd.h"
#include "host/text.h"
#include "host/view_progress.h"
#include "host/view_types.h"

namespace host {

enum AVCommandStatus : int16_t {
    CommandReady = 0,
    CommandWorking = 1,
    CommandDone = 2,
    CommandCancelled = 3,
    CommandInError = 4,
};

class AVCommandRec;
using AVCommand = AVCommandRec*;

// The handler's procedures; any may be null. Without set- or
// get-parameters procedures the host stores and answers "Params" itself.
struct AVCommandHandlerRec {
    uint32_t size = sizeof(AVCommandHandlerRec);
    bool (*initialize)(ASAtom name) = nullptr;
    void (*terminate)(ASAtom name) = nullptr;
    void (*registerCommands)(ASAtom name) = nullptr;
    void (*commandCreated)(AVCommand command) = nullptr;
    void (*commandDestroyed)(AVCommand command) = nullptr;
    AVCommandStatus (*setParams)(AVCommand command, ASCab* params) = nullptr;
    void (*getParams)(AVCommand command, ASCab* params) = nullptr;
    void (*getProps)(AVCommand command, ASCab* props) = nullptr;
    AVCommandStatus (*showDialog)(AVCommand command) = nullptr;
    AVCommandStatus (*work)(AVCommand command) = nullptr;
    AVCommandStatus (*cancel)(AVCommand command) = nullptr;
    AVCommandStatus (*reset)(AVCommand command) = nullptr;
    AVCommandStatus (*preflightSequence)(AVCommand command) = nullptr;
    AVCommandStatus (*preflightFile)(AVCommand command, PDDoc doc) = nullptr;
    AVCommandStatus (*postflightFile)(AVCommand command, PDDoc doc) = nullptr;
    AVCommandStatus (*postflightSequence)(AVCommand command) = nullptr;
};

// Names of the cabinets the host keeps in a command.
constexpr const char* CommandParamsCab = "Params";
constexpr const char* CommandParamsDescCab = "ParamsDesc";
constexpr const char* CommandStateCab = "CommandState";

// How much a command may ask the user.
enum AVCommandUIPolicy : int {
    CommandUIInteractive = 0, // dialogs and alerts
    CommandUIErrorsOnly = 1,  // no dialogs
    CommandUISilent = 2,      // no dialogs; the command runs on its parameters
};

// ---- Handlers ---------------------------------------------------------------

// Copies the record, calls its initialise procedure (a false answer or an
// error leaves the name unregistered), then its register-commands procedure.
// A second registration under a name replaces the first. Answers whether
// the name is registered.
bool registerCommandHandler(ASAtom name, const AVCommandHandlerRec* handler);
bool isCommandRegistered(ASAtom name);
// Every registered command name, in the order registered.
std::vector<std::string> registeredCommandNames();

// ---- Global commands: the commands the host lists among its batch commands.
AVCommand findGlobalCommand(ASAtom name);
// The host takes the command over (it is destroyed when the process ends).
void registerGlobalCommand(AVCommand command);

// ---- Commands ---------------------------------------------------------------

// Raises errors::BatchCommandUnknown for a name with no handler. The new
// command is ready, interactive, and has had its created procedure called.
AVCommand commandNew(ASAtom name);
// Calls the destroyed procedure and releases everything the command holds.
// A global command is not destroyed (the host keeps it).
void commandDestroy(AVCommand command);

ASAtom commandName(AVCommand command);
AVCommandStatus commandStatus(AVCommand command);

// Hands parameters to the command (its set-parameters procedure; the
// caller keeps `params`). Answers the procedure's status.
AVCommandStatus commandSetParams(AVCommand command, const ASCab& params);
// Fills `params` with the command's parameters.
void commandGetParams(AVCommand command, ASCab& params);
// Asks for properties: an empty cabinet asks for all of them.
void commandGetProps(AVCommand command, ASCab& props);

// The command's named cabinet; with `create`, an empty one is made when
// missing (otherwise null).
ASCab* commandGetCab(AVCommand command, std::string_view name, bool create);
// Stores a cabinet under a name (a null one removes it).
void commandPutCab(AVCommand command, std::string_view name, std::unique_ptr<ASCab> cab);

int commandUIPolicy(AVCommand command);
void setCommandUIPolicy(AVCommand command, int policy);

// The document the command works on; null outside a run.
PDDoc commandPDDoc(AVCommand command);
AVDoc* commandAVDoc(AVCommand command);
// The progress monitor and cancel procedure the command reports to.
ASProgressMonitor commandProgressMonitor(AVCommand command, void** clientData);
ASCancelProc commandCancelProc(AVCommand command, void** clientData);

// Reports from a command to the host: kind 2 is an error with its code;
// kind 1 a note on a run that still did its work (something the user
// should know about the result), kept until the host takes it.
constexpr int CommandReportNote = 1;
constexpr int CommandReportError = 2;
using AVCommandReportProc = void (*)(int kind, ErrorCode code, const ASText* message, const ASText* first,
                                     const ASText* second, void* clientData);
AVCommandReportProc commandReportProc(AVCommand command, void** clientData);

// The last error the command reported or that escaped from its procedures,
// as text; empty when there was none since the last reset.
std::string commandLastError(AVCommand command);
// The notes the command reported since they were last taken, in order;
// forgets them.
std::vector<std::string> commandTakeNotes(AVCommand command);

// ---- Running ------------------------------------------------------------------

// The show-dialog procedure, when the command has one and its policy is
// interactive. Answers its status (CommandReady when no dialog was shown).
AVCommandStatus commandShowDialog(AVCommand command);
// Back to ready for the next document: the reset procedure, status ready,
// "CommandState" removed.
AVCommandStatus commandReset(AVCommand command);
// Cancels the run on the current document: the cancel procedure; the
// status is cancelled whatever it answers.
AVCommandStatus commandCancel(AVCommand command);
// One call of the work procedure.
AVCommandStatus commandWork(AVCommand command);

// Runs the command on one document: reset, the per-file preflight, the work
// procedure until it stops working (a cancel request between calls cancels
// the command), the per-file postflight. Answers CommandDone (a command
// that ends ready counts as done), CommandCancelled or CommandInError. The
// progress operation a command leaves running is ended.
AVCommandStatus commandRunOnDocument(AVCommand command, const PDDoc& doc, AVDoc* avDoc);
AVCommandStatus commandPreflightSequence(AVCommand command);
AVCommandStatus commandPostflightSequence(AVCommand command);

// Executes the command on the front document as a menu item would: its
// dialog (when interactive), then the run. Without a front document the
// command fails (CommandInError).
AVCommandStatus commandExecute(AVCommand command);

} // namespace host
