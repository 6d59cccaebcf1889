#include "Stamper/Commands/StamperCommand.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/ProfileRun.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampRun.h"
#include "host/batch.h"
#include "host/batch_sequence.h"
#include "host/files.h"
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

// Progress in the command's monitor; cancel as the run is cancelled.
class BatchJob : public StampJob {
public:
    explicit BatchJob(host::AVCommand command) : mCommand(command) {}
    void PageStamped(const host::PDDoc&) override { SetProgress(mCommand, ++mDone); }
    bool CancelRequested() override { return host::cancelRequested(); }

private:
    host::AVCommand mCommand;
    int mDone = 0;
};

// The stamps of the parameters on one document, through the one stamping
// run; page and Bates numbers go on from the documents before it.
bool StampOneDocument(host::AVCommand command, const host::ASCab& params, const host::PDDoc& doc, std::string& why,
                      std::vector<std::string>& notes)
{
    host::ASCab& runCab = RunCab(command);
    StampRun run = StampRun::FromPrefs();
    run.log = USAppInfo::StampLog();
    run.logRecord = false;
    run.runWideStart = true;
    DynamicTextCounters& counters = run.counters;
    counters.doc = doc;
    counters.pageCount = host::pageCount(doc);
    counters.pageNumber = 0;
    counters.continuousNumber = runCab.getInteger(kContinuousNumber, 0);
    counters.continuousCount = runCab.getInteger(kContinuousCount, 0);
    counters.startOnPage = runCab.getInteger(kStartOnPage, -1);
    BatchJob job(command);
    run.job = &job;
    ProfileRun::Apply(params, std::string(), doc, false, run);
    if (counters.startOnPage >= 0)
        runCab.putInteger(kStartOnPage, counters.startOnPage);
    // A lesser failure (an action that cannot be bound) stamps all the same
    // and is in the log; a stamp left out fails the document.
    why = run.error;
    notes = run.notes;
    return !run.stopped;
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
    if (!IsStamper(command)) {
        batchcommand::ResetCommand(command, host::CommandDone, true);
        return host::CommandDone;
    }
    // The document's block goes into the stamp log whole, whatever other
    // runs write; what the user should know of it is said under its line.
    CSLogFile* stampLog = USAppInfo::StampLog();
    CSLogFile::Record record(stampLog);
    std::vector<std::string> notes;
    auto tell = [&](host::AVCommandStatus status) {
        record.End();
        if (stampLog && !stampLog->Problem().empty())
            notes.push_back("The stamp log is not written: " + stampLog->Problem());
        for (const std::string& note : notes)
            batchcommand::ReportNote(command, note);
        return status;
    };
    try {
        const int32_t pages = host::pageCount(doc);
        batchcommand::BeginProgress(command, std::max(1, pages * std::max(1, ProfileFile::StampCount(*params))));
        batchcommand::KeepCursor(command, *state);
        const std::string path = host::documentPath(doc).path();
        LogRule('-');
        Log("Processing File: " + path.substr(path.find_last_of('/') + 1));
        if (const std::string wrong = ProfileFile::Check(*params); !wrong.empty())
            return Fail(command, "The stamp profile cannot be used: " + wrong);
        if (ProfileFile::StampCount(*params) == 0)
            return Fail(command, "No stamp profile was chosen: the parameters hold no stamps");
        if (batchcommand::RefusedBySecurity(command, doc, "Document cannot be modified. Please review security settings"))
            return host::CommandInError;
        CPDFDoc(doc).WrapContents();
        CountTotalsOnce(command, *params, doc);
        std::string why;
        if (!StampOneDocument(command, *params, doc, why, notes)) {
            LogEnd("Processed Error");
            if (host::cancelRequested())
                return tell(Reset(command, host::CommandCancelled));
            return tell(Fail(command, why));
        }
        batchcommand::ResetCommand(command, host::CommandDone, true);
        host::ASCab& run = RunCab(command);
        run.putInteger(kContinuousNumber, run.getInteger(kContinuousNumber, 0) + pages);
        LogEnd("Processed OK");
        return tell(host::CommandDone);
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
        }
        return batchcommand::ResetCommand(command, status);
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

host::AVCommandStatus StampCommand::PreflightSequence(host::AVCommand command)
{
    try {
        CSLogFile::Record record(USAppInfo::StampLog());
        Log("");
        Log("");
        LogRule('=');
        if (CSLogFile* log = USAppInfo::StampLog())
            log->LogDateTime();
        Log("Batch sequence");
        if (IsStamper(command)) {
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
