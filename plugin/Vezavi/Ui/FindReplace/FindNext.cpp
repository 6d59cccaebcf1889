/*
 * Finds and changes link targets in the front document's viewer, using CFindReplace for every type
 * test, match test and change. FindNextAnnot walks the pages in either direction and skips
 * annotations up to a start annotation; FindNextAnnotCommand starts it from the current page's
 * link selection, and the hit is shown and made the new selection. FindPageAnnotsCommand collects
 * the page's dead links under a progress monitor, and DisplayAnnots flashes them. smLastFoundBmk
 * is the state shared between the bookmark search, which sets it, and ChangeSelection, which
 * changes it, so a Find Next must come before a Replace for a bookmark to change. DisplayBookmark
 * hands the blinking to an idle procedure that owns its record.
 */
#include "Vezavi/Ui/FindReplace/FindNext.h"

#include <memory>
#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "Vezavi/Engine/DeadLinkTest/UPDFActionUtils.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "host/annotations.h"
#include "host/view_bookmark_pane.h"
#include "host/view_idle.h"
#include "host/view_page_view.h"
#include "host/view_selection.h"
#include "host/view_tools.h"

// Can outlive its document or its bookmark, so every reader first checks that it belongs to the
// target document and is still valid.
host::PDBookmark CFindNext::smLastFoundBmk;

namespace {
// The watch cursor's system resource.
constexpr short kWatchCursor = 4;
} // namespace

namespace {

// The last found bookmark, then the selected links that match.
void ChangeSelection(host::AVDoc* viewer, const host::ASCab& settings, int& changed, int& failed)
{
    const host::PDDoc doc = viewer->pdDoc();
    // Held for the whole function, so the files the actions name stay open across the bookmark
    // test and every selected link.
    const UPDFActionUtils::StKeepReferencedFiles keepReferencedFiles;
    // The bookmark found last, when it is of this document and still what
    // the settings look for (not one left from another document or search).
    const host::PDBookmark& found = CFindNext::smLastFoundBmk;
    if (!found.isNull() && found.doc() == doc && host::bookmarkIsValid(found)) {
        host::PDAction action = host::bookmarkAction(found);
        // The checks short-circuit: ChangeAction runs only on a bookmark of a sought type that
        // matches, and the action is written back only when ChangeAction succeeds. The bookmark's
        // outcome adds to neither changed nor failed.
        if (!action.isNull() && CFindReplace::IsLookingForThisActionType(action, settings)
            && CFindReplace::ActionMatchSearch(action, doc, settings)
            && CFindReplace::ChangeAction(settings, action, doc))
            host::setBookmarkAction(found, action);
    }
    // When neither links nor fields are searched, the selection is left alone, even though the
    // bookmark above may already have changed.
    if (!settings.getBoolean(kPILFindLinks, false) && !settings.getBoolean(kPILFindFields, false))
        return;
    CAnnotSelection* selected = UAnnotToolUtils::GetSelection(viewer);
    if (!selected)
        return;
    for (long i = 0; i < selected->GetNofAnnots(); ++i) {
        const host::PDAnnot annot = *selected->GetAnnotAt(i);
        // A host error on one annotation skips it without counting it as changed or failed, so the
        // rest of the selection is still processed.
        try {
            // Annotations of a type that is not sought, and those that do not match, are skipped
            // without counting.
            if (!CFindReplace::IsLookingForThisAnnotType(annot, doc, settings))
                continue;
            host::PDAction action = host::linkAction(annot);
            if (!CFindReplace::ActionMatchSearch(action, doc, settings))
                continue;
            const host::CosObj before = action.cosObj();
            if (CFindReplace::ChangeAction(settings, action, doc)) {
                // An action edited in place is already the link's own /A. A new action object, or
                // a link without /A whose action came from /Dest, has to be written back, or the
                // change would be lost.
                if (!(action.cosObj() == before) || !host::cosDictKnown(annot.cosObj(), "A"))
                    host::setLinkAction(annot, action);
                ++changed;
            } else {
                ++failed;
            }
        } catch (const host::HostError&) {
        }
    }
}

} // namespace

