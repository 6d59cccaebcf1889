// The report line routines and the report workers.
#include <algorithm>
#include <cstdio>
#include <set>

#include "Vezavi/CLinkReports.h"
#include "Vezavi/HLXLib/HLXAcroStuff.h"
#include "Vezavi/HLXLib/HLXLog.h"
#include "host/outlines.h"
#include "host/view_progress.h"

namespace {

// Reads the settings at each call, so a change between runs takes effect.
bool UseCsv() { return CurrentLinkReportSettings().useCsv; }

// Callers append the "\r" that ends each report line.
void Line(HLXReportStruct* report, const std::string& text, bool bold) { ReportString(text.c_str(), report, bold); }

// The worker's own header of one document in a batch run.
void BatchHeader(const host::PDDoc& doc, HLXReportStruct* report, const char* title)
{
    const std::string path = DocumentPathText(doc);
    // With no report, the header is a single CSV line holding the path field.
    if (!report) {
        HLXLogStr(CsvField(path) + "\r\n");
        return;
    }
    Line(report, std::string(title) + "\r", true);
    Line(report, path + "\r", true);
}

// One CSV row of the document's two columns and the rest.
void CsvRow(const host::PDDoc& doc, const std::string& rest)
{
    // Each CSV row starts with the document's path and page count, then the caller's columns.
    ReportFirstTwoColumns(doc);
    HLXLogStr(rest + "\r\n");
}

// CountLinks' counters, indexed by its enum: links, bad links, widgets, bad widgets, and pages
// with bad page actions.
long sLinkCounts[6];
// Bookmark totals kept across the per-page calls of CountLinks, filled once per document.
long sTotalMarks = 0;
long sBadMarks = 0;
// Reset by WalkBookmarkTree and CountBookmarksInDoc and updated by JudgeBookmark.
bool sAllBookmarksGood = true;
long sNumBookmarks = 0;
long sNumBadBookmarks = 0;
bool sLinksFound = false;
// These two span the page calls of one ReportBadActions run; they are reset at page -1 or 0.
bool sAllLinksAreGood = true;
bool sNoAnnots = true;

// ---- Bookmarks ----

std::string BookmarkLine(const host::PDBookmark& bookmark, int level)
{
    // Colons show depth: level 3 puts "::" before the title, and levels 1 and below get none.
    std::string line(level > 1 ? static_cast<size_t>(level - 1) : 0, ':');
    std::string title = host::bookmarkTitle(bookmark);
    // Titles over 495 bytes are cut.
    if (title.size() > 495)
        title.resize(495);
    return line + title;
}

void JudgeBookmark(const host::PDDoc& doc, HLXReportStruct* report, const host::PDBookmark& bookmark, int level,
                   bool countOnly)
{
    // Items without a Cos object are neither counted nor judged.
    if (host::bookmarkCosObj(bookmark).isNull())
        return;
    ++sNumBookmarks;
    // Counting only: every item counts, none is judged, so the bad count stays 0.
    if (countOnly)
        return;
    host::PDAction action;
    try {
        // A failure to read the action leaves it null, which the Dest check below can replace.
        action = host::bookmarkAction(bookmark);
    } catch (const std::exception&) {
    }
    // A bookmark that only holds a destination is judged by it as a go-to.
    const host::CosObj dict = host::bookmarkCosObj(bookmark);
    if (action.isNull() && host::cosDictKnown(dict, "Dest")) {
        // The go-to is made in the checked document and shares the bookmark's Dest value.
        const host::CosObj goTo = host::cosNewDict(host::cosDocOf(doc), false);
        host::cosDictPut(goTo, "S", host::cosNewName(host::cosDocOf(doc), false, host::atomFromString("GoTo")));
        host::cosDictPut(goTo, "D", host::cosDictGet(dict, "Dest"));
        action = host::actionFromCosObj(goTo);
    }
    if (LinkActionIsGood(action, doc, false))
        return;
    ++sNumBadBookmarks;
    sAllBookmarksGood = false;
    // The reason is the one the failed judgment above left behind.
    const std::string reason = ConvertReasonFailedIntoText();
    const std::string line = BookmarkLine(bookmark, level);
    if (UseCsv()) {
        // Columns: path, pages, empty, the bookmark line with its reason, then two empty ones.
        CsvRow(doc, "," + CsvField(line + " -> " + reason) + ",,");
    } else if (report) {
        Line(report, line + " -> " + reason + "\r", false);
    }
}

// Depth first, in document order; each outline item is visited once, so a
// damaged outline that leads back to itself ends.
void WalkOutline(const host::PDDoc& doc, HLXReportStruct* report, bool countOnly)
{
    const host::PDBookmark root = host::outlineRoot(doc);
    host::forEachBookmark(root, [&](const host::PDBookmark& item, int depth) {
        // depth + 1 turns the walker's depth into the level BookmarkLine uses.
        JudgeBookmark(doc, report, item, depth + 1, countOnly);
        return true;
    });
}

void WalkBookmarkTree(const host::PDDoc& doc, HLXReportStruct* report, bool countOnly)
{
    sAllBookmarksGood = true;
    sNumBookmarks = 0;
    sNumBadBookmarks = 0;
    const host::PDBookmark root = host::outlineRoot(doc);
    // A root with no children counts as having no bookmarks.
    if (root.isNull() || !host::bookmarkHasChildren(root)) {
        if (!UseCsv())
            Line(report, "No bookmarks found.\r", false);
        return;
    }
    // In CSV mode JudgeBookmark gets no report and writes CSV rows itself.
    WalkOutline(doc, UseCsv() ? nullptr : report, countOnly);
    if (sAllBookmarksGood && !UseCsv())
        Line(report, "All bookmarks are good.\r", false);
}

// ---- All links ----

void ReportAllLinksOnThisPage(HLXReportStruct* report, const host::PDDoc& doc, int index, bool csv)
{
    host::PDPage page = host::acquirePage(doc, index);
    const std::string label = MakePageStrFromPageNum(index);
    const int count = host::annotCount(page);
    for (int j = 0; j < count; ++j) {
        // Cleared for each annotation so that one link's reason does not carry over to the next.
        ClearReasonFailed();
        const host::PDAnnot annot = host::annotAt(page, j);
        // Only valid Link annotations are reported; widgets and other subtypes are skipped.
        if (!host::annotIsValid(annot) || host::atomToString(host::annotSubtype(annot)) != std::string("Link"))
            continue;
        sLinksFound = true;
        // Reset for each link; a link that ends with it set gets no line.
        doNotReportMe = false;
        bool good = true;
        host::PDAction action;
        try {
            action = host::linkAction(annot);
            good = LinkActionIsGood(action, doc, false) != 0;
        } catch (const std::exception&) {
            ClearReasonFailed();
            // An exception while reading or judging the action records reason 23 and counts the
            // link as bad.
            sReasonFailed = 23;
            good = false;
        }
        // A link that holds only a destination is a go-to within the document.
        if (!good && action.isNull() && host::cosDictKnown(annot.cosObj(), "Dest")) {
            const host::CosObj goTo = host::cosNewDict(host::cosDocOf(doc), false);
            host::cosDictPut(goTo, "S", host::cosNewName(host::cosDocOf(doc), false, host::atomFromString("GoTo")));
            host::cosDictPut(goTo, "D", host::cosDictGet(annot.cosObj(), "Dest"));
            action = host::actionFromCosObj(goTo);
            good = LinkActionIsGood(action, doc, false) != 0;
        }
        // The target text is sActionTargetName as left by the last judgment; a bad link adds the
        // reason.
        const std::string target = good ? sActionTargetName : sActionTargetName + " - " + ConvertReasonFailedIntoText();
        if (doNotReportMe)
            continue;
        if (csv) {
            // In CSV the status cell comes first, then path, pages, three empty columns and the
            // page label with the target.
            HLXLogStr(good ? "OK," : "X,");
            CsvRow(doc, ",,," + CsvField(label + "- " + target));
        } else {
            Line(report, label + target + "\r", false);
            if (!good)
                ReportPreString("X", report, false);
        }
    }
    host::releasePage(page);
}

// The pages a worker walks: every page for a page below 0, else that one.
struct PageSpan {
    int first;
    int last;
};

PageSpan PagesAsked(long page, int pageCount)
{
    // Any page below 0 means every page: with 10 pages, -1 gives 0 to 9, and 2 gives 2 to 2.
    return page < 0 ? PageSpan{0, pageCount - 1} : PageSpan{static_cast<int>(page), static_cast<int>(page)};
}

struct Progress {
    host::ASProgressMonitor monitor = nullptr;
    void* clientData = nullptr;
    bool used = false;
    Progress(int duration)
    {
        // Batch runs get no progress monitor.
        if (isBatchProcess)
            return;
        monitor = host::documentProgressMonitor(&clientData);
        // The monitor is driven only if HLXProgMonIsGood accepts it.
        used = HLXProgMonIsGood(monitor);
        if (used) {
            monitor->beginOperation(clientData);
            monitor->setDuration(duration, clientData);
            monitor->setCurrValue(0, clientData);
        }
    }
    void At(int value)
    {
        if (used)
            monitor->setCurrValue(value, clientData);
    }
    // Ending the operation here closes it on every return path of the worker.
    ~Progress()
    {
        if (used)
            monitor->endOperation(clientData);
    }
};

} // namespace

