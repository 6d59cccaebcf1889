// The report line routines and the report workers.
#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "Libraries/Reports/HLXAcroStuff.h"
#include "Libraries/Reports/HLXLog.h"
#include "host/outline_depth.h"
#include "host/outlines.h"

namespace {

// Passes the text on as a C string, so any NUL inside it ends what is written; `bold` picks the
// weight of the whole line.
void Line(HLXReportStruct* report, const std::string& text, bool bold) { ReportString(text.c_str(), report, bold); }

// The worker's own header of one document in a batch run.
void BatchHeader(const host::PDDoc& doc, HLXReportStruct* report, const char* title)
{
    // Computed before the branch because both the CSV and the report path print it; for a null
    // document it is the empty string.
    const std::string path = DocumentPathText(doc);
    // A CSV run gives no report, so the header becomes a row of its own holding only the quoted
    // path, ended by CRLF like every other CSV row.
    if (!report) {
        HLXLogStr(CsvField(path) + "\r\n");
        return;
    }
    // Report lines end with a lone CR, while CSV rows end with CRLF.
    Line(report, std::string(title) + "\r", true);
    Line(report, path + "\r", true);
}

// One CSV row of the document's two columns and the rest.
void CsvRow(const host::PDDoc& doc, const std::string& rest)
{
    // Writes the path and page count with a comma after each, so `rest` starts at the third
    // column. For a null document those two columns are left out, but `rest` is still written.
    ReportFirstTwoColumns(doc);
    HLXLogStr(rest + "\r\n");
}

// ---- Bookmarks ----

// A bookmark's level marks and its title (at most 495 bytes, CutForReport).
struct BookmarkLine {
    // One ':' for each level below the first.
    std::string marks;
    std::string title;
    bool titleCut = false;
};

// For example, level 3 gives "::" and level 1 gives no marks. A level of 0 or less also gives
// none, which keeps a negative count out of the size_t cast.
BookmarkLine BookmarkLineOf(const host::PDBookmark& bookmark, int level)
{
    BookmarkLine line{std::string(level > 1 ? static_cast<size_t>(level - 1) : 0, ':'), host::bookmarkTitle(bookmark)};
    line.titleCut = CutForReport(line.title, 495);
    return line;
}

// What a walk over the outline counts.
struct BookmarkTally {
    // `total` counts every bookmark that has a dictionary; `bad` counts those whose action failed
    // the check.
    long total = 0;
    long bad = 0;
    // Lines whose file name, and lines whose title, is cut (CutForReport).
    long cut = 0;
    long titlesCut = 0;
};

// A bookmark with no Cos object is skipped and not counted. With `countOnly` it is counted but
// never judged, so `bad` and the cut counters stay unchanged.
void JudgeBookmark(const host::PDDoc& doc, HLXReportStruct* report, const host::PDBookmark& bookmark, int level,
                   bool countOnly, const LinkReportSettings& settings, BookmarkTally& tally)
{
    if (host::bookmarkCosObj(bookmark).isNull())
        return;
    ++tally.total;
    if (countOnly)
        return;
    // Reading the action of a damaged bookmark can throw. The exception is dropped and the action
    // stays null, so the Dest fallback or the check itself settles the case.
    host::PDAction action;
    try {
        action = host::bookmarkAction(bookmark);
    } catch (const std::exception&) {
    }
    // A bookmark that only holds a destination is judged by it as a go-to.
    const host::CosObj dict = host::bookmarkCosObj(bookmark);
    // The GoTo dictionary is built as a direct object in the document's CosDoc, holding /S GoTo
    // and the bookmark's own /Dest as /D. This lets CheckLinkAction see the same shape it sees for
    // a real action.
    if (action.isNull() && host::cosDictKnown(dict, "Dest")) {
        const host::CosObj goTo = host::cosNewDict(host::cosDocOf(doc), false);
        host::cosDictPut(goTo, "S", host::cosNewName(host::cosDocOf(doc), false, host::atomFromString("GoTo")));
        host::cosDictPut(goTo, "D", host::cosDictGet(dict, "Dest"));
        action = host::actionFromCosObj(goTo);
    }
    // Judged exactly as a link action is. A good bookmark ends here, so it gives no line and no
    // tally change.
    const LinkCheck check = CheckLinkAction(action, doc, settings, false);
    if (check.good)
        return;
    ++tally.bad;
    if (check.ReasonCut())
        ++tally.cut;
    const std::string reason = check.ReasonText();
    const BookmarkLine line = BookmarkLineOf(bookmark, level);
    if (line.titleCut)
        ++tally.titlesCut;
    // The CSV row leaves column 3 empty, puts the marks, title, arrow and reason in column 4, and
    // adds two empty columns after it.
    if (settings.useCsv) {
        CsvRow(doc, "," + CsvField(line.marks + line.title + " -> " + check.CsvReasonText()) + ",,");
    } else if (report) {
        // The title keeps its own direction; the line reads left to right.
        ReportString(line.marks.c_str(), report, false);
        // The title goes through the isolated writer between the plain marks and the plain reason,
        // so a right-to-left title cannot reorder them.
        ReportIsolatedString(line.title.c_str(), report, false);
        Line(report, " -> " + reason + "\r", false);
    }
}

// Depth first, in document order; each outline item is visited once, so a
// damaged outline that leads back to itself ends.
BookmarkTally WalkOutline(const host::PDDoc& doc, HLXReportStruct* report, bool countOnly,
                          const LinkReportSettings& settings)
{
    // Starts at zero for every walk; the callers add its counts to their own.
    BookmarkTally tally;
    const host::PDBookmark root = host::outlineRoot(doc);
    // The walker's depth is shifted up by one before it reaches BookmarkLineOf's level. Returning
    // true lets the walk go on through every item.
    host::forEachBookmark(root, [&](const host::PDBookmark& item, int depth) {
        JudgeBookmark(doc, report, item, depth + 1, countOnly, settings, tally);
        return true;
    });
    return tally;
}

// `cut` counts the lines whose file name is cut, `titlesCut` those whose
// title is.
void WalkBookmarkTree(const host::PDDoc& doc, HLXReportStruct* report, bool countOnly,
                      const LinkReportSettings& settings, long& cut, long& titlesCut)
{
    // An outline with no root, or a root with no children, counts as having no bookmarks. Only the
    // report says so; CSV output gets nothing.
    const host::PDBookmark root = host::outlineRoot(doc);
    if (root.isNull() || !host::bookmarkHasChildren(root)) {
        if (!settings.useCsv)
            Line(report, "No bookmarks found.\r", false);
        return;
    }
    // In CSV mode the report is held back, so JudgeBookmark writes CSV rows rather than report
    // lines.
    const BookmarkTally tally = WalkOutline(doc, settings.useCsv ? nullptr : report, countOnly, settings);
    // Added, not assigned: the run's counters gather cuts across the open action, bookmarks, pages
    // and documents.
    cut += tally.cut;
    titlesCut += tally.titlesCut;
    // This message also prints when every bookmark was skipped for lacking a dictionary.
    if (tally.bad == 0 && !settings.useCsv)
        Line(report, "All bookmarks are good.\r", false);
    // The walk reads the levels an outline is meant to hold; what a file
    // nests deeper is named, not passed over in silence.
    if (!settings.useCsv && host::outlineDeeperThanWalks(doc))
        Line(report, host::outlineDeeperThanWalksNote("judged") + "\r", false);
}

// The bookmarks and the bad ones among them (none judged with `countOnly`).
void CountBookmarksInDoc(const host::PDDoc& doc, long* total, long* bad, bool countOnly,
                         const LinkReportSettings& settings)
{
    *total = 0;
    *bad = 0;
    // Same empty-outline test as WalkBookmarkTree; both totals stay at the zero set above.
    const host::PDBookmark root = host::outlineRoot(doc);
    if (root.isNull() || !host::bookmarkHasChildren(root))
        return;
    // With no report the walk only counts; any bad bookmark found adds to `bad` without writing a
    // line.
    const BookmarkTally tally = WalkOutline(doc, nullptr, countOnly, settings);
    *total = tally.total;
    *bad = tally.bad;
}

// ---- All links ----

// Answers whether the page has a link; `cutTargets` counts the targets
// whose lines are cut.
bool ReportAllLinksOnThisPage(HLXReportStruct* report, const host::PDDoc& doc, int index,
                              const LinkReportSettings& settings, long& cutTargets)
{
    // The page is acquired here and released once all its annotations are handled.
    host::PDPage page = host::acquirePage(doc, index);
    // For example, index 0 gives "page 1   ", padded to line up with longer page numbers.
    const std::string label = MakePageStrFromPageNum(index);
    const int count = host::annotCount(page);
    bool linksFound = false;
    for (int j = 0; j < count; ++j) {
        const host::PDAnnot annot = host::annotAt(page, j);
        // Only valid annotations of subtype Link count. Widgets and other subtypes neither set
        // `linksFound` nor give a line.
        if (!host::annotIsValid(annot) || host::atomToString(host::annotSubtype(annot)) != std::string("Link"))
            continue;
        linksFound = true;
        LinkCheck check;
        host::PDAction action;
        // If reading or checking the action throws, a fresh LinkCheck is marked bad with reason
        // code 23 and the action may stay null.
        try {
            action = host::linkAction(annot);
            check = CheckLinkAction(action, doc, settings, false);
        } catch (const std::exception&) {
            check = LinkCheck();
            check.good = false;
            check.reason = 23;
        }
        // A link that holds only a destination is a go-to within the document.
        if (!check.good && action.isNull() && host::cosDictKnown(annot.cosObj(), "Dest")) {
            const host::CosObj goTo = host::cosNewDict(host::cosDocOf(doc), false);
            host::cosDictPut(goTo, "S", host::cosNewName(host::cosDocOf(doc), false, host::atomFromString("GoTo")));
            host::cosDictPut(goTo, "D", host::cosDictGet(annot.cosObj(), "Dest"));
            action = host::actionFromCosObj(goTo);
            const bool leaveOut = check.leaveOut;
            check = CheckLinkAction(action, doc, settings, false);
            check.leaveOut = check.leaveOut || leaveOut;
        }
        // Built before the `leaveOut` test; a link that is left out still sets `linksFound` but
        // gives no line and no cut count.
        const std::string target = check.good ? check.target : check.target + " - " + check.ReasonText();
        if (check.leaveOut)
            continue;
        // Counts one per link, even when both the target and the reason were cut.
        if (check.targetCut || check.ReasonCut())
            ++cutTargets;
        // In this report the status cell "OK," or "X," comes before the path and page count, so it
        // is the first column. The page label and target then go in column six.
        if (settings.useCsv) {
            HLXLogStr(check.good ? "OK," : "X,");
            CsvRow(doc, ",,," + CsvField(label + "- " + (check.good ? check.target
                                                                    : check.target + " - " + check.CsvReasonText())));
        } else {
            // The line is written first; ReportPreString then marks a bad link with "X".
            Line(report, label + target + "\r", false);
            if (!check.good)
                ReportPreString("X", report, false);
        }
    }
    // The answer is true even when every link on the page was left out.
    host::releasePage(page);
    return linksFound;
}

// The pages a worker walks: every page for a page below 0, else that one.
struct PageSpan {
    int first;
    int last;
};

// For example, page -1 with 10 pages spans 0..9, and page 4 spans 4..4. With no pages the span is
// 0..-1, so a loop over it never runs.
PageSpan PagesAsked(long page, int pageCount)
{
    return page < 0 ? PageSpan{0, pageCount - 1} : PageSpan{static_cast<int>(page), static_cast<int>(page)};
}

// The progress of a walk over the pages on the run's job, and its cancel;
// a run without a job (a batch run: its sequence shows both) has neither.
struct Progress {
    // Null in batch runs and in runs with no job; every member then does nothing.
    run::Job* job;
    // Begins the job on construction and ends it in the destructor. The job is therefore ended on
    // every return, including the early return on cancel.
    Progress(run::Job* runJob, int duration) : job(runJob)
    {
        if (job)
            job->Begin(duration);
    }
    void At(int value)
    {
        if (job)
            job->Reach(value);
    }
    // Without a job this is always false, so a batch walk is only stopped by its sequence.
    bool Stop() { return job && job->CancelRequested(); }
    ~Progress()
    {
        if (job)
            job->End();
    }
};

} // namespace

