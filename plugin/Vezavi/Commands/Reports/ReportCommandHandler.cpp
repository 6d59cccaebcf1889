#include "Vezavi/Commands/Reports/ReportCommandHandler.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "Services/COrvindalePrefs.h"
#include "Libraries/Corvale/Acrobat/BatchCommandJob.h"
#include "Services/MissingCharactersLog.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "Vezavi/Engine/Reports/ReportRun.h"
#include "Libraries/Reports/HLXAcroReport.h"
#include "Libraries/Reports/HLXLog.h"
#include "host/batch.h"
#include "host/batch_sequence.h"
#include "host/core.h"
#include "host/exported_tables.h"
#include "host/files.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace {

constexpr const char* kGroupTitle = "Tolvek PDF Links";
constexpr const char* kCompanionTable = "VEDA:ZEMOPDFHelper";

enum class Which { None, BadActions, Bookmarks, AllLinks, Dependencies, CountLinks, Button };

struct CommandName {
    Which which;
    const char* name;
    const char* genericTitle;
    const char* forBatch; // a button command's report command
};

constexpr CommandName kCommands[] = {
    {Which::BadActions, kReportBadActionsCmd, "Bad Actions Report", nullptr},
    {Which::Bookmarks, kReportBadBookmarksCmd, "Bad Bookmarks Report", nullptr},
    {Which::AllLinks, kReportAllLinksCmd, "All Links Report", nullptr},
    {Which::Dependencies, kReportExtDependciesCmd, "External Dependencies Report", nullptr},
    {Which::CountLinks, kReportCountLinksCmd, "Count links report", nullptr},
    {Which::Button, "ReportBadActionsBtnCmd", "Bad Actions ReportB", kReportBadActionsCmd},
    {Which::Button, "ReportBadBookmarksBtnCmd", "Bad Bookmarks ReportB", kReportBadBookmarksCmd},
    {Which::Button, "ReportAllLinksBtnCmd", "All Links ReportB", kReportAllLinksCmd},
    {Which::Button, "ReportExtDependciesBtnCmd", "External Dependencies ReportB", kReportExtDependciesCmd},
    {Which::Button, "ReportCountLinksBtnCmd", "Count links reportB", kReportCountLinksCmd},
};

const CommandName* Lookup(host::AVCommand command) { return batchcommand::FindEntry(command, kCommands); }

linkreports::Report ReportOf(Which which)
{
    switch (which) {
    case Which::BadActions: return linkreports::Report::BadActions;
    case Which::Bookmarks: return linkreports::Report::Bookmarks;
    case Which::Dependencies: return linkreports::Report::Dependencies;
    case Which::CountLinks: return linkreports::Report::CountLinks;
    default: return linkreports::Report::AllLinks;
    }
}

using batchcommand::ReportError;

// The output named in the parameters, or "report<extension>" beside the
// document.
std::string OutputPath(const host::ASCab& params, const host::PDDoc& doc, const char* extension)
{
    const char* given = params.getString(kReportFileKey);
    if (given && *given)
        return given;
    const host::ASPathName path = host::documentPath(doc);
    const std::filesystem::path folder = path.isNull() ? std::filesystem::current_path()
                                                       : std::filesystem::path(path.folder().path());
    return (folder / (std::string("report") + extension)).string();
}

// The ten commands; the five reports share one output over the documents
// of a sequence, kept here from the first document to the sequence's end.
class ReportCommands : public batchcommand::Handler {
public:
    std::vector<std::string> Names() const override
    {
        std::vector<std::string> names;
        for (const CommandName& entry : kCommands)
            names.emplace_back(entry.name);
        return names;
    }
    // The button commands are not listed among the host's batch commands.
    bool Listed(std::string_view name) const override
    {
        for (const CommandName& entry : kCommands)
            if (name == entry.name)
                return entry.which != Which::Button;
        return false;
    }
    void Created(host::AVCommand command) override;
    bool Props(host::AVCommand command, batchcommand::Properties& properties) override;
    host::AVCommandStatus Work(host::AVCommand command) override;
    host::AVCommandStatus Cancel(host::AVCommand command) override;
    host::AVCommandStatus Reset(host::AVCommand command) override;
    host::AVCommandStatus PreflightSequence(host::AVCommand command) override;
    host::AVCommandStatus PostflightSequence(host::AVCommand command) override;