namespace {

// The action searched for in an annotation: its /A, or a /Dest entry's
// go-to (a link with /Dest and no /A has no action of its own).
host::PDAction SearchedAction(const host::PDAnnot& annot) { return host::linkAction(annot); }

// A link with no valid action counts as dead.
bool AnnotMatches(const host::PDAnnot& annot, const host::PDDoc& doc, const host::ASCab& settings)
{
    // With kPILFindBad set, a missing or invalid action is a hit at once. Otherwise the normal
    // search test decides, even for a null action.
    const host::PDAction action = SearchedAction(annot);
    if ((action.isNull() || !host::actionIsValid(action)) && settings.getBoolean(kPILFindBad, false))
        return true;
    return CFindReplace::ActionMatchSearch(action, doc, settings);
}

// Switches to the annotation tool when the host has it. The existing selection is reused only when
// it is on the hit's page; otherwise a new one is started on that page.
void SelectHit(host::AVDoc* doc, long page, CPDFAnnot* hit)
{
    const host::AVTool tool = host::toolByName(host::atomFromString("VEDA:AnnotTool"));
    if (tool)
        host::setActiveTool(tool, false);
    CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc);
    if (!selection || selection->GetPageNum() != page)
        selection = UAnnotToolUtils::StartNewSelection(doc, page);
    // Raises -108, which FindNextAnnot rethrows instead of swallowing like other per-annotation
    // errors.
    if (!selection)
        host::raise(-108, "no room for a link selection");
    // On success the selection takes ownership of the hit.
    if (!selection->AddAnnot(hit, true))
        delete hit;
}

} // namespace

// Until the start annotation is met (compared by its Cos object), annotations are skipped, and the
// start itself is skipped too. Example: forward from page 3, with the start being the second of
// five annotations, annotations 3 to 5 are tested, then all of page 4. A start not found on
// firstPage makes the whole first page be skipped.
CPDFAnnot* CFindNext::FindNextAnnot(const host::ASCab& settings, long firstPage, long lastPage, bool forward,
                                       const CPDFAnnot* start, bool display, bool select)
{
    host::AVDoc* viewer = host::activeDoc();
    if (!viewer)
        return nullptr;
    const host::PDDoc doc = viewer->pdDoc();
    // Each file the actions name is opened once for the whole search.
    const UPDFActionUtils::StKeepReferencedFiles keepReferencedFiles;
    const long step = forward ? 1 : -1;
    bool passed = start == nullptr;
    const host::PDAnnot startAnnot = start ? static_cast<host::PDAnnot>(*start) : host::PDAnnot();
    // Forward runs while pageIndex <= lastPage; backward runs downward while pageIndex >=
    // lastPage.
    for (long pageIndex = firstPage; forward ? pageIndex <= lastPage : pageIndex >= lastPage; pageIndex += step) {
        // Stops at the document's edges, so a lastPage past the end ends the search on the last
        // real page.
        if (pageIndex < 0 || pageIndex >= host::pageCount(doc))
            break;
        const host::PDPage page = host::acquirePage(doc, static_cast<int>(pageIndex));
        const int count = host::annotCount(page);
        for (int k = 0; k < count; ++k) {
            // Backward also visits each page's annotations in reverse. Example: with count 4, k =
            // 0 gives index 3.
            const int index = forward ? k : count - 1 - k;
            const host::PDAnnot annot = host::annotAt(page, index);
            if (!host::annotIsValid(annot))
                continue;
            try {
                if (!passed) {
                    if (annot.cosObj() == startAnnot.cosObj())
                        passed = true;
                    continue;
                }
                if (!CFindReplace::IsLookingForThisAnnotType(annot, doc, settings) || !AnnotMatches(annot, doc, settings))
                    continue;
                // Allocated before showing. With select the selection keeps it; otherwise the
                // caller must delete it.
                CPDFAnnot* hit = new CPDFAnnot(annot);
                // The page is brought into view first, so that the display and the selection act
                // on the shown page.
                if (select || display)
                    viewer->pageView()->goToPage(static_cast<int>(pageIndex));
                if (display)
                    DisplayAnnots(viewer, pageIndex, {annot});
                if (select) {
                    // The old selection is cleared, so the hit alone is selected.
                    host::docClearSelection(viewer, true);
                    SelectHit(viewer, pageIndex, hit);
                }
                return hit;
            } catch (const host::HostError& error) {
                // Only the no-room error leaves the search; any other host error skips just this
                // annotation.
                if (error.code() == -108)
                    throw;
            }
        }
        // Pages after the first have no start annotation.
        passed = true;
    }
    // No wrap: reaching lastPage without a hit gives null.
    return nullptr;
}