// ---- Line routines ----

void BeginHLXReport(HLXReportStruct* report, bool landscape, const char* title, const char* heading1,
                    const char* heading2, const char* pathText, const char* footerText)
{
    // A Letter page in points, given as left, top, right and bottom. Portrait is 612 wide and 792
    // tall; landscape swaps the two.
    host::ASFixedRect rect{0, host::fixedFromInt(landscape ? 612 : 792), host::fixedFromInt(landscape ? 792 : 612), 0};
    CreateReportDoc(title, heading1, heading2, pathText, footerText, true, true, rect, 8, report);
}

// Page numbers are one-based and padded to four characters: index 0 gives "page 1   ", while index
// 9999 gives "page 10000" with no padding.
std::string MakePageStrFromPageNum(long pageIndex)
{
    std::string number = std::to_string(pageIndex + 1);
    if (number.size() < 4)
        number.append(4 - number.size(), ' ');
    return "page " + number;
}

// A null document gives an empty string, so the callers can print it without a check.
std::string DocumentPathText(const host::PDDoc& doc)
{
    if (doc.isNull())
        return {};
    return host::documentPath(doc).path();
}

void ReportFirstTwoColumns(const host::PDDoc& doc)
{
    if (doc.isNull())
        return;
    // The path is quoted as a CSV field, then comes the page count, and each is followed by a
    // comma.
    HLXLogStr(CsvField(DocumentPathText(doc)) + "," + std::to_string(host::pageCount(doc)) + ",");
}