    // Drops what a sequence that never reached its end has begun.
    void Abandon();
    const std::string& LastReport() const { return mLastReport; }

private:
    std::string EndSharedReport(bool keep = true);
    std::string EndSharedCsv(bool keep = true);
    std::string TakeUpDocument(Which which, host::AVCommand command, const host::ASCab& params,
                               const host::PDDoc& doc);
    // Says once per step that the output it names is not used: the
    // sequence's report of that form was begun under `target`.
    void SayNameNotUsed(host::AVCommand command, const host::ASCab& params, const std::string& target,
                        const char* form);
    void EndAfterDocument();

    // The shared output of one sequence.
    HLXReportStruct mReport;
    bool mReportReady = false;
    bool mLogReady = false;
    std::string mReportTarget; // where the PDF report goes at the end
    std::string mCsvTarget;    // the CSV output's name as it was begun
    // The steps told that the output they name is not used.
    std::set<host::AVCommand> mToldNameNotUsed;
    std::string mLastReport;
    // A cancelled sequence leaves no half report behind.
    bool mSequenceCancelled = false;
    // The report settings of the document being reported: the preferences
    // with what its command names.
    std::optional<LinkReportSettings> mSettings;
};

ReportCommands& Handler()
{
    static ReportCommands handler;
    return handler;
}

// Saves the shared PDF report under the first free name of the target
// ("report.pdf", "report 2.pdf" ...): an existing file is kept, named or not.
// Answers why it could not be written; empty when it was (or `keep` is off).
std::string ReportCommands::EndSharedReport(bool keep)
{
    if (!mReportReady)
        return {};
    DoneWithReportDoc(&mReport, false);
    mReportReady = false;
    const std::filesystem::path target = mReportTarget;
    std::string problem;
    try {
        if (keep && !target.empty()) {
            for (int n = 1; n <= kMostNumberedNames && mLastReport.empty(); ++n) {
                const std::filesystem::path candidate = Numbered(target, n);
                if (host::saveDocumentAsNewFile(mReport.pdDoc, host::ASPathName(candidate.string()),
                                                host::saveflags::Full))
                    mLastReport = candidate.string();
            }
            if (mLastReport.empty())
                problem = "cannot write the report " + target.string() + ": every free name is taken";
        }
    } catch (const std::exception& error) {
        mLastReport.clear();
        problem = "cannot write the report " + target.string() + ": " + host::exceptionMessage(error);
    }
    mReportTarget.clear();
    CloseReportDoc(&mReport);
    return problem;
}

// Puts the shared CSV output in place (or drops it); answers why it could
// not be written.
std::string ReportCommands::EndSharedCsv(bool keep)
{
    if (!mLogReady)
        return {};
    mLogReady = false;
    if (!keep) {
        HLXAbandonLogFile();
        return {};
    }
    std::string problem;
    const std::string written = HLXCloseLogFile(&problem);
    if (!written.empty())
        mLastReport = written;
    return problem;
}

// A new command's parameters: no output named yet, and the report settings
// as the preferences hold them now, so that a run may name any of them.
void ReportCommands::Created(host::AVCommand command)
{
    try {
        host::ASCab params;
        params.putString(kReportFileKey, "");
        const LinkReportSettings settings = LinkReportSettings::FromPreferences();
        params.putBoolean(OrvindalePrefKeys::LnkUseCsvOutput, settings.useCsv);
        params.putBoolean(OrvindalePrefKeys::LnkMakeReportLandscape, settings.landscape);
        params.putBoolean(OrvindalePrefKeys::LnkCheckNamedDestinations, settings.checkNamedDestinations);
        params.putBoolean(OrvindalePrefKeys::LnkCheckWebLinks, settings.checkWebLinks);
        params.putBoolean(OrvindalePrefKeys::LnkReportOnWeblinks, settings.reportOnWebLinks);
        params.putBoolean(OrvindalePrefKeys::LnkCheckBadLinks, settings.checkBadLinks);
        host::commandSetParams(command, params);
    } catch (const std::exception&) {
    }
}

