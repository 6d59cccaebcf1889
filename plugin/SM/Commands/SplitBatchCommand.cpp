/*
 * Registers the "QMPX_Split" batch handler and connects the split engine to the host. Created
 * gives a new command the created defaults. ShowDialog opens CSplitDlg, seeds it with the
 * command's parameters unless they still equal those defaults, and stores what the user accepts.
 * Work runs split::RunSplit on the command's document through a SplitCommandJob, which routes
 * progress to a host monitor, polls the command's cancel procedure and shows notes as alerts. The
 * written paths are stored in the command before the outcome becomes a status.
 */
#include "SM/Commands/SplitBatchCommand.h"

#include <QCoreApplication>
#include <memory>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "SM/Ui/CSplitDlg.h"
#include "SM/Engine/Split/SplitRun.h"
#include "SM/Engine/Split/SplitParams.h"
#include "SM/Engine/Split/SplitParamsDescription.h"
#include "Libraries/Corvale/Run/Job.h"
#include "host/text.h"
#include "host/view_alerts.h"
#include "host/view_progress.h"

namespace {

constexpr const char* kPIGroupTitle = "Tolvek PDF Split & Merge";
constexpr const char* kPImyCmdCmdTitle = "Split";

// The job of a split run by the command: the command's progress monitor
// and cancel (the host's own when the command has none), pending events let
// through before each cancel poll, and the host's note alerts.
class SplitCommandJob : public run::Job {
public:
    explicit SplitCommandJob(host::AVCommand command) : mCommand(command)
    {
        mMonitor = host::commandProgressMonitor(mCommand, &mMonitorData);
        // Falls back to the document's progress monitor when the command has none, or has one that
        // cannot show text.
        if (!mMonitor || !mMonitor->setText)
            mMonitor = host::documentProgressMonitor(&mMonitorData);
    }
    // Ends any operation still open, so the monitor is not left running when the split returns or
    // throws early.
    ~SplitCommandJob() override { End(); }

    void Begin(long steps, const std::string& text) override
    {
        // A second Begin first closes the operation the first one started, so operations never
        // nest.
        End();
        if (!mMonitor)
            return;
        if (mMonitor->setDuration)
            mMonitor->setDuration(static_cast<int32_t>(steps), mMonitorData);
        if (mMonitor->beginOperation)
            mMonitor->beginOperation(mMonitorData);
        mRunning = true;
        if (!text.empty())
            SetText(text);
    }
    void Reach(long value) override
    {
        if (mRunning && mMonitor->setCurrValue)
            mMonitor->setCurrValue(static_cast<int32_t>(value), mMonitorData);
    }
    void SetText(const std::string& text) override
    {
        if (mRunning && mMonitor->setText) {
            const host::ASText asText = host::ASText::fromUtf8(text);
            mMonitor->setText(&asText, mMonitorData);
        }
    }
    void End() override
    {
        if (mRunning && mMonitor->endOperation)
            mMonitor->endOperation(mMonitorData);
        mRunning = false;
    }
    bool CancelRequested() override
    {
        void* cancelData = nullptr;
        const host::ASCancelProc cancel = host::commandCancelProc(mCommand, &cancelData);
        // Pending events are handled before the poll, so a press of the cancel button reaches the
        // host in time to be seen; with no cancel procedure the run is never cancelled.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return cancel && cancel(cancelData);
    }
    void Note(const std::string& message) override { host::alertNote(message); }

private:
    host::AVCommand mCommand;
    host::ASProgressMonitor mMonitor = nullptr;
    void* mMonitorData = nullptr;
    bool mRunning = false;
};

// A command whose parameters were set by a batch sequence is edited with
// them; a new one (still holding the created defaults) with the dialog's
// last settings.
bool HoldsCreatedDefaults(const host::ASCab& params)
{
    // The defaults are rebuilt on each call and compared as a whole cabinet, so any difference in
    // a key counts as parameters set by a sequence.
    host::ASCab defaults;
    SplitParams::PutCreatedDefaults(defaults);
    return params == defaults;
}

class SplitCommand : public batchcommand::Handler {
public:
    std::vector<std::string> Names() const override { return {kSplitCommandName}; }

    void Created(host::AVCommand command) override
    {
        try {
            host::ASCab params;
            SplitParams::PutCreatedDefaults(params);
            host::commandSetParams(command, params);
        } catch (const host::HostError&) {
        }
    }

    bool Props(host::AVCommand, batchcommand::Properties& properties) override
    {
        properties.groupTitle = kPIGroupTitle;
        properties.genericTitle = kPImyCmdCmdTitle;
        properties.canDescribeParams = properties.canShowDialog = true;
        properties.describe = [](const host::ASCab& params, host::ASCab& description) {
            PIBuildParamDescFromParams(params, description);
        };
        properties.readKeys = [](host::ASCab& keys) { SplitParams::PutKeysReadOnly(keys); };
        return true;
    }

    host::AVCommandStatus ShowDialog(host::AVCommand command) override;
    host::AVCommandStatus Work(host::AVCommand command) override;
};

SplitCommand& Handler()
{
    static SplitCommand handler;
    return handler;
}

host::AVCommandStatus SplitCommand::ShowDialog(host::AVCommand command)
{
    host::AVCommandStatus status = host::CommandReady;
    host::ASCab params;
    try {
        GetParams(command, &params);
    } catch (const host::HostError&) {
    }
    std::unique_ptr<host::ASCab> chosen;
    try {
        CSplitDlg dialog;
        if (!HoldsCreatedDefaults(params))
            dialog.InitParams(params, true);
        const int result = dialog.ExecModal();
        dialog.raise();
        // Cancelling returns before the command's parameters are touched.
        if (result != QDialog::Accepted)
            return host::CommandCancelled;
        chosen = dialog.GetParams();
    } catch (const host::HostError&) {
        status = host::CommandInError;
    }
    // chosen stays null only when the dialog threw; the status is then already CommandInError and
    // nothing is stored.
    if (chosen) {
        try {
            host::commandSetParams(command, *chosen);
        } catch (const host::HostError&) {
            status = host::CommandInError;
        }
    }
    return status;
}

host::AVCommandStatus SplitCommand::Work(host::AVCommand command)
{
    try {
        const host::ASCab* params = host::commandGetCab(command, host::CommandParamsCab, true);
        const host::PDDoc document = host::commandPDDoc(command);
        if (!params || document.isNull())
            return host::CommandInError;
        SplitCommandJob job(command);
        const run::Result result = split::RunSplit({params, document}, job);
        // The outputs are stored before the outcome is checked, so a cancelled or failed run still
        // records what it wrote; two files written before a cancel appear under "0" and "1".
        auto outputs = std::make_unique<host::ASCab>();
        for (const std::string& path : result.outputs)
            outputs->putString(outputs->nextNumberKey(), path);
        host::commandPutCab(command, kSplitOutputsCab, std::move(outputs));
        if (result.outcome == run::Outcome::Cancelled)
            return host::CommandCancelled;
        if (!result.Done()) {
            batchcommand::ReportError(command, result.Message());
            return host::CommandInError;
        }
        return host::CommandDone;
    } catch (const host::HostError& error) {
        batchcommand::ReportError(command, error.what());
        return host::CommandInError;
    }
}

} // namespace

void PIInitializeSplitCommandHandler() { batchcommand::Register(Handler()); }

// Forgets the same static handler that PIInitializeSplitCommandHandler registered.
void PITerminateSplitCommandHandler() { batchcommand::Forget(Handler()); }