// Makes the report line just written clickable. A Link annotation is created over that line's box
// on the current report page, with the action copied into the report's CosDoc.
void PutThisActionOverLastReportedLine(HLXReportStruct* report, const host::CosObj& action)
{
    host::ASFixedRect box{};
    GetBoxOverLastReportedLine(report, &box);
    host::PDPage page = AcquireCurrentReportPage(report);
    // With no current report page, no annotation is made and the line stays plain.
    if (page.isNull())
        return;
    const host::PDAnnot annot = host::createAnnot(page, host::atomFromString("Link"), box);
    // The action belongs to the reported document, so it is copied into the report's CosDoc. The
    // copy is indirect only when the source is indirect.
    const host::CosObj copy =
        ReplicateCosObjIntoDoc(host::cosDocOf(report->pdDoc), host::cosIsIndirect(action), action);
    // /A is set only when the new annotation is a dictionary; otherwise the link is still added,
    // but with no action.
    if (host::cosType(annot.cosObj()) == host::CosType::Dictionary)
        host::cosDictPut(annot.cosObj(), "A", copy);
    // An all-zero border, so the link adds no visible frame over the text.
    host::setLinkBorder(annot, host::PDLinkBorder{});
    // Placed after the page's existing annotations.
    host::addAnnot(page, host::annotCount(page), annot);
    host::releasePage(page);
}