// ---- Line routines ----

void BeginHLXReport(HLXReportStruct* report, const char* title, const char* heading1, const char* heading2,
                    const char* pathText, const char* footerText)
{
    const bool landscape = CurrentLinkReportSettings().landscape;
    // Landscape swaps the 612 and 792 point extents of the report page rectangle.
    host::ASFixedRect rect{0, host::fixedFromInt(landscape ? 612 : 792), host::fixedFromInt(landscape ? 792 : 612), 0};
    CreateReportDoc(title, heading1, heading2, pathText, footerText, true, true, rect, 8, report);
}

std::string MakePageStrFromPageNum(long pageIndex)
{
    // Pages are shown from 1 and padded to four characters: index 6 gives "page 7   ".
    std::string number = std::to_string(pageIndex + 1);
    if (number.size() < 4)
        number.append(4 - number.size(), ' ');
    return "page " + number;
}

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
    // The trailing comma lets the caller's columns follow.
    HLXLogStr(CsvField(DocumentPathText(doc)) + "," + std::to_string(host::pageCount(doc)) + ",");
}

void PutThisActionOverLastReportedLine(HLXReportStruct* report, const host::CosObj& action)
{
    host::ASFixedRect box{};
    // The box of the last line written becomes the link's rectangle.
    GetBoxOverLastReportedLine(report, &box);
    host::PDPage page = AcquireCurrentReportPage(report);
    if (page.isNull())
        return;
    const host::PDAnnot annot = host::createAnnot(page, host::atomFromString("Link"), box);
    // The action belongs to the reported document, so it is copied into the report's Cos document,
    // keeping whether it was indirect.
    const host::CosObj copy =
        ReplicateCosObjIntoDoc(host::cosDocOf(report->pdDoc), host::cosIsIndirect(action), action);
    // The action is stored only when the annotation is a dictionary.
    if (host::cosType(annot.cosObj()) == host::CosType::Dictionary)
        host::cosDictPut(annot.cosObj(), "A", copy);
    host::setLinkBorder(annot, host::PDLinkBorder{});
    // Appended after the page's existing annotations.
    host::addAnnot(page, host::annotCount(page), annot);
    host::releasePage(page);
}

