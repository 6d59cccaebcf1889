// The link reports: the link validity check with its failure reasons and
// target texts (a value per check, judged by the action resolver with the
// reports' policy), the annotation and additional-action checks, the report
// line routines and the report workers (all links, count links, bookmarks,
// bad actions, external dependencies). Each worker writes lines of a PDF
// report (HLXAcroReport.h) or, with the CSV setting on, rows of the CSV
// output (HLXLog.h).
#pragma once

#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/KeptDocuments.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Reports/HLXAcroReport.h"
#include "host/actions.h"
#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/cos.h"
#include "host/pd.h"

// The report settings, read once per run.
struct LinkReportSettings {
    bool useCsv = false;
    bool landscape = false;
    bool checkNamedDestinations = false;
    bool checkWebLinks = false;
    bool reportOnWebLinks = false;
    bool checkBadLinks = false;

    // As the preferences hold them (all off when there are none).
    static LinkReportSettings FromPreferences();
    // These, with the settings a batch run names in its parameters (keys as
    // in the preferences, booleans) over them.
    LinkReportSettings With(const host::ASCab& params) const;
};

// While one lives, the link check reads each PDF file that go-to-file and
// thread actions name once, keeps what it can ask of it and checks further
// actions against that, instead of reading the file again for every action,
// however many files there are: every walk over a whole document (a report
// run, the link audit) holds one. Nested scopes share the outer one's
// records; the outermost drops them when it ends.
using ReferencedFilesScope = KeptDocuments;

// What the link check found for an action, a link or a page's actions.
struct LinkCheck {
    bool good = true;
    // Why not (0 when good): the numbers ReasonText knows.
    unsigned long reason = 0;
    // The file the failing action names, for the reason's text.
    std::string path;
    // What the action leads to, as the reports show it.
    std::string target;
    // A web link was judged while web links are not reported: the caller
    // leaves the line out.
    bool leaveOut = false;
    // The target was longer than a report line holds: `target` is cut
    // (CutForReport).
    bool targetCut = false;
    // The file's name was longer than a failure's text holds: `path` is
    // cut (CutForReport).
    bool pathCut = false;

    // The message of the reason with the path filled in.
    std::string ReasonText() const;
    // The same on one line, for a CSV row: a line break the message itself
    // makes in a report, with the blanks that indent what follows it, is
    // one blank.
    std::string CsvReasonText() const;
    // The message of a failure shows a file's name that is cut.
    bool ReasonCut() const;
};

// The action and its /Next chain; `acceptNull`: a missing action is good.
LinkCheck CheckLinkAction(const host::PDAction& action, const host::PDDoc& doc, const LinkReportSettings& settings,
                          bool acceptNull);
// Only the actions under the object's /Next.
LinkCheck CheckNextActions(const host::CosObj& actionDict, const host::PDDoc& doc, const LinkReportSettings& settings);
std::string ReasonText(unsigned long reason, const std::string& path, bool oneLine = false);

// Annotation checks: its action, its additional actions and (for a link)
// that it leads anywhere at all. `found` is set when an additional action
// was there.
LinkCheck CheckLinkAnnot(const host::PDAnnot& annotation, const host::PDDoc& doc, const LinkReportSettings& settings);
LinkCheck CheckAdditionalActions(const host::CosObj& aaDict, const host::PDDoc& doc, const LinkReportSettings& settings,
                                 bool* found);
LinkCheck CheckPageActions(const host::PDPage& page, const host::PDDoc& doc, const LinkReportSettings& settings);

// ---- Report line routines ----
// What the reports show of a long value (a web address, a file name, a
// bookmark's title): at most `limit` bytes, cut between whole characters
// (host::wholeCharactersEnd, which messages that quote a name cut by too)
// and ended by "…" when it is longer. Answers whether it had to cut.
bool CutForReport(std::string& text, size_t limit);
// The note a report run gives when it cut `count` values (none for 0).
std::string CutValuesNote(long count);
// The same for `count` bookmark titles.
std::string CutTitlesNote(long count);

void BeginHLXReport(HLXReportStruct* report, bool landscape, const char* title, const char* heading1,
                    const char* heading2, const char* pathText, const char* footerText);
// "page", a blank and the 1-based number padded with blanks to four.
std::string MakePageStrFromPageNum(long pageIndex);
// The document's path as shown to the user.
std::string DocumentPathText(const host::PDDoc& doc);
// The quoted path and the page count, each followed by a comma.
void ReportFirstTwoColumns(const host::PDDoc& doc);
// A link over the last written line carrying a copy of the action.
void PutThisActionOverLastReportedLine(HLXReportStruct* report, const host::CosObj& action);

// ---- The workers ----
// One report run over its settings. A run from a menu walks a whole
// document in one call (page -1); a batch run calls once per page, in
// order, and writes its own headers. What a report counts across the pages
// of a document (links, bad links, whether anything was found) stays in the
// run; a batch run takes a new one for each document. The report is null
// in CSV mode.
class LinkReportRun {
public:
    // `job`: the progress and cancel of a run from a menu, asked before
    // every page (a batch run has neither: its sequence shows its progress
    // and takes its cancel); null: none.
    LinkReportRun(const LinkReportSettings& settings, bool batch, run::Job* job = nullptr)
        : mSettings(settings), mBatch(batch), mJob(job)
    {
    }
    const LinkReportSettings& Settings() const { return mSettings; }
    // The job asked to stop: the worker ended before it was through and
    // wrote none of its closing lines.
    bool Cancelled() const { return mCancelled; }

    void ReportAllLinks(const host::PDDoc& doc, long page, HLXReportStruct* report);
    void CountLinks(const host::PDDoc& doc, long page, HLXReportStruct* report);
    void ReportBookmarks(const host::PDDoc& doc, HLXReportStruct* report);
    void ReportBadActions(const host::PDDoc& doc, long page, HLXReportStruct* report);
    void ReportDependency(const host::PDDoc& doc, long page, HLXReportStruct* report);
    // What the user is told about the report besides its lines: that values
    // were cut (CutForReport).
    std::vector<std::string> Notes() const;

private:
    const LinkReportSettings mSettings;
    const bool mBatch;
    run::Job* const mJob;
    bool mCancelled = false;
    // Count links: links, bad links, widgets, bad widgets, pages with bad
    // page actions; and the bookmarks.
    long mLinkCounts[5] = {};
    long mTotalMarks = 0;
    long mBadMarks = 0;
    // Bad actions.
    bool mAllLinksAreGood = true;
    bool mNoAnnots = true;
    // External dependencies.
    bool mNoLinkDependencies = true;
    // The values and the bookmark titles whose lines were cut
    // (CutForReport).
    long mCutValues = 0;
    long mCutTitles = 0;
};

// The CSV header rows.
inline constexpr const char* kCsvHeaderWithError = "error,filename,number pages in doc,doc open action,bookmark,page action,link\r\n";
inline constexpr const char* kCsvHeader = "filename,number pages in doc,doc open action,bookmark,page action,link\r\n";
