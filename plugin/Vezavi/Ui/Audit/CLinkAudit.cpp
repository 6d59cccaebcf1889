/*
 * Fills the audit table. AuditAllLinks walks the pages, AuditAllLinksOnThisPage tests each Link
 * annotation with CheckLinkAction, and AuditBookmarks visits the outline in pre-order, testing
 * each bookmark's action the same way. A failing object gets a three-column row through AppendRow,
 * and its Cos object is appended to the caller's list, so row and list index stay equal. A
 * ReferencedFilesScope is held across each walk, and the progress monitor runs only when the
 * options ask for it. An action that is missing or cannot be read is reported with
 * kReasonActionIsNull.
 */
#include "Vezavi/Ui/Audit/CLinkAudit.h"

#include <QTableWidget>

#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Vezavi/Engine/Reports/CLinkReports.h"
#include "host/annotations.h"
#include "host/outlines.h"
#include "host/view_cursors.h"
#include "host/view_progress.h"

namespace {

// Reason code put into a LinkCheck when the action is missing or cannot be read.
constexpr unsigned long kReasonActionIsNull = 23;
constexpr short kWatchCursor = 4;
constexpr int kBusyCursor = 1112;

void AppendRow(QTableWidget* table, const QString& first, const QString& second, const QString& status)
{
    // New rows go at the end, so the row index equals the number of objects already appended.
    const int row = table->rowCount();
    table->insertRow(row);
    const QString texts[] = {first, second, status};
    for (int column = 0; column < 3; ++column) {
        // A text elided in its column shows whole as the cell's tip.
        auto* item = new QTableWidgetItem(texts[column]);
        item->setToolTip(texts[column]);
        table->setItem(row, column, item);
    }
}

// A missing action, or one that cannot be read.
LinkCheck ActionIsNull()
{
    LinkCheck check;
    check.good = false;
    check.reason = kReasonActionIsNull;
    return check;
}

void AuditBookmark(const host::PDDoc& doc, QTableWidget* table, const host::PDBookmark& bookmark,
                   AuditObjects* objects, const LinkReportSettings& settings)
{
    const host::CosObj obj = host::bookmarkCosObj(bookmark);
    if (obj.isNull())
        return;
    host::PDAction action;
    LinkCheck check = ActionIsNull();
    try {
        action = host::bookmarkAction(bookmark);
        // A bookmark without an action keeps the null-action failure and gets a row.
        if (!action.isNull())
            check = CheckLinkAction(action, doc, settings, false);
    } catch (const host::HostError&) {
        check = ActionIsNull();
    }
    if (check.good)
        return;
    // Bookmark rows put the reason before the description, while link rows put the description
    // first.
    const std::string text = check.ReasonText() + AuditActionDescription(action);
    AppendRow(table, QString::fromStdString(host::bookmarkTitle(bookmark)), QString::fromStdString(text),
              "Not Edited");
    // Appended right after its row, so the two indexes stay in step.
    objects->append(obj);
}

} // namespace

std::string AuditActionDescription(const host::PDAction& action)
{
    if (action.isNull())
        return "Invalid Action";
    CPDFAction wrapper(action);
    // An action the wrapper cannot load is described as an invalid action.
    if (!wrapper.LoadFromAction())
        return "Invalid Action";
    const host::ASAtom subtype = host::actionSubtype(action);
    // Pages show one-based: page 0 reads '[page: 1]'.
    const std::string where = wrapper.GetIsNamedDest()
                                  ? "[dest: " + std::string(static_cast<const char*>(wrapper.GetNamedDest())) + "]"
                                  : "[page: " + std::to_string(wrapper.GetPageNum() + 1) + "]";
    const std::string destination = static_cast<const char*>(wrapper.GetDestination());
    if (subtype == host::atomFromString("GoTo"))
        return where;
    if (subtype == host::atomFromString("GoToR"))
        return destination + " " + where;
    if (subtype == host::atomFromString("URI"))
        return "[url: " + destination + "]";
    // Launch and every other subtype show only the wrapper's destination text.
    return destination;
}