// ---- Workers ----

void ReportAllLinks(const host::PDDoc& doc, long page, HLXReportStruct* report)
{
    const int n = host::pageCount(doc);
    // A document with no pages writes nothing, not even the batch header.
    if (n == 0)
        return;
    const bool csv = UseCsv();
    Progress progress(n);
    // In batch runs the header goes out only with page 0, the first call for each document.
    if (isBatchProcess && page == 0)
        BatchHeader(doc, csv ? nullptr : report, "All Links Report");
    sLinksFound = false;
    // The heading is written only for a whole-document run.
    if (page == -1 && !csv)
        Line(report, "Links:\r", true);
    const PageSpan pages = PagesAsked(page, n);
    for (int i = pages.first; i <= pages.last; ++i) {
        progress.At(i);
        ReportAllLinksOnThisPage(report, doc, i, csv);
    }
    // The "No links found." line is written only for a single-document run that is not in CSV.
    if (!isBatchProcess && !csv && !sLinksFound)
        Line(report, "No links found.\r", false);
}

void CountBookmarksInDoc(const host::PDDoc& doc, long* total, long* bad, bool countOnly)
{
    sAllBookmarksGood = true;
    sNumBookmarks = 0;
    sNumBadBookmarks = 0;
    *total = 0;
    *bad = 0;
    const host::PDBookmark root = host::outlineRoot(doc);
    // With no outline, both totals stay 0.
    if (root.isNull() || !host::bookmarkHasChildren(root))
        return;
    WalkOutline(doc, nullptr, countOnly);
    *total = sNumBookmarks;
    *bad = sNumBadBookmarks;
}