// ---- Workers ----

void LinkReportRun::ReportAllLinks(const host::PDDoc& doc, long page, HLXReportStruct* report)
{
    // A document with no pages gives nothing, not even the batch header.
    const int n = host::pageCount(doc);
    if (n == 0)
        return;
    const bool csv = mSettings.useCsv;
    // Batch runs show progress through their sequence, so the job is passed only outside a batch.
    Progress progress(mBatch ? nullptr : mJob, n);
    // A batch calls this once per page, so the header is written only with page 0.
    if (mBatch && page == 0)
        BatchHeader(doc, csv ? nullptr : report, "All Links Report");
    bool linksFound = false;
    // The heading appears only in a whole-document call.
    if (page == -1 && !csv)
        Line(report, "Links:\r", true);
    const PageSpan pages = PagesAsked(page, n);
    for (int i = pages.first; i <= pages.last; ++i) {
        if (progress.Stop()) {
            mCancelled = true;
            return;
        }
        progress.At(i);
        // The call comes first so that every page is reported. With `linksFound` first, the OR
        // would skip all pages after the first one that had a link.
        linksFound = ReportAllLinksOnThisPage(report, doc, i, mSettings, mCutValues) || linksFound;
    }
    // Only a single-document report run says there were no links; batch and CSV runs stay silent.
    if (!mBatch && !csv && !linksFound)
        Line(report, "No links found.\r", false);
}

void LinkReportRun::ReportBookmarks(const host::PDDoc& doc, HLXReportStruct* report)
{
    // Cancel is checked once before the walk, since the bookmark walk has no pages to report
    // progress on.
    if (!mBatch && mJob && mJob->CancelRequested()) {
        mCancelled = true;
        return;
    }
    const bool csv = mSettings.useCsv;
    if (mBatch)
        BatchHeader(doc, csv ? nullptr : report, "Bad Bookmarks Beport");
    // Cut names and cut titles add to the run's counters, which Notes reports at the end.
    WalkBookmarkTree(doc, csv ? nullptr : report, false, mSettings, mCutValues, mCutTitles);
}

