#include "Vezavi/Commands/Reports/ReportCommandHandler.h"

#include <filesystem>
#include <memory>
#include <optional>

#include "Libraries/Corvale/Acrobat/BatchCommandCabinets.h"
#include "Services/COrvindalePrefs.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "Libraries/Reports/HLXAcroReport.h"
#include "Libraries/Reports/HLXLog.h"
#include "host/batch.h"
#include "host/exported_tables.h"
#include "host/files.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace {

constexpr const char* kGroupTitle = "Tolvek PDF Links";
constexpr const char* kCurrentPage = "icurrentPage";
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

host::AVCommandHandlerRec sHandler;

// The shared output of one sequence.
HLXReportStruct reportStruct;
bool reportReady = false;
bool logReady = false;
std::string sReportTarget; // where the PDF report goes at the end
std::string sLastBatchReport;
// A cancelled sequence leaves no half report behind.
bool sSequenceCancelled = false;
// The report run of the document being reported, over the settings its
// command names.
std::optional<LinkReportRun> sRun;

const CommandName* Lookup(host::AVCommand command) { return batchcommand::FindEntry(command, kCommands); }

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

// Saves the shared PDF report under the first free name of the target
// ("report.pdf", "report 2.pdf" ...): an existing file is kept, named or not.
// Answers why it could not be written; empty when it was (or `keep` is off).
std::string EndSharedReport(bool keep = true)
{
    if (!reportReady)
        return {};
    DoneWithReportDoc(&reportStruct, false);
    reportReady = false;
    const std::filesystem::path target = sReportTarget;
    std::string problem;
    try {
        if (keep && !target.empty()) {
            for (int n = 1; n <= kMostNumberedNames && sLastBatchReport.empty(); ++n) {
                const std::filesystem::path candidate = Numbered(target, n);
                if (host::saveDocumentAsNewFile(reportStruct.pdDoc, host::ASPathName(candidate.string()),
                                                host::saveflags::Full))
                    sLastBatchReport = candidate.string();
            }
            if (sLastBatchReport.empty())
                problem = "cannot write the report " + target.string() + ": every free name is taken";
        }
    } catch (const std::exception& error) {
        sLastBatchReport.clear();
        problem = "cannot write the report " + target.string() + ": " + error.what();
    }
    sReportTarget.clear();
    if (reportStruct.avDoc && host::isDocOpen(reportStruct.avDoc))
        host::closeDoc(reportStruct.avDoc);
    else if (!reportStruct.pdDoc.isNull())
        host::closeDocument(reportStruct.pdDoc);
    reportStruct = HLXReportStruct{};
    return problem;
}

// Puts the shared CSV output in place (or drops it); answers why it could
// not be written.
std::string EndSharedCsv(bool keep = true)
{
    if (!logReady)
        return {};
    logReady = false;
    if (!keep) {
        HLXAbandonLogFile();
        return {};
    }
    std::string problem;
    const std::string written = HLXCloseLogFile(&problem);
    if (!written.empty())
        sLastBatchReport = written;
    return problem;
}

bool InitProc(host::ASAtom) { return true; }
void TermProc(host::ASAtom) {}

void RegisterCommandsProc(host::ASAtom)
{
    for (const CommandName& entry : kCommands) {
        if (entry.which == Which::Button)
            continue;
        batchcommand::RegisterGlobalCommand(entry.name);
    }
}

// A new command's parameters: no output named yet, and the report settings
// as the preferences hold them now, so that a run may name any of them.
void CreatedProc(host::AVCommand command)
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

host::AVCommandStatus SetParamsProc(host::AVCommand command, host::ASCab* params)
{
    return batchcommand::StoreParams(command, params);
}

void GetParamsProc(host::AVCommand command, host::ASCab* params) { batchcommand::CopyParams(command, params); }