void ReportBookmarks(const host::PDDoc& doc, HLXReportStruct* report)
{
    const bool csv = UseCsv();
    if (isBatchProcess)
        BatchHeader(doc, csv ? nullptr : report, "Bad Bookmarks Beport");
    WalkBookmarkTree(doc, csv ? nullptr : report, false);
}

void CountLinks(const host::PDDoc& doc, long page, HLXReportStruct* report)
{
    const int n = host::pageCount(doc);
    if (n == 0)
        return;
    // With checking off, links are only counted, and bookmarks are counted without being judged.
    const bool checking = CurrentLinkReportSettings().checkBadLinks;
    enum { Links, BadLinks, Widgets, BadWidgets, BadPages };
    // Page below 1 covers a whole run (-1) and the first call of a batch run, so the counters
    // reset once per document.
    if (page < 1) {
        for (long& count : sLinkCounts)
            count = 0;
        if (isBatchProcess) {
            Line(report, "Count Links Report\r", true);
            Line(report, DocumentPathText(doc) + "\r", true);
        }
        CountBookmarksInDoc(doc, &sTotalMarks, &sBadMarks, !checking);
    }
    Progress progress(n);
    const PageSpan pages = PagesAsked(page, n);
    for (int i = pages.first; i <= pages.last; ++i) {
        progress.At(i);
        host::PDPage pdPage = host::acquirePage(doc, i);
        // A page whose page actions fail counts once, whatever its annotations hold.
        if (checking && !CheckAdditionalActionsForPDPage(pdPage, doc))
            ++sLinkCounts[BadPages];
        const int count = host::annotCount(pdPage);
        for (int j = 0; j < count; ++j) {
            const host::PDAnnot annot = host::annotAt(pdPage, j);
            if (!host::annotIsValid(annot))
                continue;
            const std::string subtype = host::atomToString(host::annotSubtype(annot));
            const bool widget = subtype == "Widget";
            if (!widget && subtype != "Link")
                continue;
            // Only Widget and Link annotations count; other subtypes are skipped.
            ++sLinkCounts[widget ? Widgets : Links];
            if (checking && !LinkAnnotIsGood(annot, doc))
                ++sLinkCounts[widget ? BadWidgets : BadLinks];
        }
        host::releasePage(pdPage);
    }
    // In a batch run the summary waits for the last page: with 10 pages, only the call for page 9
    // goes on.
    if (isBatchProcess && n != page + 1)
        return;
    auto summary = [&](const char* label, const char* separator, long total, long bad) {
        char line[200];
        // The label, padding and a five-column count: Links with 12 total and 3 bad gives "Links:
        // 12 total /     3 bad".
        std::snprintf(line, sizeof line, "%s%s%5ld total", label, separator, total);
        std::string text = line;
        if (checking) {
            std::snprintf(line, sizeof line, " / %5ld bad", bad);
            text += line;
        }
        Line(report, text + "\r", false);
    };
    // The separators differ so that the counts line up under each other.
    summary("Links", ":     ", sLinkCounts[Links], sLinkCounts[BadLinks]);
    summary("widgets", ":   ", sLinkCounts[Widgets], sLinkCounts[BadWidgets]);
    summary("Bookmarks", ": ", sTotalMarks, sBadMarks);
    if (checking) {
        char line[200];
        std::snprintf(line, sizeof line, "Number of pages with bad page actions: %5ld\r", sLinkCounts[BadPages]);
        Line(report, line, false);
    }
}

