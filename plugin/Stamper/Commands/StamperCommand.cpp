/*
 * Registers one batch-command handler with the host's batch framework and stamps the command's
 * document through stamping::RunStamping on each call of Work. The counters that carry on from one
 * document to the next live in the command's "StamperRun" cabinet. PreflightSequence seeds that
 * cabinet with a new run name from stamping::BatchSequenceBegins. Each Work reads the counters,
 * lets the stamping run advance them, and writes them back. BatchJob carries the run's progress
 * and cancel polling to the command's monitor. Unloading writes any log blocks still waiting
 * before the handler is forgotten.
 */
#include "Stamper/Commands/StamperCommand.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Stamper/Engine/BatchLogBlocks.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampingRun.h"
#include "host/batch.h"
#include "host/batch_sequence.h"
#include "host/pd.h"
#include "host/view_progress.h"

namespace {

constexpr const char* kGroupTitle = "Tolvek PDF Stamper Commands";
constexpr const char* kGenericTitle = "Stamp Document";
// The counters of the whole run, kept in a cabinet of the command that
// reset does not remove.
constexpr const char* kRunCab = "StamperRun";
constexpr const char* kContinuousNumber = "iContinuousNumber";
constexpr const char* kContinuousCount = "iContinuousCount";
constexpr const char* kStartOnPage = "iStartOnPage";
constexpr const char* kRunName = "sRun";

bool IsStamper(host::AVCommand command)
{
    // Names() offers only kStamperCommandName, yet every procedure checks again; a command of any
    // other name gets no title or dialog and finishes Work without stamping.
    return std::string_view(host::atomToString(host::commandName(command))) == kStamperCommandName;
}

host::ASCab& RunCab(host::AVCommand command)
{
    // Passing true lets the host create the cabinet when the command has none, which is why the
    // result is dereferenced without a check, unlike the false lookups below.
    return *host::commandGetCab(command, kRunCab, true);
}

StampBatchCounters ReadCounters(host::AVCommand command)
{
    const host::ASCab& run = RunCab(command);
    StampBatchCounters counters;
    counters.continuousNumber = run.getInteger(kContinuousNumber, 0);
    counters.continuousCount = run.getInteger(kContinuousCount, 0);
    // A cabinet missing these keys reads as 0, 0, -1 and an empty run name.
    counters.startOnPage = run.getInteger(kStartOnPage, -1);
    counters.run = run.getString(kRunName, "");
    return counters;
}

void WriteCounters(host::AVCommand command, const StampBatchCounters& counters)
{
    // All four keys are written every time, so the cabinet always holds the values left by the
    // latest document.
    host::ASCab& run = RunCab(command);
    run.putInteger(kContinuousNumber, counters.continuousNumber);
    run.putInteger(kContinuousCount, counters.continuousCount);
    run.putInteger(kStartOnPage, counters.startOnPage);
    run.putString(kRunName, counters.run);
}

// Progress in the command's monitor; cancel as the run is cancelled.
class BatchJob : public run::Job {
public:
    explicit BatchJob(host::AVCommand command) : mCommand(command) {}
    void Begin(long steps, const std::string&) override
    {
        mDone = 0;
        // The monitor takes an int, so a count such as 3,000,000,000 steps is passed as
        // 2147483647; mDone restarts at 0 for each run.
        batchcommand::BeginProgress(mCommand, static_cast<int>(std::min<long>(steps, INT32_MAX)));
    }
    void Advance(long steps) override
    {
        mDone += steps;
        void* data = nullptr;
        // With no monitor, or one without setCurrValue, nothing is shown, but mDone still counts
        // so later updates stay correct.
        if (const host::ASProgressMonitor monitor = host::commandProgressMonitor(mCommand, &data))
            if (monitor->setCurrValue)
                monitor->setCurrValue(static_cast<int32_t>(std::min<long>(mDone, INT32_MAX)), data);
    }
    // Cancel comes from the host's global poll, not from anything held by this command.
    bool CancelRequested() override { return host::pollCancel(); }

private:
    host::AVCommand mCommand;
    long mDone = 0;
};

class StampCommand : public batchcommand::Handler {
public:
    std::vector<std::string> Names() const override { return {kStamperCommandName}; }

    void Created(host::AVCommand command) override
    {
        host::ASCab empty;
        host::commandSetParams(command, empty);
    }

    bool Props(host::AVCommand command, batchcommand::Properties& properties) override
    {
        const bool stamper = IsStamper(command);
        properties.groupTitle = kGroupTitle;
        // A null generic title and false flags keep other command names out of the dialog and
        // parameter description.
        properties.genericTitle = stamper ? kGenericTitle : nullptr;
        properties.canDescribeParams = properties.canShowDialog = stamper;
        // Lets the host learn the profile keys a parameter cabinet may hold.
        properties.readKeys = [](host::ASCab& keys) { ProfileFile::PutKeys(keys); };
        return true;
    }