bool ReportCommands::Props(host::AVCommand command, batchcommand::Properties& properties)
{
    const CommandName* entry = Lookup(command);
    properties.groupTitle = kGroupTitle;
    properties.genericTitle = entry ? entry->genericTitle : nullptr;
    return true;
}

// A run ends its progress as it ends.
host::AVCommandStatus ResetCommand(host::AVCommand command, host::AVCommandStatus status)
{
    return batchcommand::ResetCommand(command, status, true);
}

host::AVCommandStatus ReportCommands::Cancel(host::AVCommand command)
{
    mSequenceCancelled = true;
    return ResetCommand(command, host::CommandCancelled);
}

host::AVCommandStatus ReportCommands::Reset(host::AVCommand command)
{
    return ResetCommand(command, host::CommandReady);
}

host::AVCommandStatus ReportCommands::PreflightSequence(host::AVCommand)
{
    mSequenceCancelled = false;
    mToldNameNotUsed.clear();
    return host::CommandReady;
}

// The report is written once the sequence ends: a cancelled sequence
// (also one cancelled between two documents, or by another step) leaves
// none, and one that cannot be written fails the run with the reason. A
// stop that comes after the last file's result is too late: every file
// said done, so the report they went into is written.
host::AVCommandStatus ReportCommands::PostflightSequence(host::AVCommand command)
{
    const bool keep = !mSequenceCancelled && !host::runningSequenceCancelled();
    mLastReport.clear();
    std::string problem = EndSharedReport(keep);
    const std::string csvProblem = EndSharedCsv(keep);
    if (problem.empty())
        problem = csvProblem;
    mSettings.reset();
    if (!problem.empty()) {
        ReportError(command, problem);
        return host::CommandInError;
    }
    return host::CommandReady;
}

// Begins the shared PDF report or the CSV output when the sequence has none;
// answers why the output may not or cannot be made (nothing is begun then).
void ReportCommands::SayNameNotUsed(host::AVCommand command, const host::ASCab& params, const std::string& target,
                                    const char* form)
{
    const char* given = params.getString(kReportFileKey);
    if (!given || !*given || std::filesystem::absolute(given) == std::filesystem::absolute(target)
        || !mToldNameNotUsed.insert(command).second)
        return;
    // The name the report takes unless a file appears there meanwhile.
    std::filesystem::path goesTo = target;
    std::error_code error;
    for (int n = 1; n <= kMostNumberedNames; ++n)
        if (!std::filesystem::exists(Numbered(target, n), error)) {
            goesTo = Numbered(target, n);
            break;
        }
    batchcommand::ReportNote(command, std::string("the ") + form + " reports of a sequence go into one report, "
                                          + goesTo.string() + ", begun by the first step that reported; "
                                          + kReportFileKey + " " + given + " of this step was not used");
}

std::string ReportCommands::TakeUpDocument(Which which, host::AVCommand command, const host::ASCab& params,
                                           const host::PDDoc& doc)
{
    mSettings.emplace(LinkReportSettings::FromPreferences().With(params));
    if (linkreports::HasCsvForm(ReportOf(which)) && mSettings->useCsv) {
        if (!mLogReady) {
            const std::string path = OutputPath(params, doc, ".csv");
            std::string problem;
            if (!HLXOpenLogFileAt(path, false, &problem))
                return "cannot write the report: " + problem;
            // The all-links rows lead with their OK/X column; its header names it.
            HLXLogStr(which == Which::AllLinks ? kCsvHeaderWithError : kCsvHeader);
            mLogReady = true;
            mCsvTarget = std::filesystem::absolute(path).string();
        } else {
            SayNameNotUsed(command, params, mCsvTarget, "CSV");
        }
        return {};
    }
    if (mReportReady)
        SayNameNotUsed(command, params, mReportTarget, "PDF");
    if (!mReportReady) {
        const std::string path = OutputPath(params, doc, ".pdf");
        const host::OutputCheck check = host::checkOutput(path, host::ExistingOutput::Keep);
        if (!check.refusal.empty())
            return "cannot write the report: " + check.refusal;
        BeginHLXReport(&mReport, mSettings->landscape, "Batch report page", "Link report",
                       "Batch report page", "", "Batch Report Page ");
        mReportTarget = std::filesystem::absolute(path).string();
        mReportReady = true;
    }
    return {};
}

