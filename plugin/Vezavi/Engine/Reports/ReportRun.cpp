#include "Vezavi/Engine/Reports/ReportRun.h"

#include <exception>
#include <string>

#include "Libraries/Reports/HLXAcroReport.h"
#include "Libraries/Reports/HLXLog.h"
#include "Services/MissingCharactersLog.h"
#include "host/core.h"

namespace linkreports {

namespace {

void RunWorker(Report report, LinkReportRun& run, const host::PDDoc& doc, HLXReportStruct* out)
{
    switch (report) {
    case Report::BadActions: run.ReportBadActions(doc, -1, out); break;
    case Report::Bookmarks: run.ReportBookmarks(doc, out); break;
    case Report::AllLinks: run.ReportAllLinks(doc, -1, out); break;
    case Report::Dependencies: run.ReportDependency(doc, -1, out); break;
    case Report::CountLinks: run.CountLinks(doc, -1, out); break;
    }
}

constexpr const char* kNotWritten = "The report could not be written.";
constexpr const char* kLogCategory = "LnkReports";

// One page of the document into a sequence's shared output (the whole
// document for the bookmarks report), as the workers' batch form takes it.
void RunWorkerOnPage(Report report, LinkReportRun& run, const host::PDDoc& doc, long page, bool csv,
                     HLXReportStruct* shared)
{
    switch (report) {
    case Report::BadActions: run.ReportBadActions(doc, page, csv ? nullptr : shared); break;
    case Report::Bookmarks: run.ReportBookmarks(doc, csv ? nullptr : shared); break;
    case Report::AllLinks: run.ReportAllLinks(doc, page, csv ? nullptr : shared); break;
    case Report::Dependencies: run.ReportDependency(doc, page, shared); break;
    case Report::CountLinks: run.CountLinks(doc, page, shared); break;
    }
}

// The document added to a sequence's report; each document's part ends
// with an empty line in a report document.
run::Result RunIntoSequence(const ReportOptions& options, run::Job& job)
{
    LinkReportRun run(options.settings, true);
    const bool csv = HasCsvForm(options.report) && options.settings.useCsv;
    HLXReportStruct* shared = options.sequenceReport;
    const host::PDDoc& doc = options.document;
    if (options.report == Report::Bookmarks) {
        job.Begin(1);
        RunWorkerOnPage(options.report, run, doc, 0, csv, shared);
        if (!csv)
            ReportString("\r", shared, false);
        job.Advance();
        job.End();
        run::Result done;
        done.messages = run.Notes();
        return done;
    }
    const long pages = host::pageCount(doc);
    job.Begin(pages);
    for (long page = 0; page < pages; ++page) {
        if (job.CancelRequested()) {
            job.End();
            return run::Result::Cancel();
        }
        try {
            RunWorkerOnPage(options.report, run, doc, page, csv, shared);
        } catch (const std::exception& error) {
            // What went wrong, and where.
            job.End();
            return run::Result::Failure("page " + std::to_string(page + 1) + ": " + host::exceptionMessage(error));
        }
        job.Advance();
    }
    if (!csv && pages > 0)
        ReportString("\r", shared, false);
    job.End();
    run::Result done;
    done.messages = run.Notes();
    return done;
}

} // namespace

bool HasCsvForm(Report report)
{
    return report == Report::BadActions || report == Report::Bookmarks || report == Report::AllLinks;
}

bool WritesCsv(const ReportOptions& options) { return !options.csvHeader.empty() && options.settings.useCsv; }

run::Result RunReport(const ReportOptions& options, run::Job& job)
{
    // Every file the document's actions name is opened and read once for
    // the whole run, however many links lead into it.
    const ReferencedFilesScope keepReferencedFiles;
    if (options.intoSequence)
        return RunIntoSequence(options, job);
    const bool csv = WritesCsv(options);
    if (csv && options.csvPath.empty()) {
        run::Result nothing;
        nothing.outcome = run::Outcome::NothingDone;
        return nothing;
    }
    LinkReportRun run(options.settings, false, &job);
    HLXReportStruct report;
    try {
        if (csv) {
            std::string problem;
            if (!HLXOpenLogFileAt(options.csvPath, true, &problem))
                return run::Result::Failure(problem.empty() ? kNotWritten : problem);
            HLXLogStr(options.csvHeader);
        } else {
            BeginHLXReport(&report, options.settings.landscape, options.windowTitle.c_str(), "Link Report",
                           options.secondHeading.c_str(), DocumentPathText(options.document).c_str(),
                           "Report Page ");
        }
        RunWorker(options.report, run, options.document, csv ? nullptr : &report);
    } catch (const std::exception& error) {
        // A CSV file is not left half made; the report window keeps what
        // was written, as a window of findings.
        if (csv)
            HLXAbandonLogFile();
        else
            DoneWithReportDoc(&report, false);
        return run::Result::Failure(error.what());
    }
    if (run.Cancelled()) {
        if (csv)
            HLXAbandonLogFile();
        else
            CloseReportDoc(&report);
        return run::Result::Cancel();
    }
    if (!csv) {
        DoneWithReportDoc(&report, false);
        // Lines drawn with the missing-glyph box are named to the user and
        // in the log, after what the run says of its lines.
        run::Result done;
        done.messages = run.Notes();
        const std::vector<std::string> missing = TakeMissingCharacters(&report);
        UOrvindaleUtils::LogMissingCharacters(kLogCategory, missing);
        done.messages.insert(done.messages.end(), missing.begin(), missing.end());
        return done;
    }
    std::string problem;
    const std::string written = HLXCloseLogFile(&problem);
    if (written.empty())
        return run::Result::Failure(kNotWritten);
    run::Result done;
    done.outputs.push_back(written);
    done.messages = run.Notes();
    return done;
}

} // namespace linkreports