    host::AVCommandStatus ShowDialog(host::AVCommand command) override;
    host::AVCommandStatus Work(host::AVCommand command) override;
    // Cancel and Reset share one path and differ only in the status they hand back.
    host::AVCommandStatus Cancel(host::AVCommand command) override { return Reset(command, host::CommandCancelled); }
    host::AVCommandStatus Reset(host::AVCommand command) override { return Reset(command, host::CommandReady); }
    host::AVCommandStatus PreflightSequence(host::AVCommand command) override;

    void SetPicker(StamperCommand::ProfilePicker chosen) { picker = std::move(chosen); }

private:
    host::AVCommandStatus Reset(host::AVCommand command, host::AVCommandStatus status);

    // What the command's dialog asks with; none leaves the parameters.
    StamperCommand::ProfilePicker picker;
};

// The function-local static is built on first use, so registration, SetPicker and Forget all reach
// the same object.
StampCommand& Handler()
{
    static StampCommand handler;
    return handler;
}

// The stamps of the parameters on the command's document, a whole
// document per call, through the stamping run.
host::AVCommandStatus StampCommand::Work(host::AVCommand command)
{
    const host::PDDoc doc = host::commandPDDoc(command);
    if (doc.isNull())
        return host::CommandInError;
    host::ASCab empty;
    host::ASCab* params = host::commandGetCab(command, host::CommandParamsCab, false);
    // Without a parameters cabinet the local empty one stands in; options.profile points at it
    // only for the length of this call.
    if (!params)
        params = &empty;
    // The state cabinet is created here so KeepCursor has somewhere to store what Reset later
    // restores.
    host::ASCab* state = host::commandGetCab(command, host::CommandStateCab, true);
    if (!IsStamper(command)) {
        batchcommand::ResetCommand(command, host::CommandDone, true);
        return host::CommandDone;
    }
    try {
        batchcommand::KeepCursor(command, *state);
        StampBatchCounters counters = ReadCounters(command);
        StampingOptions options;
        options.use = StampingOptions::Use::BatchDocument;
        options.profile = params;
        options.document = doc;
        options.batchFiles = host::runningSequenceFiles();
        options.batch = &counters;
        options.tellLater = [command](const std::string& note) { batchcommand::ReportNote(command, note); };
        BatchJob job(command);
        const StampingOutcome outcome = stamping::RunStamping(options, job);
        // Counters are written back before the outcome is examined, so numbers used by a failed or
        // cancelled document still count for the next.
        WriteCounters(command, counters);
        // What the user should know of the document is said under its line.
        for (const std::string& note : outcome.notes)
            batchcommand::ReportNote(command, note);
        switch (outcome.result.outcome) {
        case run::Outcome::Done:
        // A document on which nothing was stamped still completes the command normally.
        case run::Outcome::NothingDone:
            batchcommand::ResetCommand(command, host::CommandDone, true);
            return host::CommandDone;
        case run::Outcome::Cancelled:
            // Cancellation goes through Reset so the kept cursor is restored as well.
            return Reset(command, host::CommandCancelled);
        case run::Outcome::Failed:
            break;
        }
        // Only Failed reaches this point, because every other case returns inside the switch.
        batchcommand::ReportError(command, outcome.result.Message());
        return host::CommandInError;
    } catch (const host::HostError& error) {
        batchcommand::ReportError(command, error.what());
        return host::CommandInError;
    }
}

host::AVCommandStatus StampCommand::ShowDialog(host::AVCommand command)
{
    if (!IsStamper(command) || !picker)
        return host::CommandReady;
    try {
        host::ASCab params;
        host::commandGetParams(command, params);
        // A picker answering false leaves the parameters as they were, and the dialog still
        // answers CommandReady.
        if (picker(params))
            host::commandSetParams(command, params);
        return host::CommandReady;
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

host::AVCommandStatus StampCommand::Reset(host::AVCommand command, host::AVCommandStatus status)
{
    try {
        // False avoids creating a state cabinet; a command whose Work never ran has no cursor to
        // restore.
        if (host::ASCab* state = host::commandGetCab(command, host::CommandStateCab, false)) {
            batchcommand::RestoreCursor(*state);
        }
        return batchcommand::ResetCommand(command, status);
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

host::AVCommandStatus StampCommand::PreflightSequence(host::AVCommand command)
{
    try {
        // Every counter starts at its default and only the run name is set; a failure is swallowed
        // so the sequence still starts.
        StampBatchCounters counters;
        counters.run = stamping::BatchSequenceBegins();
        if (IsStamper(command))
            WriteCounters(command, counters);
    } catch (const std::exception&) {
    }
    return host::CommandReady;
}

} // namespace

void PIInitializeStampCommandHandler() { batchcommand::Register(Handler()); }

void PITerminateStampCommandHandler()
{
    // Waiting blocks are written before the handler is forgotten; they are written with no Tell,
    // so their notes reach no one.
    stamplog::WriteWaitingBlocks();
    batchcommand::Forget(Handler());
}

namespace StamperCommand {
void SetProfilePicker(ProfilePicker picker)
{
    // The new picker replaces the old one and is used from the next ShowDialog on.
    Handler().SetPicker(std::move(picker));
}
} // namespace StamperCommand