void GetPropsProc(host::AVCommand command, host::ASCab* props)
{
    const CommandName* entry = Lookup(command);
    batchcommand::Properties properties;
    properties.groupTitle = kGroupTitle;
    properties.genericTitle = entry ? entry->genericTitle : nullptr;
    batchcommand::PutProperties(command, props, properties);
}

host::AVCommandStatus ShowDialogProc(host::AVCommand) { return host::CommandReady; }

// A run ends its progress as it ends.
host::AVCommandStatus ResetCommand(host::AVCommand command, host::AVCommandStatus status)
{
    return batchcommand::ResetCommand(command, status, true);
}

host::AVCommandStatus CancelProc(host::AVCommand command)
{
    sSequenceCancelled = true;
    return ResetCommand(command, host::CommandCancelled);
}
host::AVCommandStatus ResetProc(host::AVCommand command) { return ResetCommand(command, host::CommandReady); }
host::AVCommandStatus PreflightSequenceProc(host::AVCommand)
{
    sSequenceCancelled = false;
    return host::CommandReady;
}
host::AVCommandStatus PreflightFileProc(host::AVCommand, host::PDDoc) { return host::CommandReady; }

// The report is written once the sequence ends: a cancelled sequence
// (also one cancelled between two documents) leaves none, and one that
// cannot be written fails the run with the reason.
host::AVCommandStatus PostflightSequenceProc(host::AVCommand command)
{
    const bool keep = !sSequenceCancelled && !host::cancelRequested();
    sLastBatchReport.clear();
    std::string problem = EndSharedReport(keep);
    const std::string csvProblem = EndSharedCsv(keep);
    if (problem.empty())
        problem = csvProblem;
    sRun.reset();
    if (!problem.empty()) {
        ReportError(command, problem);
        return host::CommandInError;
    }
    return host::CommandReady;
}

// Begins the shared PDF report or the CSV output when the sequence has none;
// answers why the output may not or cannot be made (nothing is begun then).
std::string TakeUpDocument(Which which, const host::ASCab& params, const host::PDDoc& doc)
{
    sRun.emplace(LinkReportSettings::FromPreferences().With(params), true);
    const bool csv = sRun->Settings().useCsv;
    const bool mayUseCsv = which == Which::BadActions || which == Which::Bookmarks || which == Which::AllLinks;
    if (mayUseCsv && csv) {
        if (!logReady) {
            const std::string path = OutputPath(params, doc, ".csv");
            std::string problem;
            if (!HLXOpenLogFileAt(path, false, &problem))
                return "cannot write the report: " + problem;
            // The all-links rows lead with their OK/X column; its header names it.
            HLXLogStr(which == Which::AllLinks ? kCsvHeaderWithError : kCsvHeader);
            logReady = true;
        }
        return {};
    }
    if (!reportReady) {
        const std::string path = OutputPath(params, doc, ".pdf");
        const host::OutputCheck check = host::checkOutput(path, host::ExistingOutput::Keep);
        if (!check.refusal.empty())
            return "cannot write the report: " + check.refusal;
        BeginHLXReport(&reportStruct, sRun->Settings().landscape, "Batch report page", "Link report",
                       "Batch report page", "", "Batch Report Page ");
        sReportTarget = std::filesystem::absolute(path).string();
        reportReady = true;
    }
    return {};
}

void EndAfterDocument(host::AVCommand command)
{
    if (host::importFunctionTable(kCompanionTable, 1)) {
        EndSharedReport();
        EndSharedCsv();
    }
    (void)command;
}

