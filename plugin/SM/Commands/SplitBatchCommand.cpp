#include "SM/Commands/SplitBatchCommand.h"

#include <memory>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "SM/Ui/CSplitDlg.h"
#include "SM/Engine/Split/CSplitEngineBookmarks.h"
#include "SM/Engine/Split/CSplitEnginePageGroups.h"
#include "SM/Engine/Split/CSplitEnginePageMarks.h"
#include "SM/Engine/Split/CSplitEnginePageRange.h"
#include "SM/Engine/Split/SplitParams.h"
#include "SM/Engine/Split/SplitParamsDescription.h"

namespace {

constexpr const char* kPIGroupTitle = "Tolvek PDF Split & Merge";
constexpr const char* kPImyCmdCmdTitle = "Split";

// The engine of a method; null for what is no method at all.
std::unique_ptr<CSplitEngine> MakeEngine(int32_t method)
{
    switch (method) {
    case SplitParams::kMethodPageGroups:
        return std::make_unique<CSplitEnginePageGroups>();
    case SplitParams::kMethodPageMarks:
        return std::make_unique<CSplitEnginePageMarks>();
    case SplitParams::kMethodBookmarks:
        return std::make_unique<CSplitEngineBookmarks>();
    case SplitParams::kMethodPageRange:
        return std::make_unique<CSplitEnginePageRange>();
    default:
        return nullptr;
    }
}

// A command whose parameters were set by a batch sequence is edited with
// them; a new one (still holding the created defaults) with the dialog's
// last settings.
bool HoldsCreatedDefaults(const host::ASCab& params)
{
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
        if (result != QDialog::Accepted)
            return host::CommandCancelled;
        chosen = dialog.GetParams();
    } catch (const host::HostError&) {
        status = host::CommandInError;
    }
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
        // A value the split would not use is no success: it is said.
        const std::string wrongKind = SplitParams::WrongKind(*params);
        if (!wrongKind.empty()) {
            batchcommand::ReportError(command, wrongKind);
            return host::CommandInError;
        }
        // What the menu item asks of the front document, asked in a batch run
        // too: the split copies the document's content into new files.
        if (!(host::documentPermissions(document) & (host::permissions::Copy | host::permissions::Owner))) {
            batchcommand::ReportError(command, "Document security does not permit 'Copying of content', which the split "
                                        "needs; nothing was split.");
            return host::CommandInError;
        }
        const int32_t method = SplitParams::GetInteger(*params, SplitParams::kSplitOperation);
        std::unique_ptr<CSplitEngine> engine = MakeEngine(method);
        if (!engine) {
            batchcommand::ReportError(command, "SplitOperation " + std::to_string(method) +
                                            " is no split method (0 page groups, 1 page marks, 2 bookmark levels, 3 "
                                            "page-range text); nothing was split.");
            return host::CommandInError;
        }
        engine->InitParams(*params, document, command);
        const bool split = engine->Split();
        auto outputs = std::make_unique<host::ASCab>();
        for (const std::string& path : engine->SavedFiles())
            outputs->putString(outputs->nextNumberKey(), path);
        host::commandPutCab(command, kSplitOutputsCab, std::move(outputs));
        // An output that failed, or a cancel, is never reported as done.
        if (engine->GetOutcome() == CSplitEngine::Outcome::Cancelled)
            return host::CommandCancelled;
        if (!split || engine->GetOutcome() == CSplitEngine::Outcome::Failed) {
            batchcommand::ReportError(command, engine->FailureMessage().empty() ? "The split failed." : engine->FailureMessage());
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

void PITerminateSplitCommandHandler() { batchcommand::Forget(Handler()); }
