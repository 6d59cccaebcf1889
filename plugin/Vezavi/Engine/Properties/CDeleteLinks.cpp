/*
 * Deletes link annotations (all of them, or only those whose action fails
 * UPDFActionUtils::ActionIsGood) on one page, over each interval of a page range, or over every
 * page of a document. The range and document walks hold a StKeepReferencedFiles for the whole run,
 * drive the progress monitor and check for a cancel before each page, then hand each page to
 * DeleteLinksOnPage. A cancel keeps the deletions already made.
 */
#include "Vezavi/Engine/Properties/CDeleteLinks.h"

#include <algorithm>
#include <string>

#include "Services/CPageRange.h"
#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Engine/DeadLinkTest/UPDFActionUtils.h"
#include "host/annotations.h"
#include "host/view_alerts.h"
#include "host/view_cursors.h"

namespace {

constexpr short kWatchCursor = 4;

bool IsLink(const CPDFAnnot& annot)
{
    return annot.IsValidAnnot() && annot.GetSubType() == host::atomFromString("Link");
}

} // namespace

int CDeleteLinks::AskForLinksToDelete()
{
    host::AlertRequest request;
    request.message = "What type of links do you want to delete?";
    request.icon = host::AlertIconNone;
    request.buttons = {"All", "Cancel", "Dead"};
    // Maps the button's place to the answer the header gives: place 2 ("Cancel") answers 3 and
    // place 3 ("Dead") answers 2. Any other place is returned as it is.
    switch (const int place = host::alert(request)) {
    case 1:
        return 1;
    case 2:
        return 3;
    case 3:
        return 2;
    default:
        return place;
    }
}

bool CDeleteLinks::DeleteLinksOnPage(const host::PDDoc& doc, long pageIndex, uint16_t deadOnly)
{
    const host::PDPage page = host::acquirePage(doc, static_cast<int>(pageIndex));
    // From the last down, so that a removal moves none still to be visited.
    for (int index = host::annotCount(page) - 1; index >= 0; --index) {
        try {
            const CPDFAnnot annot(host::annotAt(page, index));
            if (!IsLink(annot))
                continue;
            // The dead test runs only when deadOnly is set, and a link whose action passes it is
            // kept.
            if (deadOnly && UPDFActionUtils::ActionIsGood(annot.GetAction(), doc))
                continue;
            host::removeAnnot(page, index);
        } catch (const std::exception&) {
        }
    }
    // Always true, even when some link raised and stayed.
    return true;
}

void CDeleteLinks::DeleteLinksOnRange(const host::PDDoc& doc, const CPageRange& range, uint16_t deadOnly)
{
    const UPDFActionUtils::StKeepReferencedFiles keep;
    const int pageCount = host::pageCount(doc);
    for (int i = 0; i < range.GetTotalIntervals(); ++i) {
        const CInterval* interval = range.GetInterval(i);
        if (!interval)
            continue;
        const auto [from, to] = ULUtils::IntervalPages(*interval, pageCount);
        UProgressMonitor::StartProcess(kWatchCursor, to - from + 1);
        // `from` and `to` are one-based and the page loop is zero-based: an interval of pages 3 to
        // 5 walks indices 2 to 4, with progress values 0 to 2.
        for (int page = from - 1; page <= to - 1; ++page) {
            if (UCheckForAbort::CheckForAbort())
                break;
            UProgressMonitor::SetText("Deleting links on range");
            UProgressMonitor::UpdateProgress(page - (from - 1));
            // Only pages the range itself holds are processed; the interval bounds alone do not
            // decide.
            if (range.IsInPageRange(page))
                DeleteLinksOnPage(doc, page, deadOnly);
        }
        UProgressMonitor::EndProcess();
    }
}

bool CDeleteLinks::DeleteLinksInDoc(const host::PDDoc& doc, uint16_t deadOnly)
{
    if (doc.isNull())
        return true;
    const UPDFActionUtils::StKeepReferencedFiles keep;
    const int count = host::pageCount(doc);
    bool answer = true;
    UProgressMonitor::StartProcess(kWatchCursor, count);
    for (int page = 0; page < count; ++page) {
        if (UCheckForAbort::CheckForAbort())
            break;
        const std::string text =
            std::string(deadOnly ? "Deleting dead links from page " : "Deleting links from page ") + std::to_string(page + 1);
        UProgressMonitor::SetText(text.c_str());
        UProgressMonitor::UpdateProgress(page);
        if (!DeleteLinksOnPage(doc, page, deadOnly))
            answer = false;
    }
    UProgressMonitor::EndProcess();
    return answer;
}

const run::KeyTable& DeleteLinksKeys()
{
    using run::Key;
    // The boolean defaults to false, which deletes all links; the page range has no default.
    static const run::KeyTable table{Key::Boolean(kPILDeleteLinkType, false), Key::String(kPILPagesRange)};
    return table;
}