void LinkReportRun::CountLinks(const host::PDDoc& doc, long page, HLXReportStruct* report)
{
    const int n = host::pageCount(doc);
    if (n == 0)
        return;
    // When not checking, bookmarks are only counted (countOnly) and no bad counts grow.
    const bool checking = mSettings.checkBadLinks;
    // Indexes into mLinkCounts, which must therefore hold at least five entries.
    enum { Links, BadLinks, Widgets, BadWidgets, BadPages };
    // A whole-document call (-1) or the first page of a batch resets the counts and counts the
    // bookmarks. Later pages of a batch add to these counts.
    if (page < 1) {
        for (long& count : mLinkCounts)
            count = 0;
        // Written straight to `report`, without the CSV check that BatchHeader makes.
        if (mBatch) {
            Line(report, "Count Links Report\r", true);
            Line(report, DocumentPathText(doc) + "\r", true);
        }
        CountBookmarksInDoc(doc, &mTotalMarks, &mBadMarks, !checking, mSettings);
    }
    Progress progress(mBatch ? nullptr : mJob, n);
    const PageSpan pages = PagesAsked(page, n);
    for (int i = pages.first; i <= pages.last; ++i) {
        if (progress.Stop()) {
            mCancelled = true;
            return;
        }
        progress.At(i);
        host::PDPage pdPage = host::acquirePage(doc, i);
        // Each page with bad page actions adds one, however many of its actions are bad.
        if (checking && !CheckPageActions(pdPage, doc, mSettings).good)
            ++mLinkCounts[BadPages];
        const int count = host::annotCount(pdPage);
        for (int j = 0; j < count; ++j) {
            const host::PDAnnot annot = host::annotAt(pdPage, j);
            if (!host::annotIsValid(annot))
                continue;
            const std::string subtype = host::atomToString(host::annotSubtype(annot));
            // Links and widgets are counted apart; every other subtype is skipped.
            const bool widget = subtype == "Widget";
            if (!widget && subtype != "Link")
                continue;
            ++mLinkCounts[widget ? Widgets : Links];
            if (checking && !CheckLinkAnnot(annot, doc, mSettings).good)
                ++mLinkCounts[widget ? BadWidgets : BadLinks];
        }
        host::releasePage(pdPage);
    }
    // A batch prints its summary only after its last page. For example, with 5 pages that is page
    // 4, since 5 == 4 + 1. A run outside a batch always prints it.
    if (mBatch && n != page + 1)
        return;
    // Counts are right-aligned in five characters. The bad count follows only when checking, for
    // example "Links:        12 total /     3 bad".
    auto summary = [&](const char* label, const char* separator, long total, long bad) {
        char line[200];
        std::snprintf(line, sizeof line, "%s%s%5ld total", label, separator, total);
        std::string text = line;
        if (checking) {
            std::snprintf(line, sizeof line, " / %5ld bad", bad);
            text += line;
        }
        Line(report, text + "\r", false);
    };
    // Each label with its separator is 11 characters long, so the totals line up in one column.
    summary("Links", ":     ", mLinkCounts[Links], mLinkCounts[BadLinks]);
    summary("widgets", ":   ", mLinkCounts[Widgets], mLinkCounts[BadWidgets]);
    summary("Bookmarks", ": ", mTotalMarks, mBadMarks);
    if (checking) {
        char line[200];
        std::snprintf(line, sizeof line, "Number of pages with bad page actions: %5ld\r", mLinkCounts[BadPages]);
        Line(report, line, false);
    }
}

