#include "Stamper/Commands/StamperCommand.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/CStamp.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampRun.h"
#include "host/batch.h"
#include "host/batch_sequence.h"
#include "host/files.h"
#include "host/pd.h"

namespace {

constexpr const char* kGroupTitle = "Tolvek PDF Stamper Commands";
constexpr const char* kGenericTitle = "Stamp Document";
constexpr const char* kCurrentStamp = "iCurrentStamp";
constexpr const char* kCurrentPage = "iCurrentPage";
constexpr const char* kStampObject = "iStampObject";
constexpr const char* kStampObjectType = "CStamp*";
// The counters of the whole run, kept in a cabinet of the command that
// reset does not remove.
constexpr const char* kRunCab = "StamperRun";
constexpr const char* kContinuousNumber = "iContinuousNumber";
constexpr const char* kContinuousCount = "iContinuousCount";
constexpr const char* kStartOnPage = "iStartOnPage";

// The prepared stamp of a document with the counters its text reads.
struct BatchStamp {
    StampRun run;
    std::unique_ptr<CStamp> stamp;
};

void DestroyBatchStamp(void* pointer)
{
    delete static_cast<BatchStamp*>(pointer);
}

bool IsStamper(host::AVCommand command)
{
    return std::string_view(host::atomToString(host::commandName(command))) == kStamperCommandName;
}

void Log(std::string_view line)
{
    if (CSLogFile* log = USAppInfo::StampLog())
        log->Log(line);
}

void LogRule(char c)
{
    Log(std::string(CSLogFile::kRuleLength, c));
}

void LogEnd(const char* outcome)
{
    Log("");
    LogRule('-');
    Log(outcome);
    LogRule('-');
}

host::ASCab& RunCab(host::AVCommand command)
{
    return *host::commandGetCab(command, kRunCab, true);
}

// The pages of the run's PDF files; the document's own when no run names
// its files. Files are opened as PDF only, never converted.
int32_t CountTotalPages(const host::PDDoc& doc)
{
    const std::vector<std::string>& files = host::runningSequenceFiles();
    if (files.empty())
        return host::pageCount(doc);
    int64_t total = 0;
    for (const std::string& file : files) {
        try {
            host::OpenOptions options;
            options.allowRepair = false;
            host::PDDoc other = host::openDocument(host::ASPathName(file), options);
            total += host::pageCount(other);
            host::closeDocument(other);
        } catch (const host::HostError&) {
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// Computes the batch page total once per run, when a text stamp asks for it.
void CountTotalsOnce(host::AVCommand command, const host::ASCab& params, const host::PDDoc& doc)
{
    host::ASCab& run = RunCab(command);
    if (run.getInteger(kContinuousCount, 0) != 0)
        return;
    for (int i = 0; i < ProfileFile::StampCount(params); ++i) {
        const host::ASCab* stamp = ProfileFile::Stamp(params, i);
        if (stamp && stamp->getInteger(StampParams::kStampType, 0) == StampParams::kTextStamp &&
            DynamicText::ContainsBatchTotal(StampParams::ReadStampText(*stamp))) {
            run.putInteger(kContinuousCount, CountTotalPages(doc));
            return;
        }
    }
}

enum class Next { Prepared, NoMore, Failed };

// Prepares the next stamp of the parameters for the document.
Next StampInitialization(host::AVCommand command, host::ASCab& params, host::ASCab& state, const host::PDDoc& doc,
                         std::string& why)
{
    state.remove(kStampObject);
    const int index = state.getInteger(kCurrentStamp, 0);
    if (index >= ProfileFile::StampCount(params))
        return Next::NoMore;
    state.putInteger(kCurrentStamp, index + 1);
    state.putInteger(kCurrentPage, 0);
    auto batch = std::make_unique<BatchStamp>();
    batch->stamp = CStamp::Make(ProfileFile::Stamp(params, index), false);
    if (!batch->stamp) {
        why = "Stamp " + std::to_string(index + 1) + " of the profile is of an unknown kind";
        return Next::Failed;
    }
    const host::ASCab& run = RunCab(command);
    batch->run = StampRun::FromPrefs();
    batch->run.log = USAppInfo::StampLog();
    DynamicTextCounters& counters = batch->run.counters;
    counters.doc = doc;
    counters.pageCount = host::pageCount(doc);
    counters.pageNumber = 0;
    counters.continuousNumber = run.getInteger(kContinuousNumber, 0);
    counters.continuousCount = run.getInteger(kContinuousCount, 0);
    counters.startOnPage = run.getInteger(kStartOnPage, -1);
    batch->stamp->SetRun(&batch->run);
    batch->stamp->SetUndo(false);
    batch->stamp->SetPreview(false);
    batch->stamp->PrepareStamp(doc);
    if (!batch->stamp->CanContinue()) {
        why = batch->stamp->GetError();
        return Next::Failed;
    }
    state.putPointer(kStampObject, kStampObjectType, batch.release(), &DestroyBatchStamp);
    return Next::Prepared;
}

void SetProgress(host::AVCommand command, int value)
{
    void* data = nullptr;
    if (const host::ASProgressMonitor monitor = host::commandProgressMonitor(command, &data))
        if (monitor->setCurrValue)
            monitor->setCurrValue(value, data);
}

host::AVCommandStatus Fail(host::AVCommand command, const std::string& why)
{
    batchcommand::ReportError(command, why);
    return host::CommandInError;
}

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
        properties.genericTitle = stamper ? kGenericTitle : nullptr;
        properties.canDescribeParams = properties.canShowDialog = stamper;
        return true;
    }

    host::AVCommandStatus ShowDialog(host::AVCommand command) override;
    host::AVCommandStatus Work(host::AVCommand command) override;
    host::AVCommandStatus Cancel(host::AVCommand command) override { return Reset(command, host::CommandCancelled); }
    host::AVCommandStatus Reset(host::AVCommand command) override { return Reset(command, host::CommandReady); }
    host::AVCommandStatus PreflightSequence(host::AVCommand command) override;

    void SetPicker(StamperCommand::ProfilePicker chosen) { picker = std::move(chosen); }

private:
    host::AVCommandStatus Reset(host::AVCommand command, host::AVCommandStatus status);

    // What the command's dialog asks with; none leaves the parameters.
    StamperCommand::ProfilePicker picker;
};

StampCommand& Handler()
{
    static StampCommand handler;
    return handler;
}

host::AVCommandStatus StampCommand::Work(host::AVCommand command)
{
    const host::PDDoc doc = host::commandPDDoc(command);
    if (doc.isNull())
        return host::CommandInError;
    host::ASCab empty;
    host::ASCab* params = host::commandGetCab(command, host::CommandParamsCab, false);
    if (!params)
        params = &empty;
    host::ASCab* state = host::commandGetCab(command, host::CommandStateCab, true);
    const bool stamper = IsStamper(command);
    int32_t pages = 0;
    try {
        pages = host::pageCount(doc);
        if (host::commandStatus(command) == host::CommandReady) {
            batchcommand::BeginProgress(command, pages);
            batchcommand::KeepCursor(command, *state);
            if (stamper) {
                const std::string path = host::documentPath(doc).path();
                LogRule('-');
                Log("Processing File: " + path.substr(path.find_last_of('/') + 1));
                if (const std::string wrong = ProfileFile::Check(*params); !wrong.empty())
                    return Fail(command, "The stamp profile cannot be used: " + wrong);
                if (ProfileFile::StampCount(*params) == 0)
                    return Fail(command, "No stamp profile was chosen: the parameters hold no stamps");
                if (batchcommand::RefusedBySecurity(command, doc,
                                                    "Document cannot be modified. Please review security settings"))
                    return host::CommandInError;
                CPDFDoc(doc).WrapContents();
                CountTotalsOnce(command, *params, doc);
                std::string why;
                if (StampInitialization(command, *params, *state, doc, why) != Next::Prepared)
                    return Fail(command, why);
            }
        }
    } catch (const host::HostError& error) {
        return Fail(command, error.what());
    }

    int32_t page = state->getInteger(kCurrentPage, 0);
    bool stamped = true;
    std::string why;
    try {
        auto* batch = static_cast<BatchStamp*>(state->getPointer(kStampObject, kStampObjectType));
        if (stamper && batch && batch->stamp->PageIsInPageRange(page)) {
            host::ASCab& run = RunCab(command);
            if (run.getInteger(kStartOnPage, -1) < 0) {
                run.putInteger(kStartOnPage, page);
                batch->run.counters.startOnPage = page;
            }
            stamped = batch->stamp->ApplyBatchStamp(doc, page);
            if (!stamped)
                why = batch->stamp->GetError();
        }
    } catch (const host::HostError& error) {
        stamped = false;
        why = error.what();
    }
    if (!stamped) {
        LogEnd("Processed Error");
        return Fail(command, why);
    }

    try {
        ++page;
        SetProgress(command, page);
        if (page < pages) {
            state->putInteger(kCurrentPage, page);
            return host::CommandWorking;
        }
        if (stamper) {
            const Next next = StampInitialization(command, *params, *state, doc, why);
            if (next == Next::Prepared)
                return host::CommandWorking;
            if (next == Next::Failed) {
                // The stamps after it are left out: the document is not
                // done as the profile says.
                LogEnd("Processed Error");
                return Fail(command, why);
            }
        }
        batchcommand::ResetCommand(command, host::CommandDone, true);
        if (stamper) {
            host::ASCab& run = RunCab(command);
            run.putInteger(kContinuousNumber, run.getInteger(kContinuousNumber, 0) + pages);
            LogEnd("Processed OK");
        }
        return host::CommandDone;
    } catch (const host::HostError& error) {
        return Fail(command, error.what());
    }
}

host::AVCommandStatus StampCommand::ShowDialog(host::AVCommand command)
{
    if (!IsStamper(command) || !picker)
        return host::CommandReady;
    try {
        host::ASCab params;
        host::commandGetParams(command, params);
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
        if (host::ASCab* state = host::commandGetCab(command, host::CommandStateCab, false)) {
            batchcommand::RestoreCursor(*state);
            state->remove(kStampObject);
            state->putInteger(kCurrentPage, 0);
        }
        return batchcommand::ResetCommand(command, status);
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

host::AVCommandStatus StampCommand::PreflightSequence(host::AVCommand command)
{
    try {
        host::ASCab* state = host::commandGetCab(command, host::CommandStateCab, true);
        Log("");
        Log("");
        LogRule('=');
        if (CSLogFile* log = USAppInfo::StampLog())
            log->LogDateTime();
        Log("Batch sequence");
        if (IsStamper(command)) {
            state->putInteger(kCurrentStamp, 0);
            state->putInteger(kCurrentPage, 0);
            host::ASCab& run = RunCab(command);
            run.putInteger(kContinuousNumber, 0);
            run.putInteger(kContinuousCount, 0);
            run.putInteger(kStartOnPage, -1);
        }
    } catch (const std::exception&) {
    }
    return host::CommandReady;
}

} // namespace

void PIInitializeStampCommandHandler() { batchcommand::Register(Handler()); }

void PITerminateStampCommandHandler() { batchcommand::Forget(Handler()); }

namespace StamperCommand {
void SetProfilePicker(ProfilePicker picker)
{
    Handler().SetPicker(std::move(picker));
}
} // namespace StamperCommand
