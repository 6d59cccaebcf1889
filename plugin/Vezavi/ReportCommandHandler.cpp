/*
 * One handler record serves ten batch commands, and the host calls its procedures across a
 * sequence. PreflightSequenceProc clears the cancel flag. WorkProc is then called repeatedly for
 * each document and reports one page per call. On the first call for a document, TakeUpDocument
 * opens the shared PDF report or CSV file, held in file-level globals. EndAfterDocument or
 * PostflightSequenceProc saves or discards that output and records where it went for
 * LastBatchReportPath. Button commands only press a toolbar button.
 */
#include "Vezavi/ReportCommandHandler.h"

#include <filesystem>
#include <memory>

#include "Libraries/Corvale/Acrobat/BatchCommandCabinets.h"
#include "COrvindalePrefs.h"
#include "Vezavi/CLinkReports.h"
#include "Vezavi/HLXLib/HLXAcroReport.h"
#include "Vezavi/HLXLib/HLXLog.h"
#include "host/batch.h"
#include "host/exported_tables.h"
#include "host/files.h"
#include "host/view_documents.h"
#include "host/view_toolbars.h"

namespace {

constexpr const char* kGroupTitle = "Tolvek PDF Links";
constexpr const char* kCurrentPage = "icurrentPage";
constexpr const char* kCompanionTable = "VEDA:ZEMOPDFHelper";

enum class Which { None, BadActions, Bookmarks, AllLinks, Dependencies, CountLinks, Button };

struct CommandName {
    Which which;
    const char* name;
    const char* genericTitle;
    const char* button; // the toolbar button a button command presses
};

// Lookup maps a command to its entry; button entries carry the toolbar button name they press.
constexpr CommandName kCommands[] = {
    {Which::BadActions, kReportBadActionsCmd, "Bad Actions Report", nullptr},
    {Which::Bookmarks, kReportBadBookmarksCmd, "Bad Bookmarks Report", nullptr},
    {Which::AllLinks, kReportAllLinksCmd, "All Links Report", nullptr},
    {Which::Dependencies, kReportExtDependciesCmd, "External Dependencies Report", nullptr},
    {Which::CountLinks, kReportCountLinksCmd, "Count links report", nullptr},
    {Which::Button, "ReportBadActionsBtnCmd", "Bad Actions ReportB", "ZEMO:LNKRepBadActions"},
    {Which::Button, "ReportBadBookmarksBtnCmd", "Bad Bookmarks ReportB", "ZEMO:LNKRepBookmarks"},
    {Which::Button, "ReportAllLinksBtnCmd", "All Links ReportB", "ZEMO:LNKRepAllLinks"},
    {Which::Button, "ReportExtDependciesBtnCmd", "External Dependencies ReportB", "ZEMO:LNKRepExternal"},
    {Which::Button, "ReportCountLinksBtnCmd", "Count links reportB", "ZEMO:LNKRepCountLinks"},
};

// One record is registered for every command name, so it lives at file level for as long as the
// plugin runs.
host::AVCommandHandlerRec sHandler;

// The shared output of one sequence.
HLXReportStruct reportStruct;
// Set by TakeUpDocument when the shared PDF report or CSV output is opened, and cleared by
// EndSharedReport and EndSharedCsv.
bool reportReady = false;
bool logReady = false;
std::string sReportTarget; // where the PDF report goes at the end
std::string sLastBatchReport;
// True when ReportFile named the PDF output, which is then saved over; otherwise the first free
// numbered name is used.
bool sReportNamed = false;
// A cancelled sequence leaves no half report behind.
bool sSequenceCancelled = false;

const CommandName* Lookup(host::AVCommand command) { return batchcommand::FindEntry(command, kCommands); }

using batchcommand::ReportError;

// The output named in the parameters, or "report<extension>" beside the
// document; `named` tells whether the user named it.
std::string OutputPath(const host::ASCab& params, const host::PDDoc& doc, const char* extension, bool& named)
{
    // An empty ReportFile counts as unnamed. For a document at /d/a.pdf and extension ".csv" the
    // result is /d/report.csv; a document without a path uses the current folder.
    const char* given = params.getString(kReportFileKey);
    named = given && *given;
    if (named)
        return given;
    const host::ASPathName path = host::documentPath(doc);
    const std::filesystem::path folder = path.isNull() ? std::filesystem::current_path()
                                                       : std::filesystem::path(path.folder().path());
    return (folder / (std::string("report") + extension)).string();
}

// Saves the shared PDF report: over a named file, or under the first free
// name beside the default one.
void EndSharedReport(bool keep = true)
{
    if (!reportReady)
        return;
    DoneWithReportDoc(&reportStruct, false);
    // Cleared before saving so that a failure below cannot end the same report a second time.
    reportReady = false;
    const std::filesystem::path target = sReportTarget;
    sLastBatchReport.clear();
    try {
        // When the report is not kept, nothing is saved, but the document is still closed below.
        if (!keep) {
        } else if (sReportNamed) {
            host::saveDocument(reportStruct.pdDoc, host::ASPathName(target.string()), host::saveflags::Full);
            sLastBatchReport = target.string();
        } else if (!target.empty()) {
            // Tries "report.pdf", then "report 2.pdf" and so on; the loop stops at the first save
            // that succeeds.
            for (int n = 1; n <= kMostNumberedNames && sLastBatchReport.empty(); ++n) {
                std::filesystem::path candidate = target;
                if (n > 1)
                    candidate.replace_filename(target.stem().string() + " " + std::to_string(n) +
                                               target.extension().string());
                if (host::saveDocumentAsNewFile(reportStruct.pdDoc, host::ASPathName(candidate.string()),
                                                host::saveflags::Full))
                    sLastBatchReport = candidate.string();
            }
        }
    } catch (const std::exception&) {
        // After any exception no path is recorded, even if a save went through before it.
        sLastBatchReport.clear();
    }
    sReportTarget.clear();
    // Closes the view if it is still open, otherwise the bare document, then resets the struct so
    // the next sequence begins a fresh report.
    if (reportStruct.avDoc && host::isDocOpen(reportStruct.avDoc))
        host::closeDoc(reportStruct.avDoc);
    else if (!reportStruct.pdDoc.isNull())
        host::closeDocument(reportStruct.pdDoc);
    reportStruct = HLXReportStruct{};
}

void EndSharedCsv(bool keep = true)
{
    if (!logReady)
        return;
    if (!keep) {
        // Deletes the temporary file, so nothing appears at the target name.
        HLXAbandonLogFile();
        logReady = false;
        return;
    }
    const std::string written = HLXCloseLogFile();
    // Runs after EndSharedReport in both callers, so a written CSV path replaces the PDF path.
    if (!written.empty())
        sLastBatchReport = written;
    logReady = false;
}

bool InitProc(host::ASAtom) { return true; }
void TermProc(host::ASAtom) {}

void RegisterCommandsProc(host::ASAtom)
{
    // Button commands are skipped here; they still receive the handler in
    // PIInitializeReportCommandHandler.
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
    // If anything throws, the command keeps whatever parameters it already had.
    try {
        host::ASCab params;
        params.putString(kReportFileKey, "");
        const LinkReportSettings settings = CurrentLinkReportSettings();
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
    // A command missing from the table gets a null title.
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
    // Read at postflight, so a cancelled sequence discards its shared outputs.
    sSequenceCancelled = true;
    return ResetCommand(command, host::CommandCancelled);
}
host::AVCommandStatus ResetProc(host::AVCommand command) { return ResetCommand(command, host::CommandReady); }
host::AVCommandStatus PreflightSequenceProc(host::AVCommand)
{
    // Cleared at the start of each sequence so that an earlier cancel does not discard this one.
    sSequenceCancelled = false;
    return host::CommandReady;
}
host::AVCommandStatus PreflightFileProc(host::AVCommand, host::PDDoc) { return host::CommandReady; }

host::AVCommandStatus PostflightSequenceProc(host::AVCommand)
{
    EndSharedReport(!sSequenceCancelled);
    EndSharedCsv(!sSequenceCancelled);
    // Overrides are cleared so that reports made outside batch runs read the preferences again.
    SetLinkReportOverrides(nullptr);
    return host::CommandReady;
}

bool PressButton(const char* name)
{
    const host::ASAtom atom = host::atomFromString(name);
    for (host::AVToolBar* bar : host::toolBars())
        if (host::AVToolButton* button = bar->buttonByName(atom)) {
            button->execute();
            return true;
        }
    return false;
}

// Begins the shared PDF report or the CSV output when the sequence has none.
void TakeUpDocument(Which which, const host::ASCab& params, const host::PDDoc& doc)
{
    // Set before the settings are read so that useCsv reflects this run's parameter rather than
    // only the preference.
    SetLinkReportOverrides(&params);
    const bool csv = CurrentLinkReportSettings().useCsv;
    // Only three reports can write CSV; the dependencies and count reports always go to the PDF
    // report.
    const bool mayUseCsv = which == Which::BadActions || which == Which::Bookmarks || which == Which::AllLinks;
    bool named = false;
    if (mayUseCsv && csv) {
        if (!logReady) {
            const std::string path = OutputPath(params, doc, ".csv", named);
            // A named file may be replaced; an unnamed one receives a free numbered name when it
            // is closed.
            HLXOpenLogFileAt(path, named);
            // Written after the first line that HLXOpenLogFileAt writes.
            HLXLogStr(kCsvHeader);
            logReady = true; // a file that could not be made takes the writes nowhere
        }
        return;
    }
    if (!reportReady) {
        BeginHLXReport(&reportStruct, "Batch report page", "Link report", "Batch report page", "",
                       "Batch Report Page ");
        sReportTarget = OutputPath(params, doc, ".pdf", named);
        sReportNamed = named;
        // Made absolute now, so the save at the end does not depend on the working folder at that
        // time.
        sReportTarget = std::filesystem::absolute(sReportTarget).string();
        reportReady = true;
    }
}

void EndAfterDocument(host::AVCommand command)
{
    // When the table can be imported, the shared outputs are finished after every document;
    // otherwise they stay open for the next document and PostflightSequenceProc finishes them.
    if (host::importFunctionTable(kCompanionTable, 1)) {
        EndSharedReport();
        EndSharedCsv();
    }
    (void)command;
}

// One call: one page (one document for the bookmarks report).
void ReportOneStep(Which which, const host::PDDoc& doc, long page)
{
    const bool csv = CurrentLinkReportSettings().useCsv;
    HLXReportStruct* shared = &reportStruct;
    const long pages = host::pageCount(doc);
    isBatchProcess = true;
    switch (which) {
    case Which::BadActions:
        // CSV runs pass no shared report.
        ReportBadActions(doc, page, csv ? nullptr : shared);
        break;
    case Which::Bookmarks:
        // Bookmarks cover the whole document in one call, followed by a single "\r".
        ReportBookmarks(doc, csv ? nullptr : shared);
        if (!csv)
            ReportString("\r", shared, false);
        return;
    case Which::AllLinks:
        ReportAllLinks(doc, page, csv ? nullptr : shared);
        break;
    case Which::Dependencies:
        ReportDependency(doc, page, shared);
        break;
    case Which::CountLinks:
        CountLinks(doc, page, shared);
        break;
    default:
        return;
    }
    const bool pdfOnly = which == Which::Dependencies || which == Which::CountLinks;
    // With five pages, the trailing "\r" follows only the call for page 4.
    if ((pdfOnly || !csv) && pages == page + 1)
        ReportString("\r", shared, false);
}

host::AVCommandStatus WorkProc(host::AVCommand command)
{
    const CommandName* entry = Lookup(command);
    if (!entry)
        return host::CommandInError;
    if (entry->which == Which::Button) {
        PressButton(entry->button);
        return host::CommandDone;
    }
    const host::PDDoc doc = host::commandPDDoc(command);
    if (doc.isNull())
        return host::CommandInError;
    host::ASCab none;
    const host::ASCab* stored = host::commandGetCab(command, host::CommandParamsCab, false);
    // Without stored parameters an empty cabinet is used, so OutputPath falls back to the default
    // name.
    const host::ASCab& params = stored ? *stored : none;
    host::ASCab* state = nullptr;
    void* monitorData = nullptr;
    const host::ASProgressMonitor monitor = host::commandProgressMonitor(command, &monitorData);
    const bool pageWise = entry->which != Which::Bookmarks;
    long pages = 0;
    try {
        state = host::commandGetCab(command, host::CommandStateCab, true);
        pages = host::pageCount(doc);
        // The status is Ready only on the first call for a document, so output setup and the
        // progress range happen once per document.
        if (host::commandStatus(command) == host::CommandReady) {
            TakeUpDocument(entry->which, params, doc);
            batchcommand::BeginProgress(command, pageWise ? static_cast<int>(pages) : 1);
            batchcommand::KeepCursor(command, *state);
        }
    } catch (const std::exception&) {
        return host::CommandInError;
    }
    // The page to report comes from the state cabinet, and is 0 on the first call.
    long page = state->getInteger(kCurrentPage, 0);
    try {
        ReportOneStep(entry->which, doc, page);
    } catch (const host::HostError& error) {
        // A host error keeps its own code; any other exception is reported with the general code.
        ReportError(command, error.code(), error.what());
        return host::CommandInError;
    } catch (const std::exception& error) {
        ReportError(command, host::errors::General, error.what());
        return host::CommandInError;
    }
    try {
        page += 1;
        if (monitor && monitor->setCurrValue)
            monitor->setCurrValue(static_cast<int32_t>(page), monitorData);
        // With three pages, the calls for pages 0 and 1 store the next page and return Working;
        // the call for page 2 reaches 3 and finishes. Bookmarks finish after one call.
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

// Returns a reference to the shared string, so its content changes with later runs.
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
    // All ten names, including the button commands, are bound to the same record.
    for (const CommandName& entry : kCommands)
        host::registerCommandHandler(host::atomFromString(entry.name), &sHandler);
}

void PITerminateReportCommandHandler()
{
    // A sequence that never reached its end leaves no half-written file.
    EndSharedReport(false);
    // At termination, any open report and CSV output are discarded rather than saved.
    EndSharedCsv(false);
    sHandler = {};
}
