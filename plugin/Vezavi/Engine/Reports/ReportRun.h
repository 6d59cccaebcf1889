// The link reports' run over one whole document: the one way a report
// menu item writes its report (a window of its own, or a CSV file), and a
// report batch command adds a document to the report its sequence shares,
// with progress and cancel on the job. A cancelled run of a menu item
// leaves nothing: the CSV file is never put in place and the report window
// is closed (a cancelled sequence drops its shared report itself).
#pragma once

#include <string>

#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Corvale/Run/RunResult.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "host/pd.h"

namespace linkreports {

enum class Report { BadActions, Bookmarks, AllLinks, Dependencies, CountLinks };

struct ReportOptions {
    Report report = Report::AllLinks;
    // The document reported on.
    host::PDDoc document;
    LinkReportSettings settings;
    // The report window's title and its second heading.
    std::string windowTitle;
    std::string secondHeading;
    // The CSV header row; empty: the report is a report window only,
    // whatever the settings say.
    std::string csvHeader;
    // Where the CSV output goes (a file the user chose: it is replaced);
    // with the CSV setting on and no path, the run does nothing.
    std::string csvPath;
    // A batch sequence's report: the document is added, page by page (a
    // step of the job each), to the output its documents share, which the
    // command has opened: `sequenceReport` for a report document, the CSV
    // file when the settings ask for one and the report has a CSV form
    // (HasCsvForm). The run opens, puts in place and closes nothing then.
    bool intoSequence = false;
    HLXReportStruct* sequenceReport = nullptr;
};

// Whether the report has a CSV form (the dependencies and count reports
// are report documents only).
bool HasCsvForm(Report report);

// Whether the options make a CSV file rather than a report window.
bool WritesCsv(const ReportOptions& options);

// Done: the report window is open (outputs empty), or the CSV file was put
// in place (outputs holds its path), or the document was added to the
// sequence's report; the messages say what the run notes of its lines
// (LinkReportRun::Notes) and, for a report window, name the lines drawn
// with a character no installed font has. Failed: the CSV could not be
// written, with why; Cancelled: nothing is left; NothingDone: no path was
// chosen.
run::Result RunReport(const ReportOptions& options, run::Job& job);

} // namespace linkreports