void LinkReportRun::ReportBadActions(const host::PDDoc& doc, long page, HLXReportStruct* report)
{
    const bool csv = mSettings.useCsv;
    // A null `out` means CSV mode: findings go to HLXLogStr rows, and nothing goes to the report.
    HLXReportStruct* out = csv ? nullptr : report;
    if (mBatch && page == 0)
        BatchHeader(doc, out, "Bad Actions Report");
    const int n = host::pageCount(doc);
    // The document-level part runs only for a whole-document call or the first page of a batch.
    // Its two flags are reset here, and any later page can clear them.
    if (page == -1 || page == 0) {
        mAllLinksAreGood = true;
        mNoAnnots = true;
        if (out) {
            Line(out, "Number of pages: " + std::to_string(n) + "\r", false);
            Line(out, "Document action:\r", true);
        }
        // The document's open action; a missing one is fine.
        const host::CosObj open = host::cosDictGet(host::documentCatalog(doc), "OpenAction");
        // A missing open action, or a null one, is reported as "none." and is not judged.
        if (open.isNull() || host::cosType(open) == host::CosType::Null) {
            if (out)
                Line(out, "none.\r", false);
        } else if (host::cosType(open) == host::CosType::Array) {
            if (out)
                Line(out, "good.\r", false);
        } else if (const LinkCheck check = CheckLinkAction(host::actionFromCosObj(open), doc, mSettings, true);
                   check.good) {
            if (out)
                Line(out, "good.\r", false);
        } else {
            // A cut reason is counted in both CSV and report modes.
            if (check.ReasonCut())
                ++mCutValues;
            if (out)
                Line(out, check.ReasonText() + "\r", true);
            else
                CsvRow(doc, CsvField(check.CsvReasonText()) + ",,,");
        }
        if (out)
            Line(out, "Bookmarks:\r", true);
        // In CSV mode `out` is null here, so bookmark findings become rows with the text in column
        // four.
        WalkBookmarkTree(doc, out, false, mSettings, mCutValues, mCutTitles);
        if (out)
            Line(out, "Links:\r", true);
    }
    // The document-level part above still runs for a document with no pages.
    if (n == 0)
        return;
    Progress progress(mBatch ? nullptr : mJob, n);
    const PageSpan pages = PagesAsked(page, n);
    for (int i = pages.first; i <= pages.last; ++i) {
        if (progress.Stop()) {
            mCancelled = true;
            return;
        }
        progress.At(i);
        host::PDPage pdPage = host::acquirePage(doc, i);
        const std::string label = MakePageStrFromPageNum(i);
        // The page's own actions; in CSV mode the finding goes in column five.
        if (const LinkCheck check = CheckPageActions(pdPage, doc, mSettings); !check.good) {
            mAllLinksAreGood = false;
            if (check.ReasonCut())
                ++mCutValues;
            if (out)
                Line(out, label + "(Page Action) " + check.ReasonText() + "\r", false);
            else
                CsvRow(doc, ",," + CsvField(label + "(Page Action) " + check.CsvReasonText()) + ",");
        }
        const int count = host::annotCount(pdPage);
        for (int j = 0; j < count; ++j) {
            // Any annotation clears this flag before the validity test, even an invalid one or one
            // that is not a link.
            mNoAnnots = false;
            const host::PDAnnot annot = host::annotAt(pdPage, j);
            if (!host::annotIsValid(annot))
                continue;
            const LinkCheck check = CheckLinkAnnot(annot, doc, mSettings);
            // Good annotations, and those the check marks to leave out, are neither reported nor
            // counted as bad.
            if (check.good || check.leaveOut)
                continue;
            mAllLinksAreGood = false;
            if (check.ReasonCut())
                ++mCutValues;
            if (!out) {
                // The cell holds the reason alone: readers of the column
                // parse it.
                CsvRow(doc, ",,," + CsvField(check.CsvReasonText()));
                continue;
            }
            const std::string reason = check.ReasonText();
            Line(out, label + reason + "\r", false);
            // The line leads back to the bad link in the reported file:
            // its page, fit to the width, with the link's top edge at the
            // top of the window.
            const host::ASFixedRect badRect = host::annotRect(annot);
            const host::CosDoc reportCos = host::cosDocOf(out->pdDoc);
            // A remote go-to is built in the report's own CosDoc: /F is the reported file's path
            // and /D is [page index, /FitH, top].
            const host::CosObj goTo = host::cosNewDict(reportCos, false);
            host::cosDictPut(goTo, "S", host::cosNewName(reportCos, false, host::atomFromString("GoToR")));
            host::cosDictPut(goTo, "F", host::cosNewString(reportCos, false, DocumentPathText(doc)));
            const host::CosObj dest = host::cosNewArray(reportCos, false, 3);
            // The zero-based page index as an integer, the form a destination in another file
            // uses.
            host::cosArrayInsert(dest, 0, host::cosNewInteger(reportCos, false, i));
            host::cosArrayInsert(dest, 1, host::cosNewName(reportCos, false, host::atomFromString("FitH")));
            host::cosArrayInsert(dest, 2,
                                 host::cosNewFixed(reportCos, false, std::max(badRect.top, badRect.bottom)));
            host::cosDictPut(goTo, "D", dest);
            PutThisActionOverLastReportedLine(out, goTo);
        }
        host::releasePage(pdPage);
    }
    // The closing verdict comes only after the whole document or the last page. Having no
    // annotations outranks having no problems.
    if (out && (page == -1 || page == n - 1)) {
        if (mNoAnnots)
            Line(out, "No links found.\r", false);
        else if (mAllLinksAreGood)
            Line(out, "No problems found.\r", false);
    }
}

namespace {

// Each key is looked up in an annotation's /AA dictionary. Every dictionary found under one of
// them is searched for dependencies.
constexpr const char* kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI",
                                        "O", "C", "K", "F", "V"};