unsigned short AuditAllLinksOnThisPage(QTableWidget* table, const host::PDDoc& doc, long page,
                                       AuditObjects* objects, const LinkReportSettings& settings)
{
    const host::PDPage pdPage = host::acquirePage(doc, static_cast<int>(page));
    for (int i = 0; i < host::annotCount(pdPage); ++i) {
        const host::PDAnnot annot = host::annotAt(pdPage, i);
        if (!host::annotIsValid(annot) || host::annotSubtype(annot) != host::atomFromString("Link"))
            continue;
        host::PDAction action;
        LinkCheck check;
        try {
            action = host::linkAction(annot);
            check = CheckLinkAction(action, doc, settings, false);
        } catch (const host::HostError&) {
            check = ActionIsNull();
        }
        // leaveOut lets the check drop a link from the report without passing it.
        if (check.good || check.leaveOut)
            continue;
        const std::string text = AuditActionDescription(action) + " - " + check.ReasonText();
        AppendRow(table, QString::number(page + 1), QString::fromStdString(text), "Not edited");
        objects->append(annot.cosObj());
    }
    // Returns 1 once the page is done; AuditAllLinks stops its walk on 0.
    return 1;
}

void AuditAllLinks(const host::PDDoc& doc, long page, QTableWidget* table, AuditObjects* objects,
                   const LinkAuditOptions& options)
{
    const int count = host::pageCount(doc);
    // A document with no pages adds no rows and shows no progress.
    if (count == 0)
        return;
    // Held for the whole walk, so documents the links name can stay open from one link to the
    // next.
    const ReferencedFilesScope keepReferencedFiles;
    // Page -1 gives pages 0 to count-1, and page 5 gives only page 5; a page past the end gives
    // none, because of the i < count test.
    const long first = page >= 0 ? page : 0;
    const long last = page >= 0 ? page : count - 1;
    // The user sees the walk go through the pages and can stop it.
    const bool showProgress = options.showProgress;
    // The monitor's range is the page count, even when one page is audited.
    if (showProgress)
        UProgressMonitor::StartProcess(kWatchCursor, count);
    for (long i = first; i <= last && i < count; ++i) {
        if (showProgress)
            UProgressMonitor::UpdateProgress(i);
        if (!AuditAllLinksOnThisPage(table, doc, i, objects, options.settings))
            break;
        // Cancel is asked only after a page is done, and only while progress is shown.
        if (showProgress && UCheckForAbort::CheckForAbort())
            break;
    }
    if (showProgress)
        UProgressMonitor::EndProcess();
}

void AuditBookmarks(const host::PDDoc& doc, QTableWidget* table, AuditObjects* objects,
                    const LinkAuditOptions& options)
{
    const bool showProgress = options.showProgress;
    try {
        const host::PDBookmark root = host::outlineRoot(doc);
        // A missing or empty outline adds no rows.
        if (!host::bookmarkIsValid(root) || !host::bookmarkHasChildren(root))
            return;
        const ReferencedFilesScope keepReferencedFiles;
        // A busy cursor and the top-level bookmark reached; the walk
        // cannot be cancelled.
        if (showProgress)
            UProgressMonitor::StartProcess(host::standardCursor(kBusyCursor),
                                           static_cast<long>(host::bookmarkChildren(root).size()));
        long topLevel = 0;
        try {
            // Pre-order, each bookmark before its children; guarded
            // against cycles in a damaged outline.
            host::forEachBookmark(root, [&](const host::PDBookmark& item, int depth) {
                // Depth 0 marks a top-level bookmark.
                if (depth == 0 && showProgress)
                    UProgressMonitor::UpdateProgress(++topLevel);
                AuditBookmark(doc, table, item, objects, options.settings);
                // Returning true keeps the walk going through every bookmark.
                return true;
            });
        } catch (const host::HostError&) {
        }
        if (showProgress)
            UProgressMonitor::EndProcess();
    } catch (const host::HostError&) {
    }
}
