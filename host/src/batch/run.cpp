/*
 * Drives one command through its handler's procedures for one document: reset, file preflight,
 * repeated work calls until the status is no longer Working or a stop is requested, then file
 * postflight. Each entry point stores its final status on the command through settle.
 * commandRunOnDocument attaches the document and view only while it runs and detaches them before
 * returning. commandExecute runs on the active document after an optional dialog.
 */
#include "core/command_state.h"
#include "host/view_documents.h"

namespace host {
namespace {

// Stores the status on the command and hands it back, so callers can settle and return in one
// expression.
AVCommandStatus settle(AVCommand command, AVCommandStatus status)
{
    command->status = status;
    return status;
}

} // namespace

AVCommandStatus commandShowDialog(AVCommand command)
{
    // Only an interactive command whose handler has a dialog procedure shows one; any other
    // command counts as ready.
    if (command->uiPolicy != CommandUIInteractive || !command->handler->procs.showDialog)
        return CommandReady;
    return callStatus(command, command->handler->procs.showDialog, CommandReady);
}

AVCommandStatus commandReset(AVCommand command)
{
    command->lastError.clear();
    command->notes.clear();
    const AVCommandStatus answer = callStatus(command, command->handler->procs.reset, CommandReady);
    commandPutCab(command, CommandStateCab, nullptr);
    // The stored status is always Ready, whatever reset answered; that answer is still what the
    // caller gets.
    settle(command, CommandReady);
    return answer;
}

AVCommandStatus commandCancel(AVCommand command)
{
    callStatus(command, command->handler->procs.cancel, CommandCancelled);
    // The handler's own answer to cancel is ignored: cancelling always settles as Cancelled.
    return settle(command, CommandCancelled);
}

AVCommandStatus commandWork(AVCommand command)
{
    // A handler with no work procedure finishes at once as Done.
    if (!command->handler->procs.work)
        return settle(command, CommandDone);
    return settle(command, callStatus(command, command->handler->procs.work, CommandDone));
}

AVCommandStatus commandRunOnDocument(AVCommand command, const PDDoc& doc, AVDoc* avDoc)
{
    command->doc = doc;
    command->avDoc = avDoc;
    commandReset(command);
    AVCommandStatus status =
        callStatus(command, command->handler->procs.preflightFile, CommandReady, doc);
    // A preflight that failed or cancelled skips work and postflight, but the detaching below
    // still happens.
    if (status != CommandInError && status != CommandCancelled) {
        for (;;) {
            if (cancelRequested()) {
                status = commandCancel(command);
                break;
            }
            status = commandWork(command);
            // Working means more work remains, so work is called again; any other status ends the
            // loop.
            if (status != CommandWorking)
                break;
        }
        // Ready after work counts as Done; anything other than Done or Cancelled, such as a stray
        // Working, becomes InError.
        if (status == CommandReady)
            status = CommandDone;
        else if (status != CommandDone && status != CommandCancelled)
            status = CommandInError;
        callStatus(command, command->handler->procs.postflightFile, CommandReady, doc);
    }
    endProgressIfRunning();
    // Detached before settling so the command keeps no document between runs.
    command->doc = PDDoc();
    command->avDoc = nullptr;
    return settle(command, status);
}

AVCommandStatus commandPreflightSequence(AVCommand command)
{
    return callStatus(command, command->handler->procs.preflightSequence, CommandReady);
}

AVCommandStatus commandPostflightSequence(AVCommand command)
{
    return callStatus(command, command->handler->procs.postflightSequence, CommandReady);
}

AVCommandStatus commandExecute(AVCommand command)
{
    AVDoc* front = activeDoc();
    if (!front) {
        command->lastError = "no document is open";
        return settle(command, CommandInError);
    }
    const AVCommandStatus dialog = commandShowDialog(command);
    if (dialog == CommandCancelled || dialog == CommandInError)
        return settle(command, dialog);
    return commandRunOnDocument(command, front->pdDoc(), front);
}

} // namespace host