// The prefix, the text (at most 995 bytes, CutForReport; NUL shown as a
// blank) and the line end; `cut` counts the texts cut.
void ReportThisString(std::string text, const std::string& prefix, HLXReportStruct* report,
                      const std::string& title, long& cut)
{
    // With no report nothing is written, and a cut is not counted.
    if (!report)
        return;
    // The cut is counted before the blanks are put in, so `cut` reflects the text as it was
    // stored.
    if (CutForReport(text, 995))
        ++cut;
    // A NUL would end the C string that Line passes on, and CR is the report's line end. Turning
    // both into blanks keeps one entry on one line.
    for (char& c : text)
        if (c == '\0' || c == '\r')
            c = ' ';
    // The bookmark's title is written through the isolated writer before the prefix and text.
    if (!title.empty())
        ReportIsolatedString(title.c_str(), report, false);
    Line(report, prefix + text + "\r", false);
}

// Writes one line for an action that names a file or (when web links are
// reported) a web address, with a link over it; otherwise looks along its
// Next chain, from a list of its own however long a file makes it.
// Answers whether a line was written.
bool ReportDependencyOfThisAction(const host::CosObj& first, const std::string& prefix, HLXReportStruct* report,
                                  bool webLinks, std::set<int>& seen, const std::string& title, long& cut)
{
    // For example, the prefix "page 3   " gives lines that begin "page 3   - File: ".
    const std::string line = prefix + "- ";
    bool wrote = false;
    // An explicit stack instead of recursion, so a long Next chain does not deepen the call stack.
    std::vector<host::CosObj> waiting{first};
    while (!waiting.empty()) {
        const host::CosObj action = waiting.back();
        waiting.pop_back();
        try {
            if (action.isNull() || host::cosType(action) != host::CosType::Dictionary)
                continue;
            // Only indirect objects can be tracked by object number; a direct action is always
            // looked at.
            if (host::cosIsIndirect(action) && !seen.insert(host::cosObjectNumber(action)).second)
                continue; // a Next chain that comes back
            // The file's name as the all-links report shows it: /UF, or a
            // name stored as PDF text, decoded.
            const host::PDFileSpec file = host::fileSpecFromCosObj(host::cosDictGet(action, "F"));
            // A valid file spec is reported as a file, and that action's Next chain is not
            // followed.
            if (!file.isNull() && host::fileSpecIsValid(file)) {
                ReportThisString(host::fileSpecPathText(file), line + "File: ", report, title, cut);
                PutThisActionOverLastReportedLine(report, action);
                wrote = true;
                continue;
            }
            const host::CosObj uri = host::cosDictGet(action, "URI");
            // A URI counts only when web links are asked for; otherwise the walk goes on to the
            // action's Next entry.
            if (!uri.isNull() && host::cosType(uri) == host::CosType::String && webLinks) {
                ReportThisString(host::cosStringValue(uri), line + "URL:", report, title, cut);
                PutThisActionOverLastReportedLine(report, action);
                wrote = true;
                continue;
            }
            const host::CosObj next = host::cosDictGet(action, "Next");
            // Array entries are pushed in reverse, so popping from the back visits them in array
            // order.
            if (!next.isNull() && host::cosType(next) == host::CosType::Dictionary)
                waiting.push_back(next);
            else if (!next.isNull() && host::cosType(next) == host::CosType::Array)
                for (int i = host::cosArrayLength(next) - 1; i >= 0; --i)
                    waiting.push_back(host::cosArrayGet(next, i));
        } catch (const std::exception&) {
        }
    }
    return wrote;
}

// `webLinks`: web addresses are dependencies too. A bookmark's `title`
// leads its lines in its own direction. `cut` counts the names cut.
bool DescribeAction(const host::CosObj& action, const std::string& prefix, HLXReportStruct* report, bool webLinks,
                    long& cut, const std::string& title = std::string())
{
    // A fresh set for each top-level action, so an object shared by two actions is reported under
    // each.
    std::set<int> seen;
    return ReportDependencyOfThisAction(action, prefix, report, webLinks, seen, title, cut);
}

bool DescribeAdditionalAction(const host::CosObj& aa, const char* key, const std::string& prefix,
                              HLXReportStruct* report, bool webLinks, long& cut)
{
    // A missing /AA entry, or a trigger that is not a dictionary, gives no line.
    if (aa.isNull() || host::cosType(aa) != host::CosType::Dictionary)
        return false;
    const host::CosObj entry = host::cosDictGet(aa, key);
    if (entry.isNull() || host::cosType(entry) != host::CosType::Dictionary)
        return false;
    return DescribeAction(entry, prefix, report, webLinks, cut);
}

