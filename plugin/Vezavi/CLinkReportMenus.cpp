/*
 * Menu commands for the link reports. Each command pairs a worker with its log text, window title,
 * heading and CSV header. Run logs the command and shows the busy cursor, then sends the worker's
 * output for the active document either to a CSV log file or to a new report document. Commands
 * without a CSV header always write a report document. ReportEnabled enables the commands only
 * while a document is open.
 */
#include "Vezavi/CLinkReportMenus.h"

#include <QString>

#include "CReportsSystem.h"
#include "Vezavi/CLinkReports.h"
#include "Vezavi/HLXLib/HLXLog.h"
#include "host/view_cursors.h"
#include "host/view_documents.h"

namespace {

enum class Worker { BadActions, Bookmarks, AllLinks, Dependencies, CountLinks };

struct ReportMenu {
    Worker worker;
    const char* logText;
    const char* windowTitle;
    const char* secondHeading;
    const char* csvHeader; // null: the report is a PDF report only
};

// The two commands with a CSV header share kCsvHeader; All Links uses the header that has an error
// column.
constexpr ReportMenu kBadActions{Worker::BadActions, "Bad Actions Performed", "Report on bad actions",
                                 "Report on bad actions from:", kCsvHeader};
constexpr ReportMenu kBookmarks{Worker::Bookmarks, "Bookmarks Performed", "Bookmark report",
                                "List of broken bookmarks from:", kCsvHeader};
constexpr ReportMenu kAllLinks{Worker::AllLinks, "All Links Performed", "All Links Report", "All links details:",
                               kCsvHeaderWithError};
// These two write only report documents, whatever the CSV setting says.
constexpr ReportMenu kDependencies{Worker::Dependencies, "External dependecies Performed", "Dependency report",
                                   "List of external dependencies from:", nullptr};
constexpr ReportMenu kCountLinks{Worker::CountLinks, "Count links Performed", "Count Links Report",
                                 "Details of counted links:", nullptr};

void RunWorker(Worker worker, const host::PDDoc& doc, HLXReportStruct* report)
{
    switch (worker) {
    case Worker::BadActions: ReportBadActions(doc, -1, report); break;
    case Worker::Bookmarks: ReportBookmarks(doc, report); break;
    case Worker::AllLinks: ReportAllLinks(doc, -1, report); break;
    case Worker::Dependencies: ReportDependency(doc, -1, report); break;
    case Worker::CountLinks: CountLinks(doc, -1, report); break;
    }
}

// Every return after the busy cursor is set puts the saved cursor back first.
void Run(const ReportMenu& menu)
{
    UOrvindaleUtils::gReportsSystem.UpdateLog(
        UOrvindaleUtils::gReportsSystem.ConstructLogInfo("LnkReports", QString::fromUtf8(menu.logText)));
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return;
    const host::PDDoc doc = front->pdDoc();
    const host::AVCursor saved = host::currentCursor();
    host::setCursor(host::standardCursor(host::cursors::Busy));
    // Called before the CSV setting is read below.
    SetLinkReportOverrides(nullptr);
    // CSV only when the command has a header and the settings ask for CSV.
    const bool csv = menu.csvHeader && CurrentLinkReportSettings().useCsv;
    HLXReportStruct report;
    try {
        if (csv) {
            // If the log file cannot be opened, nothing is written and the command ends.
            if (!HLXOpenLogFile()) {
                host::setCursor(saved);
                return;
            }
            HLXLogStr(menu.csvHeader);
        } else {
            BeginHLXReport(&report, menu.windowTitle, "Link Report", menu.secondHeading,
                           DocumentPathText(doc).c_str(), "Report Page ");
        }
        // The single-document form: the workers write no per-document batch header and may show a
        // progress monitor.
        isBatchProcess = false;
        // Workers get a null report in CSV mode, which routes their lines to the log file.
        RunWorker(menu.worker, doc, csv ? nullptr : &report);
    } catch (const std::exception&) {
        // What was written stays; a CSV file is not left half made.
        if (csv)
            HLXAbandonLogFile();
        host::setCursor(saved);
        return;
    }
    // The log file or report document is finished only on the normal path.
    if (csv)
        HLXCloseLogFile();
    else
        DoneWithReportDoc(&report, false);
    host::setCursor(saved);
}

} // namespace

namespace ULReports {
void ReportBadActionsCMD(void*) { Run(kBadActions); }
void ReportBookmarksCMD(void*) { Run(kBookmarks); }
void ReportAllLinksCMD(void*) { Run(kAllLinks); }
void ReportDependencyCMD(void*) { Run(kDependencies); }
void CountLinksCMD(void*) { Run(kCountLinks); }
bool ReportEnabled(void*) { return host::activeDoc() != nullptr; }
} // namespace ULReports