void ReportBadActions(const host::PDDoc& doc, long page, HLXReportStruct* report)
{
    const bool csv = UseCsv();
    HLXReportStruct* out = csv ? nullptr : report;
    if (isBatchProcess && page == 0)
        BatchHeader(doc, out, "Bad Actions Report");
    const int n = host::pageCount(doc);
    // The document-level part (open action, bookmarks, headings) runs once, for a whole run or the
    // first page of a batch.
    if (page == -1 || page == 0) {
        sAllLinksAreGood = true;
        sNoAnnots = true;
        if (out) {
            Line(out, "Number of pages: " + std::to_string(n) + "\r", false);
            Line(out, "Document action:\r", true);
        }
        // The document's open action; a missing one is fine.
        const host::CosObj open = host::cosDictGet(host::documentCatalog(doc), "OpenAction");
        // A missing or null open action is reported as none, not as a fault.
        if (open.isNull() || host::cosType(open) == host::CosType::Null) {
            if (out)
                Line(out, "none.\r", false);
        } else if (host::cosType(open) == host::CosType::Array) {
            if (out)
                Line(out, "good.\r", false);
        } else if (LinkActionIsGood(host::actionFromCosObj(open), doc, true)) {
            if (out)
                Line(out, "good.\r", false);
        } else if (out) {
            Line(out, ConvertReasonFailedIntoText() + "\r", true);
        } else {
            // In CSV the reason goes in the first column after path and pages.
            CsvRow(doc, CsvField(ConvertReasonFailedIntoText()) + ",,,");
        }
        if (out)
            Line(out, "Bookmarks:\r", true);
        WalkBookmarkTree(doc, out, false);
        if (out)
            Line(out, "Links:\r", true);
    }
    // With no pages, the document-level part is the whole report.
    if (n == 0)
        return;
    Progress progress(n);
    const PageSpan pages = PagesAsked(page, n);
    for (int i = pages.first; i <= pages.last; ++i) {
        progress.At(i);
        host::PDPage pdPage = host::acquirePage(doc, i);
        const std::string label = MakePageStrFromPageNum(i);
        // The page's own actions are judged before its annotations.
        if (!CheckAdditionalActionsForPDPage(pdPage, doc)) {
            sAllLinksAreGood = false;
            const std::string line = label + "(Page Action) " + ConvertReasonFailedIntoText();
            if (out)
                Line(out, line + "\r", false);
            else
                CsvRow(doc, ",," + CsvField(line) + ",");
        }
        const int count = host::annotCount(pdPage);
        for (int j = 0; j < count; ++j) {
            // Any annotation, valid or not, rules out the "No links found." ending.
            sNoAnnots = false;
            const host::PDAnnot annot = host::annotAt(pdPage, j);
            if (!host::annotIsValid(annot))
                continue;
            doNotReportMe = false;
            // A bad annotation that sets doNotReportMe writes no line.
            if (LinkAnnotIsGood(annot, doc) || doNotReportMe)
                continue;
            sAllLinksAreGood = false;
            const std::string reason = ConvertReasonFailedIntoText();
            if (!out) {
                // The cell holds the reason alone: readers of the column
                // parse it.
                CsvRow(doc, ",,," + CsvField(reason));
                continue;
            }
            Line(out, label + reason + "\r", false);
            // The line leads back to the bad link in the reported file:
            // its page, fit to the width, with the link's top edge at the
            // top of the window.
            const host::ASFixedRect badRect = host::annotRect(annot);
            const host::CosDoc reportCos = host::cosDocOf(out->pdDoc);
            const host::CosObj goTo = host::cosNewDict(reportCos, false);
            host::cosDictPut(goTo, "S", host::cosNewName(reportCos, false, host::atomFromString("GoToR")));
            host::cosDictPut(goTo, "F", host::cosNewString(reportCos, false, DocumentPathText(doc)));
            const host::CosObj dest = host::cosNewArray(reportCos, false, 3);
            // The destination's page is the zero-based index i.
            host::cosArrayInsert(dest, 0, host::cosNewInteger(reportCos, false, i));
            host::cosArrayInsert(dest, 1, host::cosNewName(reportCos, false, host::atomFromString("FitH")));
            host::cosArrayInsert(dest, 2,
                                 host::cosNewFixed(reportCos, false, std::max(badRect.top, badRect.bottom)));
            host::cosDictPut(goTo, "D", dest);
            PutThisActionOverLastReportedLine(out, goTo);
        }
        host::releasePage(pdPage);
    }
    // Closing lines come after the last page: a whole run, or the batch call for page n - 1.
    if (out && (page == -1 || page == n - 1)) {
        if (sNoAnnots)
            Line(out, "No links found.\r", false);
        else if (sAllLinksAreGood)
            Line(out, "No problems found.\r", false);
    }
}