// Answers whether the page has a dependency.
bool DependenciesOnPage(const host::PDDoc& doc, int index, HLXReportStruct* report, bool webLinks, long& cut)
{
    bool found = false;
    host::PDPage page = host::acquirePage(doc, index);
    const std::string label = MakePageStrFromPageNum(index);
    // The page's open (/O) and close (/C) trigger actions, labelled as page actions.
    const host::CosObj pageAA = host::cosDictGet(page.dict(), "AA");
    for (const char* key : {"O", "C"})
        if (DescribeAdditionalAction(pageAA, key, label + "(Page Action)", report, webLinks, cut))
            found = true;
    const int count = host::annotCount(page);
    for (int j = 0; j < count; ++j) {
        // Every annotation dictionary is looked at, whatever its subtype.
        const host::CosObj annot = host::annotAt(page, j).cosObj();
        if (annot.isNull() || host::cosType(annot) != host::CosType::Dictionary)
            continue;
        try {
            // /A and /AA each have their own try, so a throw in one still lets the other be looked
            // at.
            if (DescribeAction(host::cosDictGet(annot, "A"), label, report, webLinks, cut))
                found = true;
        } catch (const std::exception&) {
        }
        try {
            const host::CosObj aa = host::cosDictGet(annot, "AA");
            for (const char* key : kTriggerKeys)
                if (DescribeAdditionalAction(aa, key, label, report, webLinks, cut))
                    found = true;
        } catch (const std::exception&) {
        }
    }
    host::releasePage(page);
    return found;
}

} // namespace

void LinkReportRun::ReportDependency(const host::PDDoc& doc, long page, HLXReportStruct* report)
{
    const bool webLinks = mSettings.reportOnWebLinks;
    const int n = host::pageCount(doc);
    // With no report, as in CSV mode, this report writes nothing at all.
    if (!report)
        return;
    // The open action and bookmarks are covered only on a whole-document call or on the first page
    // of a batch.
    if (page == -1 || page == 0) {
        if (mBatch) {
            Line(report, "External dependencies report\r", true);
            Line(report, DocumentPathText(doc) + "\r", true);
        }
        bool noBookmarkDependencies = true;
        mNoLinkDependencies = true;
        try {
            // An array open action is not a dictionary, so it gives no line.
            DescribeAction(host::cosDictGet(host::documentCatalog(doc), "OpenAction"), "Open Action", report, webLinks,
                           mCutValues);
        } catch (const std::exception&) {
        }
        Line(report, "Bookmarks:\r", true);
        try {
            host::forEachBookmark(host::outlineRoot(doc), [&](const host::PDBookmark& item, int depth) {
                {
                    std::string title = host::bookmarkTitle(item);
                    // Titles are cut at 1019 bytes. A cut title is counted only when its bookmark
                    // gave a dependency line.
                    const bool titleCut = CutForReport(title, 1019);
                    const host::CosObj dict = host::bookmarkCosObj(item);
                    // The prefix is a single blank, so the lines begin with the title written in
                    // its own direction.
                    if (DescribeAction(host::cosDictGet(dict, "A"), " ", report, webLinks, mCutValues, title)) {
                        noBookmarkDependencies = false;
                        if (titleCut)
                            ++mCutTitles;
                    }
                }
                return true;
            });
        } catch (const std::exception&) {
        }
        if (noBookmarkDependencies)
            Line(report, "No external dependencies in bookmarks.\r", false);
        // The note says the outline nests deeper than the walk reached; it is printed whatever the
        // outline held.
        if (host::outlineDeeperThanWalks(doc))
            Line(report, host::outlineDeeperThanWalksNote("looked at") + "\r", false);
        Line(report, "Links:\r", true);
    }
    if (n > 0) {
        Progress progress(mBatch ? nullptr : mJob, n);
        const PageSpan pages = PagesAsked(page, n);
        for (int i = pages.first; i <= pages.last; ++i) {
            if (progress.Stop()) {
                mCancelled = true;
                return;
            }
            // Progress runs from zero for the first page walked; the job's length is still the
            // full page count.
            progress.At(i - pages.first);
            if (DependenciesOnPage(doc, i, report, webLinks, mCutValues))
                mNoLinkDependencies = false;
        }
    }
    // The closing line appears after the whole document or the last page, if no page had a
    // dependency.
    if ((page == -1 || n == page + 1) && mNoLinkDependencies)
        Line(report, "No external dependencies in links.\r", false);
}

std::vector<std::string> LinkReportRun::Notes() const
{
    std::vector<std::string> notes;
    // Values first, then titles; an empty note is dropped, so a run with no cuts has no notes.
    for (std::string cut : {CutValuesNote(mCutValues), CutTitlesNote(mCutTitles)})
        if (!cut.empty())
            notes.push_back(std::move(cut));
    return notes;
}