void ReportCommands::EndAfterDocument()
{
    if (host::importFunctionTable(kCompanionTable, 1)) {
        EndSharedReport();
        EndSharedCsv();
    }
}

host::AVCommandStatus ReportCommands::Work(host::AVCommand command)
{
    const CommandName* entry = Lookup(command);
    if (!entry)
        return host::CommandInError;
    if (entry->which == Which::Button) {
        // The buttons belong to the report windows of a viewer; in a batch
        // run their report would open unseen and be lost with it.
        ReportError(command, std::string(entry->name) + " presses a report window's toolbar button, which a batch run "
                                 "does not have; nothing was written. Run " + entry->forBatch + " to write the report "
                                 "to a file.");
        return host::CommandInError;
    }
    const host::PDDoc doc = host::commandPDDoc(command);
    if (doc.isNull())
        return host::CommandInError;
    host::ASCab none;
    const host::ASCab* stored = host::commandGetCab(command, host::CommandParamsCab, false);
    const host::ASCab& params = stored ? *stored : none;
    host::ASCab* state = nullptr;
    linkreports::ReportOptions options;
    options.report = ReportOf(entry->which);
    options.document = doc;
    options.intoSequence = true;
    options.sequenceReport = &mReport;
    try {
        state = host::commandGetCab(command, host::CommandStateCab, true);
        const long pages = host::pageCount(doc);
        const std::string refusal = TakeUpDocument(entry->which, command, params, doc);
        if (!refusal.empty()) {
            ReportError(command, refusal);
            return host::CommandInError;
        }
        options.settings = *mSettings;
        batchcommand::BeginProgress(command, options.report == linkreports::Report::Bookmarks ? 1 : int(pages));
        batchcommand::KeepCursor(command, *state);
    } catch (const std::exception& error) {
        ReportError(command, std::string("the pages of the document cannot be read: ") + host::exceptionMessage(error));
        return host::CommandInError;
    }
    // The whole document in this call; its pages are the steps of the
    // command's progress, and the sequence's cancel stops it between two.
    batchcommand::CommandJob job(command);
    const run::Result result = linkreports::RunReport(options, job);
    if (result.outcome == run::Outcome::Cancelled) {
        mSequenceCancelled = true;
        return ResetCommand(command, host::CommandCancelled);
    }
    if (result.outcome == run::Outcome::Failed) {
        ReportError(command, result.Message());
        ResetCommand(command, host::CommandReady);
        return host::CommandInError;
    }
    // What the run notes of its lines (values it cut), then the report's
    // lines drawn with the missing-glyph box, under the file they report on
    // (the latter in the log too).
    for (const std::string& message : result.messages)
        batchcommand::ReportNote(command, message);
    const std::vector<std::string> missing = TakeMissingCharacters(&mReport);
    for (const std::string& message : missing)
        batchcommand::ReportNote(command, message);
    UOrvindaleUtils::LogMissingCharacters("LnkReports", missing);
    try {
        ResetCommand(command, host::CommandReady);
        EndAfterDocument();
        return host::CommandDone;
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

void ReportCommands::Abandon()
{
    EndSharedReport(false);
    EndSharedCsv(false);
    mSettings.reset();
}

} // namespace

const std::string& LastBatchReportPath() { return Handler().LastReport(); }

void PIInitializeReportCommandHandler() { batchcommand::Register(Handler()); }

void PITerminateReportCommandHandler()
{
    // A sequence that never reached its end leaves no half-written file.
    Handler().Abandon();
    batchcommand::Forget(Handler());
}