namespace {

// Spanning the page calls of one ReportDependency run, reset at page -1 or 0.
bool sNoBookmarkDependencies = true;
bool sNoLinkDependencies = true;
// The trigger keys looked up in each annotation's additional actions.
constexpr const char* kTriggerKeys[] = {"E", "X", "D", "U", "Fo", "Bl", "PO", "PC", "PV", "PI",
                                        "O", "C", "K", "F", "V"};

// The prefix, the string's text (at most 995 bytes, NUL shown as a blank)
// and the line end.
void ReportThisString(const host::CosObj& text, const std::string& prefix, HLXReportStruct* report)
{
    if (text.isNull() || host::cosType(text) != host::CosType::String || !report)
        return;
    std::string bytes = host::cosStringValue(text);
    // Cut to 995 bytes.
    if (bytes.size() >= 995)
        bytes.resize(995);
    for (char& c : bytes)
        if (c == '\0' || c == '\r')
            c = ' ';
    Line(report, prefix + bytes + "\r", false);
}

// Writes one line for an action that names a file or (when web links are
// reported) a web address, with a link over it; otherwise looks along its
// Next chain. Answers whether a line was written.
bool ReportDependencyOfThisAction(const host::CosObj& action, const std::string& prefix, HLXReportStruct* report,
                                  std::set<int>& seen)
{
    if (action.isNull() || host::cosType(action) != host::CosType::Dictionary)
        return false;
    // Only indirect actions are tracked, by object number, so a loop is caught only when it passes
    // through an indirect object.
    if (host::cosIsIndirect(action) && !seen.insert(host::cosObjectNumber(action)).second)
        return false; // a Next chain that comes back
    const std::string line = prefix + "- ";
    try {
        host::CosObj file = host::cosDictGet(action, "F");
        // For a file specification dictionary, its own F entry is the string reported.
        if (!file.isNull() && host::cosType(file) == host::CosType::Dictionary && host::cosDictKnown(file, "F"))
            file = host::cosDictGet(file, "F");
        if (!file.isNull() && host::cosType(file) == host::CosType::String) {
            // A file wins over a web address, and once a line is written the Next chain is not
            // followed.
            ReportThisString(file, line + "File: ", report);
            PutThisActionOverLastReportedLine(report, action);
            return true;
        }
        const host::CosObj uri = host::cosDictGet(action, "URI");
        // Web addresses are reported only when reportOnWebLinks is set.
        if (!uri.isNull() && host::cosType(uri) == host::CosType::String &&
            CurrentLinkReportSettings().reportOnWebLinks) {
            ReportThisString(uri, line + "URL:", report);
            PutThisActionOverLastReportedLine(report, action);
            return true;
        }
        const host::CosObj next = host::cosDictGet(action, "Next");
        bool wrote = false;
        if (!next.isNull() && host::cosType(next) == host::CosType::Dictionary)
            wrote = ReportDependencyOfThisAction(next, prefix, report, seen);
        else if (!next.isNull() && host::cosType(next) == host::CosType::Array)
            for (int i = 0; i < host::cosArrayLength(next); ++i)
                wrote = ReportDependencyOfThisAction(host::cosArrayGet(next, i), prefix, report, seen) || wrote;
        return wrote;
    } catch (const std::exception&) {
        return false;
    }
}

bool DescribeAction(const host::CosObj& action, const std::string& prefix, HLXReportStruct* report)
{
    // Each top-level action starts with an empty set, so the same action reached from two places
    // is reported both times.
    std::set<int> seen;
    return ReportDependencyOfThisAction(action, prefix, report, seen);
}

bool DescribeAdditionalAction(const host::CosObj& aa, const char* key, const std::string& prefix,
                              HLXReportStruct* report)
{
    if (aa.isNull() || host::cosType(aa) != host::CosType::Dictionary)
        return false;
    const host::CosObj entry = host::cosDictGet(aa, key);
    if (entry.isNull() || host::cosType(entry) != host::CosType::Dictionary)
        return false;
    return DescribeAction(entry, prefix, report);
}

void DependenciesOnPage(const host::PDDoc& doc, int index, HLXReportStruct* report)
{
    host::PDPage page = host::acquirePage(doc, index);
    const std::string label = MakePageStrFromPageNum(index);
    const host::CosObj pageAA = host::cosDictGet(page.dict(), "AA");
    // The page's open and close actions.
    for (const char* key : {"O", "C"})
        if (DescribeAdditionalAction(pageAA, key, label + "(Page Action)", report))
            sNoLinkDependencies = false;
    const int count = host::annotCount(page);
    for (int j = 0; j < count; ++j) {
        const host::CosObj annot = host::annotAt(page, j).cosObj();
        if (annot.isNull() || host::cosType(annot) != host::CosType::Dictionary)
            continue;
        try {
            // Failures in A and in AA are caught apart, so a broken A still lets AA be checked.
            if (DescribeAction(host::cosDictGet(annot, "A"), label, report))
                sNoLinkDependencies = false;
        } catch (const std::exception&) {
        }
        try {
            const host::CosObj aa = host::cosDictGet(annot, "AA");
            for (const char* key : kTriggerKeys)
                if (DescribeAdditionalAction(aa, key, label, report))
                    sNoLinkDependencies = false;
        } catch (const std::exception&) {
        }
    }
    host::releasePage(page);
}

} // namespace