bool CFindNext::FindNextAnnotCommand(const host::ASCab& settings, bool forward)
{
    host::AVDoc* viewer = host::activeDoc();
    if (!viewer)
        return false;
    // The search starts on the shown page.
    const long current = viewer->pageView()->pageNumber();
    CAnnotSelection* selection = UAnnotToolUtils::GetSelection(viewer);
    // The start is the selection's first annotation only when the selection is on the shown page.
    // Otherwise the search takes the whole current page from its first annotation (or its last,
    // going backward).
    const CPDFAnnot* start =
        selection && selection->GetPageNum() == current && selection->GetNofAnnots() > 0 ? selection->GetFirstAnnot()
                                                                                          : nullptr;
    // The start is compared by its object: copy it before the selection
    // is replaced.
    std::unique_ptr<CPDFAnnot> startCopy(start ? new CPDFAnnot(static_cast<host::PDAnnot>(*start)) : nullptr);
    // Forward searches to the last page; backward searches down to page 0.
    const long last = forward ? host::pageCount(viewer->pdDoc()) - 1 : 0;
    return FindNextAnnot(settings, current, last, forward, startCopy.get(), true, true) != nullptr;
}

void CFindNext::FindPageAnnotsCommand(const host::ASCab& settings)
{
    host::AVDoc* viewer = host::activeDoc();
    if (!viewer)
        return;
    const host::PDDoc doc = viewer->pdDoc();
    const long current = viewer->pageView()->pageNumber();
    // The page is fitted before the progress loop, so the user can watch the page being checked.
    viewer->pageView()->zoomTo(host::ZoomFitPage, 0);
    const host::PDPage page = host::acquirePage(doc, static_cast<int>(current));
    std::vector<host::PDAnnot> dead;
    // The number of annotations is re-read each time it is needed rather than cached.
    dead.reserve(host::annotCount(page));
    const UPDFActionUtils::StKeepReferencedFiles keepReferencedFiles;
    // Web addresses may be tried on the network: the user sees which link
    // is checked and can stop.
    UProgressMonitor::StartProcess(kWatchCursor, host::annotCount(page));
    for (int i = 0; i < host::annotCount(page); ++i) {
        // Stopping keeps the dead links found so far, and they are still shown below.
        if (UCheckForAbort::CheckForAbort())
            break;
        const std::string progress =
            "Checking link " + std::to_string(i + 1) + " of " + std::to_string(host::annotCount(page));
        UProgressMonitor::SetText(progress.c_str());
        UProgressMonitor::UpdateProgress(i);
        const host::PDAnnot annot = host::annotAt(page, i);
        try {
            // Dead means a valid annotation of a sought type whose action ActionIsGood rejects.
            // kPILFindBad and the match test are not consulted here.
            if (host::annotIsValid(annot) && CFindReplace::IsLookingForThisAnnotType(annot, doc, settings)
                && !UPDFActionUtils::ActionIsGood(SearchedAction(annot), doc))
                dead.push_back(annot);
        } catch (const host::HostError&) {
        }
    }
    UProgressMonitor::EndProcess();
    // Returns to the page that was checked once the progress is over.
    viewer->pageView()->goToPage(static_cast<int>(current));
    // With no dead links, nothing is zoomed or flashed.
    DisplayAnnots(viewer, current, dead);
}

void CFindNext::DisplayAnnots(host::AVDoc* doc, long page, const std::vector<host::PDAnnot>& annots)
{
    // An empty list neither scrolls nor zooms, and the flash below is skipped.
    if (annots.size() == 1) {
        CAnnotSelection view(doc, page);
        const CPDFAnnot annot(annots.front());
        view.MakeAnnotVisible(&annot);
    } else if (annots.size() > 1) {
        doc->pageView()->zoomTo(host::ZoomFitPage, 0);
    }
    // The found frames blink together where they now are.
    host::AVPageView* view = doc->pageView();
    std::vector<host::AVDevRect> frames;
    frames.reserve(annots.size());
    const int saved = view->explicitDrawingPage();
    // Each bounding box is converted to device space for `page`, which may not be the page being
    // drawn. The previous drawing page is restored right after.
    view->setDrawingPage(static_cast<int>(page));
    for (const host::PDAnnot& annot : annots)
        frames.push_back(view->pageRectToDevice(CPDFAnnot(annot).GetBBox()));
    view->setDrawingPage(saved);
    if (!frames.empty())
        ULUtils::FlashRects(view, frames.data(), static_cast<long>(frames.size()), 0);
}

