#include "Vezavi/Engine/Reports/ReportRun.h"

#include <exception>

#include "Libraries/Reports/HLXAcroReport.h"
#include "Libraries/Reports/HLXLog.h"
#include "Services/MissingCharactersLog.h"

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

} // namespace

bool WritesCsv(const ReportOptions& options) { return !options.csvHeader.empty() && options.settings.useCsv; }

run::Result RunReport(const ReportOptions& options, run::Job& job)
{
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
        // in the log.
        run::Result done;
        done.messages = TakeMissingCharacters(&report);
        UOrvindaleUtils::LogMissingCharacters(kLogCategory, done.messages);
        return done;
    }
    std::string problem;
    const std::string written = HLXCloseLogFile(&problem);
    if (written.empty())
        return run::Result::Failure(kNotWritten);
    run::Result done;
    done.outputs.push_back(written);
    return done;
}

} // namespace linkreports