void ReportDependency(const host::PDDoc& doc, long page, HLXReportStruct* report)
{
    const int n = host::pageCount(doc);
    // A null report, which is how a CSV run would call it, writes nothing; its menu always passes
    // a report.
    if (!report)
        return;
    // The document-level part runs once, for a whole run or the first page of a batch.
    if (page == -1 || page == 0) {
        if (isBatchProcess) {
            Line(report, "External dependencies report\r", true);
            Line(report, DocumentPathText(doc) + "\r", true);
        }
        sNoBookmarkDependencies = true;
        sNoLinkDependencies = true;
        try {
            DescribeAction(host::cosDictGet(host::documentCatalog(doc), "OpenAction"), "Open Action", report);
        } catch (const std::exception&) {
        }
        Line(report, "Bookmarks:\r", true);
        try {
            host::forEachBookmark(host::outlineRoot(doc), [&](const host::PDBookmark& item, int depth) {
                {
                    std::string title = host::bookmarkTitle(item);
                    // Titles over 1019 bytes are cut.
                    if (title.size() > 1019)
                        title.resize(1019);
                    const host::CosObj dict = host::bookmarkCosObj(item);
                    if (DescribeAction(host::cosDictGet(dict, "A"), title + " ", report))
                        sNoBookmarkDependencies = false;
                }
                return true;
            });
        } catch (const std::exception&) {
        }
        // Reported once, after the whole outline has been walked.
        if (sNoBookmarkDependencies)
            Line(report, "No external dependencies in bookmarks.\r", false);
        Line(report, "Links:\r", true);
    }
    if (n > 0) {
        Progress progress(n);
        const PageSpan pages = PagesAsked(page, n);
        for (int i = pages.first; i <= pages.last; ++i) {
            // The monitor counts from 0 at the first page walked.
            progress.At(i - pages.first);
            DependenciesOnPage(doc, i, report);
        }
    }
    // Closing line after the last page: a whole run, or the call for page n - 1.
    if ((page == -1 || n == page + 1) && sNoLinkDependencies)
        Line(report, "No external dependencies in links.\r", false);
}