bool CFindNext::FindNextBookmarkCommand(const host::ASCab& settings, const host::PDDoc& doc)
{
    host::PDDoc target = doc;
    // A null document means the front one; with no front document, nothing is searched.
    if (target.isNull()) {
        host::AVDoc* viewer = host::activeDoc();
        if (!viewer)
            return false;
        target = viewer->pdDoc();
    }
    // A bookmark found in another document, or deleted since, is no start.
    host::PDBookmark start;
    if (!smLastFoundBmk.isNull() && smLastFoundBmk.doc() == target && host::bookmarkIsValid(smLastFoundBmk))
        start = smLastFoundBmk;
    // Replaced even when nothing is found. A failed search leaves it null, so the next search runs
    // with no start.
    smLastFoundBmk = CFindReplace::FindNextBookmark(target, start, settings);
    if (smLastFoundBmk.isNull())
        return false;
    // The blinking needs a view of the document; without one the bookmark is found but not shown.
    if (host::AVDoc* viewer = host::docFromPDDoc(target))
        DisplayBookmark(smLastFoundBmk, viewer);
    return true;
}

namespace {

// What the idle procedure blinks: one shown bookmark.
struct BookmarkDisplayRecord {
    // The bookmark's document, whose needs-saving mark each step restores.
    host::PDDoc doc;
    host::PDBookmark bookmark;
    // Number of steps done so far; the procedure ends when it reaches kDisplaySteps.
    int step = 0;
};

constexpr uint32_t kDisplayPeriodTicks = 10;
// Each step flips the same style bits, so an even count leaves every style as it was. With six,
// the bold bit goes on, off, on, off, on, off. The ancestors that were opened stay open.
constexpr int kDisplaySteps = 6;

// One step: the bookmark's bold bit and its ancestors' italic bit flipped
// (the ancestors opened), leaving the document's needs-saving mark as it
// was. After the sixth step every style is back and the procedure ends.
void AVIdleProc_DisplayBookmark(void* clientData)
{
    auto* record = static_cast<BookmarkDisplayRecord*>(clientData);
    // Counted before the try, so a step that fails still counts, and the procedure always reaches
    // its end.
    ++record->step;
    try {
        // Read before the styles change: the style changes mark the document as needing saving,
        // and that mark is cleared again only when it was not set before.
        const bool wasDirty = (host::documentFlags(record->doc) & host::docflags::NeedsSave) != 0;
        if (host::bookmarkIsValid(record->bookmark)) {
            const host::PDBookmark& shown = record->bookmark;
            host::setBookmarkStyle(shown, host::bookmarkStyle(shown) ^ host::bookmarkstyle::Bold);
            host::PDBookmark ancestor = host::bookmarkParent(shown);
            // Bounded both by the bookmark's depth and by reaching a null parent.
            for (int level = host::bookmarkDepth(shown); level > 0 && !ancestor.isNull(); --level) {
                host::setBookmarkOpen(ancestor, true);
                host::setBookmarkStyle(ancestor, host::bookmarkStyle(ancestor) ^ host::bookmarkstyle::Italic);
                ancestor = host::bookmarkParent(ancestor);
            }
            if (host::AVDoc* viewer = host::docFromPDDoc(record->doc))
                host::refreshBookmarkPane(viewer);
        }
        if (!wasDirty)
            host::clearDocumentFlags(record->doc, host::docflags::NeedsSave);
    } catch (const std::exception&) {
    }
    if (record->step >= kDisplaySteps) {
        // The record is owned by the idle procedure and freed together with its registration.
        host::unregisterIdleProc(&AVIdleProc_DisplayBookmark, record);
        delete record;
    }
}

} // namespace

void CFindNext::DisplayBookmark(const host::PDBookmark& bookmark, host::AVDoc* viewer, uint16_t)
{
    // An invalid bookmark, or one with no viewer, is neither selected nor blinked.
    if (!viewer || bookmark.isNull() || !host::bookmarkIsValid(bookmark))
        return;
    const host::PDDoc doc = viewer->pdDoc();
    // The pane shows its selection (opening the items above it).
    try {
        host::setSelectedBookmark(viewer, bookmark);
    } catch (const std::exception&) {
        // When the pane cannot select the bookmark, no blinking is started.
        return;
    }
    // The record is freed by AVIdleProc_DisplayBookmark after its last step.
    host::registerIdleProc(&AVIdleProc_DisplayBookmark, new BookmarkDisplayRecord{doc, bookmark, 0},
                           kDisplayPeriodTicks);
}

run::Result CFindNext::ChangeSelectionCommand(const host::ASCab& settings)
{
    int changed = 0;
    int failed = 0;
    // With no front document, both counts stay zero.
    if (host::AVDoc* viewer = host::activeDoc())
        ChangeSelection(viewer, settings, changed, failed);
    run::Result result;
    result.SetCount(CFindReplace::kChanged, changed);
    result.SetCount(CFindReplace::kFailed, failed);
    return result;
}
