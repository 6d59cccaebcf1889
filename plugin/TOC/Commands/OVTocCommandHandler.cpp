/*
 * Registers a batch-sequence handler for the contents command. Creation fills the command's
 * parameters with the engine defaults, and the properties advertise a dialog and the keys it
 * reads. The dialog edits a copy of the parameters and writes it back only when accepted.
 * Preflight resets a page counter in the command's state, and Work runs the contents engine on the
 * command's document and reports the outcome. One static handler object is registered at start-up
 * and forgotten at unload.
 */
#include "TOC/Commands/OVTocCommandHandler.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QPointer>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "Services/Widgets/CHostModalDlg.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Engine/ContentsRun.h"
#include "TOC/Engine/TocDefaults.h"
#include "TOC/Engine/UTocUtils.h"
#include "host/batch.h"
#include "host/cabinet.h"
#include "host/view_progress.h"

namespace {

constexpr const char* kGroupTitle = "Tolvek PDF Links";
constexpr const char* kGenericTitle = "Table of Contents";
constexpr const char* kCurrentPage = "iCurrentPage";
constexpr const char* kSecured = "The document's security does not allow contents pages to be added.";

bool IsToc(host::AVCommand command)
{
    // Compares the text of the command's name atom with the contents command name; every entry
    // point below uses this test to act only for that command.
    return std::string_view(host::atomToString(host::commandName(command))) == kTocCommandName;
}

using batchcommand::ReportError;
using batchcommand::ResetCommand;

class TocCommand : public batchcommand::Handler {
public:
    std::vector<std::string> Names() const override { return {kTocCommandName}; }

    void Created(host::AVCommand command) override
    {
        // Any failure to build or set the defaults is swallowed, which leaves the command with the
        // parameters it already had.
        try {
            host::ASCab defaults;
            toc::PutEngineDefaults(defaults);
            host::commandSetParams(command, defaults);
        } catch (const std::exception&) {
        }
    }

    bool Props(host::AVCommand command, batchcommand::Properties& properties) override
    {
        // The parameters are described by nothing: an empty cabinet.
        const bool toc = IsToc(command);
        properties.groupTitle = kGroupTitle;
        // Titles and the dialog flags are given only to the contents command. For any other name
        // the generic title is null and neither a dialog nor a parameter description is offered.
        properties.genericTitle = toc ? kGenericTitle : nullptr;
        properties.canDescribeParams = properties.canShowDialog = toc;
        if (toc)
            properties.readKeys = [](host::ASCab& keys) { toc::PutReadKeys(keys); };
        return true;
    }

    host::AVCommandStatus ShowDialog(host::AVCommand command) override;
    host::AVCommandStatus Work(host::AVCommand command) override;

    host::AVCommandStatus PreflightSequence(host::AVCommand command) override
    {
        try {
            // The state cabinet is fetched with creation allowed, and the page counter restarts at
            // 0 before each run of a sequence.
            if (host::ASCab* state = host::commandGetCab(command, host::CommandStateCab, true); state && IsToc(command))
                state->putInteger(kCurrentPage, 0);
        } catch (const std::exception&) {
        }
        return host::CommandReady;
    }
};

TocCommand& Handler()
{
    // A function-local static is built on first use, so Register and Forget both receive the same
    // object.
    static TocCommand handler;
    return handler;
}

host::AVCommandStatus TocCommand::ShowDialog(host::AVCommand command)
{
    if (!IsToc(command))
        return host::CommandReady;
    host::ASCab params;
    try {
        host::commandGetParams(command, params);
        // The dialog deletes itself once it closes; the pointer follows it.
        QPointer<CBuildTOCDlg> dialog = new CBuildTOCDlg(nullptr, {}, &params);
        dialog->setModal(true);
        // Holds the host in its modal state while exec runs; Leave ends that state before the
        // result is acted on.
        StHostModalState modal;
        const int result = dialog->exec();
        modal.Leave();
        delete dialog.data();
        // params is a local copy, so on Cancel it is dropped and the command keeps its earlier
        // parameters.
        if (result == QDialog::Accepted)
            host::commandSetParams(command, params);
        return host::CommandReady;
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

host::AVCommandStatus TocCommand::Work(host::AVCommand command)
{
    const host::PDDoc doc = host::commandPDDoc(command);
    if (doc.isNull())
        return host::CommandInError;
    if (!UTocUtils::CanReceiveContents(doc)) {
        ReportError(command, host::errors::General, kSecured);
        return host::CommandInError;
    }
    host::ASCab none;
    // When no parameters are stored, the run reads an empty cabinet.
    host::ASCab* stored = host::commandGetCab(command, host::CommandParamsCab, false);
    host::ASCab& params = stored ? *stored : none;
    host::ASCab* state = host::commandGetCab(command, host::CommandStateCab, true);
    if (host::commandStatus(command) == host::CommandReady)
        batchcommand::KeepCursor(command, *state);
    // The name check comes after the state work, so a command with another name is still reset to
    // ready before it fails.
    if (!IsToc(command)) {
        ResetCommand(command, host::CommandReady);
        return host::CommandInError;
    }
    ContentsOptions options;
    options.settings = &params;
    options.document = doc;
    run::HostJob job;
    const run::Result result = toc::RunContents(options, job).result;
    ResetCommand(command, host::CommandReady);
    // A cancelled run wrote nothing and ends as cancelled, not as failed.
    if (result.outcome == run::Outcome::Cancelled || (!result.Done() && host::cancelRequested()))
        return host::CommandCancelled;
    // Every other unfinished result is reported as a general error carrying the result's own
    // message.
    if (!result.Done()) {
        ReportError(command, host::errors::General, result.Message());
        return host::CommandInError;
    }
    // The notes of a successful run are handed to the host one at a time.
    for (const std::string& message : result.messages)
        batchcommand::ReportNote(command, message);
    return host::CommandDone;
}

} // namespace

void PIInitializeTOCCommandHandler() { batchcommand::Register(Handler()); }

void PITerminateTOCCommandHandler() { batchcommand::Forget(Handler()); }