// One call: one page (one document for the bookmarks report).
void ReportOneStep(Which which, const host::PDDoc& doc, long page)
{
    if (!sRun)
        sRun.emplace(LinkReportSettings::FromPreferences(), true);
    LinkReportRun& run = *sRun;
    const bool csv = run.Settings().useCsv;
    HLXReportStruct* shared = &reportStruct;
    const long pages = host::pageCount(doc);
    switch (which) {
    case Which::BadActions:
        run.ReportBadActions(doc, page, csv ? nullptr : shared);
        break;
    case Which::Bookmarks:
        run.ReportBookmarks(doc, csv ? nullptr : shared);
        if (!csv)
            ReportString("\r", shared, false);
        return;
    case Which::AllLinks:
        run.ReportAllLinks(doc, page, csv ? nullptr : shared);
        break;
    case Which::Dependencies:
        run.ReportDependency(doc, page, shared);
        break;
    case Which::CountLinks:
        run.CountLinks(doc, page, shared);
        break;
    default:
        return;
    }
    const bool pdfOnly = which == Which::Dependencies || which == Which::CountLinks;
    if ((pdfOnly || !csv) && pages == page + 1)
        ReportString("\r", shared, false);
}

host::AVCommandStatus WorkProc(host::AVCommand command)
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
    void* monitorData = nullptr;
    const host::ASProgressMonitor monitor = host::commandProgressMonitor(command, &monitorData);
    const bool pageWise = entry->which != Which::Bookmarks;
    long pages = 0;
    try {
        state = host::commandGetCab(command, host::CommandStateCab, true);
        pages = host::pageCount(doc);
        if (host::commandStatus(command) == host::CommandReady) {
            const std::string refusal = TakeUpDocument(entry->which, params, doc);
            if (!refusal.empty()) {
                ReportError(command, refusal);
                return host::CommandInError;
            }
            batchcommand::BeginProgress(command, pageWise ? static_cast<int>(pages) : 1);
            batchcommand::KeepCursor(command, *state);
        }
    } catch (const std::exception& error) {
        ReportError(command, std::string("the pages of the document cannot be read: ") + error.what());
        return host::CommandInError;
    }
    long page = state->getInteger(kCurrentPage, 0);
    try {
        ReportOneStep(entry->which, doc, page);
    } catch (const host::HostError& error) {
        ReportError(command, error.code(), "page " + std::to_string(page + 1) + ": " + error.what());
        return host::CommandInError;
    } catch (const std::exception& error) {
        ReportError(command, host::errors::General, "page " + std::to_string(page + 1) + ": " + error.what());
        return host::CommandInError;
    }
    try {
        page += 1;
        if (monitor && monitor->setCurrValue)
            monitor->setCurrValue(static_cast<int32_t>(page), monitorData);
        if (pageWise && page < pages) {
            state->putInteger(kCurrentPage, static_cast<int32_t>(page));
            return host::CommandWorking;
        }
        if (monitor && monitor->endOperation)
            monitor->endOperation(monitorData);
        EndAfterDocument(command);
        batchcommand::RestoreCursor(*state);
        return host::CommandDone;
    } catch (const std::exception&) {
        return host::CommandInError;
    }
}

} // namespace

const std::string& LastBatchReportPath() { return sLastBatchReport; }

void PIInitializeReportCommandHandler()
{
    sHandler = {};
    sHandler.initialize = &InitProc;
    sHandler.terminate = &TermProc;
    sHandler.registerCommands = &RegisterCommandsProc;
    sHandler.commandCreated = &CreatedProc;
    sHandler.setParams = &SetParamsProc;
    sHandler.getParams = &GetParamsProc;
    sHandler.getProps = &GetPropsProc;
    sHandler.showDialog = &ShowDialogProc;
    sHandler.work = &WorkProc;
    sHandler.cancel = &CancelProc;
    sHandler.reset = &ResetProc;
    sHandler.preflightSequence = &PreflightSequenceProc;
    sHandler.preflightFile = &PreflightFileProc;
    sHandler.postflightSequence = &PostflightSequenceProc;
    for (const CommandName& entry : kCommands)
        host::registerCommandHandler(host::atomFromString(entry.name), &sHandler);
}

void PITerminateReportCommandHandler()
{
    // A sequence that never reached its end leaves no half-written file.
    EndSharedReport(false);
    EndSharedCsv(false);
    sRun.reset();
    sHandler = {};
}
