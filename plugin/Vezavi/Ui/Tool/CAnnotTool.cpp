/*
 * Runs the link-editing tool. While active, it outlines every selectable annotation on the visible
 * pages, keeps the view in single-page layout, and starts a fresh link selection whenever the page
 * changes. Clicks select, extend, toggle or rubber-band links, and dragging then moves or resizes
 * them. Hovering a link shows eight handles, a matching cursor and a tooltip describing the link's
 * action. smHoverAnnot is the single hover wrapper, owned here and freed by DropHover, while
 * selections come from UAnnotToolUtils and are outlined by CAnnotSelectionServer.
 */
#include "Vezavi/Ui/Tool/CAnnotTool.h"

#include <QCursor>
#include <QPoint>
#include <QString>
#include <QToolTip>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "Vezavi/Ui/Tool/CAnnotSelectionServer.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "host/color.h"
#include "host/menus.h"
#include "host/notifications.h"
#include "host/view_cursors.h"
#include "host/view_documents.h"
#include "host/view_drawing.h"
#include "host/view_page_view.h"
#include "host/view_selection.h"

// Owned by the tool rather than by any selection, and null when nothing is hovered.
CPDFAnnot* CAnnotTool::smHoverAnnot = nullptr;

namespace {

// A click within this many pixels of a corner or edge midpoint counts as a hit on that handle.
constexpr long kHandleTolerance = 3;

// Runs `body` with `page` as the view's drawing page, then restores it.
template <typename Body>
void OnDrawingPage(AVPageViewObj* view, int page, Body&& body)
{
    // The saved drawing page is restored on normal exit and before rethrowing, so a failing body
    // never leaves the view on the wrong page.
    const int saved = view->explicitDrawingPage();
    view->setDrawingPage(page);
    try {
        body();
    } catch (...) {
        view->setDrawingPage(saved);
        throw;
    }
    view->setDrawingPage(saved);
}

// The document's link selection, or a new empty one on `page`.
CAnnotSelection* SelectionOrNew(AVBaseDocument* doc, long page)
{
    if (CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc))
        return selection;
    return UAnnotToolUtils::StartNewSelection(doc, page);
}

bool InRange(host::AVDevCoord value, host::AVDevCoord low, host::AVDevCoord high)
{
    return value >= low && value <= high;
}

// Only the first "%s" is replaced, and a format without one is returned unchanged. For example,
// "[url: %s]" with "x" gives "[url: x]".
std::string Printf(const char* format, const std::string& text)
{
    std::string result = format;
    const size_t at = result.find("%s");
    if (at != std::string::npos)
        result.replace(at, 2, text);
    return result;
}

} // namespace

CAnnotTool::CAnnotTool() : CAcroTool("VEDA:AnnotTool", 0) { Initialize(); }

CAnnotTool::~CAnnotTool() { Deactivate(); }

void CAnnotTool::Initialize() { mActive = false; }

bool CAnnotTool::ComputeEnabled(void*) { return true; }

bool CAnnotTool::DoKeyDown(unsigned short, short) { return false; }

// ---- Activation -----------------------------------------------------------------

void CAnnotTool::Activate(unsigned char)
{
    // The draw procedure is registered only when the tool goes from inactive to active, so
    // repeated Activate calls do not add it twice.
    if (!mActive)
        host::registerPageViewDrawProc(&AVPageViewDrawAnnotProc, nullptr);
    mActive = true;
    // Every open document is invalidated and redrawn so the outlines appear at once. A host error
    // on one document does not stop the others.
    for (host::AVDoc* doc : host::openDocs()) {
        try {
            UAnnotToolUtils::InvalidateAllAnnotsInPageView(doc->pageView());
            doc->pageView()->drawNow();
        } catch (const host::HostError&) {
        }
    }
    if (host::AVDoc* doc = host::activeDoc()) {
        // The active document is forced into single-page layout, and PageViewDidChange keeps it
        // there for as long as the notification stays registered.
        doc->pageView()->setLayoutMode(host::LayoutSinglePage);
        if (!UAnnotToolUtils::GetSelection(doc))
            UAnnotToolUtils::StartNewSelection(doc, doc->pageView()->pageNumber());
    }
    host::registerNotification<host::notify::AVPageViewDidChange>(&PageViewDidChange, GetExtensionName(), this);
    host::registerNotification<host::notify::AVDocDidDeactivate>(&AVDocDidDeactivate, GetExtensionName(), this);
}

void CAnnotTool::Deactivate()
{
    if (mActive)
        host::unregisterPageViewDrawProc(&AVPageViewDrawAnnotProc, nullptr);
    mActive = false;
    // Each document's link selection is dropped, which the selection server deletes, and the view
    // is redrawn without the tool's outlines.
    if (host::AVDoc* doc = host::activeDoc())
        host::docClearSelection(doc, true);
    for (host::AVDoc* doc : host::openDocs()) {
        try {
            host::docClearSelection(doc, true);
            UAnnotToolUtils::InvalidateAllAnnotsInPageView(doc->pageView());
            doc->pageView()->drawNow();
        } catch (const host::HostError&) {
        }
        DropHover();
    }
    host::unregisterNotification<host::notify::AVPageViewDidChange>(&PageViewDidChange, GetExtensionName(), this);
    host::unregisterNotification<host::notify::AVDocDidDeactivate>(&AVDocDidDeactivate, GetExtensionName(), this);
    // The hover wrapper is freed and the tooltip hidden last, after every view has been redrawn.
    DropHover();
    HideAnnotHint();
}

void CAnnotTool::PageViewDidChange(host::AVPageView* pageView, int16_t how, void*)
{
    if (pageView->layoutMode() != host::LayoutSinglePage)
        pageView->setLayoutMode(host::LayoutSinglePage);
    // On a page change the hover wrapper refers to the old page and is dropped. A new selection is
    // started on the new page, because a selection covers one page.
    if (how & host::notify::PageViewPageChanged) {
        DropHover();
        UAnnotToolUtils::StartNewSelection(pageView->doc(), pageView->pageNumber());
    }
}

// The hover wrapper is freed without erasing its handles when the document loses focus.
void CAnnotTool::AVDocDidDeactivate(host::AVDoc*, void*) { DropHover(); }

// ---- Hover ----------------------------------------------------------------------

void CAnnotTool::DropHover()
{
    delete smHoverAnnot;
    smHoverAnnot = nullptr;
}

void CAnnotTool::EndHover(AVPageViewObj* pageView)
{
    if (smHoverAnnot) {
        try {
            // The handles are erased (draw 0 invalidates them) before the wrapper is freed, with
            // host errors ignored.
            DrawDragBoxes(pageView, UAnnotToolUtils::AnnotDeviceRect(pageView, *smHoverAnnot), 0);
        } catch (const host::HostError&) {
        }
        HideAnnotHint();
    }
    DropHover();
}

// ---- Clicks ---------------------------------------------------------------------

long CAnnotTool::GetAnnotCornerHit(long x, long y, const host::AVDevRect* rect)
{
    // Codes: -1 outside, 0 interior (move), 1–4 corners clockwise from top-left, and 5–8 edge
    // midpoints for top, right, bottom and left. Later tests override earlier ones. Example with
    // rect {0,0,100,50}: (1,1) gives 1, (50,1) gives 5, (99,25) gives 6, (50,25) gives 0, and
    // (120,25) gives -1.
    const long left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
    if (x < left || x > right || y < top || y > bottom)
        return -1;
    const long t = kHandleTolerance;
    long code = 0;
    if (x <= left + t && y <= top + t)
        code = 1;
    if (x >= right - t && y <= top + t)
        code = 2;
    if (x >= right - t && y >= bottom - t)
        code = 3;
    if (x <= left + t && y >= bottom - t)
        code = 4;
    const long mx = (left + right) / 2, my = (top + bottom) / 2;
    if (std::labs(x - mx) <= t && std::labs(y - top) <= t)
        code = 5;
    if (std::labs(x - mx) <= t && std::labs(y - bottom) <= t)
        code = 7;
    if (std::labs(y - my) <= t && std::labs(x - left) <= t)
        code = 8;
    if (std::labs(y - my) <= t && std::labs(x - right) <= t)
        code = 6;
    return code;
}

bool CAnnotTool::IsAnnotInRect(AVPageViewObj* pageView, const host::PDAnnot& annot, const host::AVDevRect& s)
{
    const host::AVDevRect a = UAnnotToolUtils::AnnotDeviceRect(pageView, annot);
    const bool c1 = InRange(a.top, s.top, s.bottom) || InRange(a.bottom, s.top, s.bottom);
    const bool c2 = InRange(a.left, s.left, s.right) || InRange(a.right, s.left, s.right);
    const bool c3 = InRange(s.top, a.top, a.bottom) || InRange(s.bottom, a.top, a.bottom);
    const bool c4 = InRange(s.left, a.left, a.right) || InRange(s.right, a.left, a.right);
    // Overlap is judged by an edge of one rectangle lying within the span of the other. A link
    // lying wholly inside the band satisfies c1 and c2 and is selected. A band drawn wholly inside
    // a link and touching none of its edges fails every test and selects nothing.
    return (c1 && c4) || (c2 && c3) || (c1 && c2);
}

bool CAnnotTool::SelectAnnotsInRect(const host::PDPage& page, AVBaseDocument* doc, const host::AVDevRect& rect)
{
    AVPageViewObj* view = doc->pageView();
    CAnnotSelection* selection = SelectionOrNew(doc, view->pageNumber());
    if (!selection)
        return false;
    bool took = false;
    // Device rectangles are computed with the annotations' own page as the drawing page.
    OnDrawingPage(view, host::pageNumber(page), [&] {
        const int count = host::annotCount(page);
        for (int i = 0; i < count; ++i) {
            const host::PDAnnot annot = host::annotAt(page, i);
            if (!UAnnotToolUtils::CanSelectAnnot(annot, 0) || !IsAnnotInRect(view, annot, rect))
                continue;
            // `took` becomes true for any overlapping selectable link, even one already selected
            // whose new wrapper is refused.
            took = true;
            auto wrapper = std::make_unique<CPDFAnnot>(annot);
            if (selection->AddAnnot(wrapper.get(), 1))
                CAnnotSelectionServer::HilightSelection(doc, wrapper.release());
        }
    });
    return took;
}

bool CAnnotTool::DragAnnots(AVPageViewObj* pageView, long x, long y)
{
    AVBaseDocument* doc = pageView->doc();
    CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc);
    if (!selection)
        return false;
    const long count = selection->GetNofAnnots();
    bool inside = false;
    std::vector<host::ASFixedRect> rects;
    std::vector<long> pages;
    for (long i = 0; i < count; ++i) {
        const CPDFAnnot* annot = selection->GetAnnotAt(i);
        // Any null entry or any link that is no longer selectable cancels the whole drag, so the
        // links move all together or not at all.
        if (!annot || !UAnnotToolUtils::CanSelectAnnot(*annot, 0))
            return false;
        const host::AVDevRect device = UAnnotToolUtils::AnnotDeviceRect(pageView, *annot);
        // The drag starts only when the point lies on or inside at least one selected link,
        // meaning its corner code is not -1.
        inside = inside || GetAnnotCornerHit(x, y, &device) >= 0;
        rects.push_back(annot->GetBBox());
        // Every rectangle gets the selection's page, because a selection covers one page.
        pages.push_back(selection->GetPageNum());
    }
    if (!inside)
        return false;
    host::ASFixed dx = 0, dy = 0;
    UAnnotToolUtils::AVPageViewDragMultipleRects(pageView, x, y, &dx, &dy, rects.data(), pages.data(), count);
    // The offsets come back in page units and are added to each bounding box. With no movement,
    // the links are left untouched.
    if (dx == 0 && dy == 0)
        return true;
    for (long i = 0; i < count; ++i) {
        CPDFAnnot* annot = selection->GetAnnotAt(i);
        host::ASFixedRect r = annot->GetBBox();
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
        annot->SetBBox(r);
    }
    return true;
}

bool CAnnotTool::DoClick(AVPageViewObj* pageView, long x, long y, short flags, short clickCount)
{
    AVBaseDocument* doc = pageView->doc();
    const long pageNumber = pageView->pageNumber();
    // Extend adds to the selection, while toggle adds a link or removes an already-selected one.
    const bool extend = flags & kModifierExtend;
    const bool toggle = flags & kModifierToggle;
    CAnnotSelection* selection = SelectionOrNew(doc, pageNumber);

    int hitPage = -1;
    // hitPage receives the page number AnnotAtPoint fills in, which is used to convert a dragged
    // rectangle back to page space.
    const host::PDAnnot hit = UAnnotToolUtils::AnnotAtPoint(
        pageView, {static_cast<host::AVDevCoord>(x), static_cast<host::AVDevCoord>(y)}, &hitPage);
    if (!hit.isNull() && UAnnotToolUtils::CanSelectAnnot(hit, 0)) {
        auto wrapper = std::make_unique<CPDFAnnot>(hit);
        CPDFAnnot* link = wrapper.get();
        if (clickCount == 1) {
            // Taken before anything changes, this rectangle is both the reference for the handle
            // hit and the start of any drag.
            const host::AVDevRect start = UAnnotToolUtils::AnnotDeviceRect(pageView, hit);
            // Toggling an already-selected link removes it. Its wrapper here was never accepted,
            // so it is freed on return, while the selection's own wrapper stays alive in mKept.
            if (selection && selection->IsAnnotInList(link) && toggle) {
                CAnnotSelectionServer::UnhilightSelection(doc, link);
                selection->RemoveAnnot(link);
            } else {
                // A plain click replaces the selection, whereas extend or toggle adds to it.
                if (!extend && !toggle)
                    selection = UAnnotToolUtils::StartNewSelection(doc, pageNumber);
                // An accepted wrapper passes to the selection. A refused one is still used below
                // for highlighting and dragging, and is freed when `wrapper` leaves scope.
                if (selection && selection->AddAnnot(link, 1))
                    wrapper.release();
                CAnnotSelectionServer::HilightSelection(doc, link);
            }
            // A locked link or an empty selection has nothing to drag, so the click ends after
            // selecting.
            if (!selection || link->GetLocked() || selection->GetNofAnnots() == 0)
                return true;
            const long code = GetAnnotCornerHit(x, y, &start);
            // A handle hit, or a sole selected link, drags this link alone: code 0 moves it and
            // the other codes resize it. A press inside one of several selected links moves them
            // all.
            if (code != 0 || selection->GetNofAnnots() == 1) {
                const host::AVDevRect end = UAnnotToolUtils::DragRect(pageView, x, y, start, code);
                // An unchanged rectangle means the mouse was released without dragging, so there
                // is nothing to update.
                if (end == start)
                    return true;
                EndHover(pageView);
                host::ASFixedRect moved;
                // The device rectangle is converted on the link's own page, so the new bounding
                // box is in that page's space.
                OnDrawingPage(pageView, hitPage, [&] { moved = pageView->deviceRectToPage(end); });
                link->SetBBox(moved);
            } else {
                EndHover(pageView);
                DragAnnots(pageView, x, y);
            }
            // The cursor and hover state are refreshed for the new position, and the view is
            // redrawn so the outlines and handles match the moved links.
            AdjustCursor(pageView, x, y);
            pageView->invalidateRect(nullptr);
            pageView->drawNow();
            return true;
        }
        if (clickCount == 2) {
            // A double-click selects without dragging. Only extend keeps the current selection,
            // and toggle plays no part.
            if (!extend)
                selection = UAnnotToolUtils::StartNewSelection(doc, pageNumber);
            if (selection && selection->AddAnnot(link, 1))
                wrapper.release();
            CAnnotSelectionServer::HilightSelection(doc, link);
        }
        return true;
    }

    // A click on empty space clears the selection unless a modifier is held, then starts a rubber
    // band.
    if (!extend && !toggle)
        UAnnotToolUtils::StartNewSelection(doc, pageNumber);
    const host::AVDevRect band = UAnnotToolUtils::DragOutNewRect(pageView, x, y);
    // A zero-size band, from a click with no drag, leaves only the cleared selection.
    if (band.left == band.right && band.top == band.bottom)
        return true;
    // Uses the page AnnotAtPoint reported, or the view's page when it left -1.
    const int page = hitPage >= 0 ? hitPage : static_cast<int>(pageNumber);
    SelectAnnotsInRect(host::acquirePage(doc->pdDoc(), page), doc, band);
    return true;
}

bool CAnnotTool::DoRightClick(AVPageViewObj* pageView, long x, long y, short, short)
{
    // The menu appears only if one exists, and the click is always reported as handled.
    if (ULCallbacks::smRightClickMenu)
        host::popUpMenu(ULCallbacks::smRightClickMenu, pageView, static_cast<host::AVDevCoord>(x),
                        static_cast<host::AVDevCoord>(y));
    return true;
}

// ---- Feedback -------------------------------------------------------------------

void CAnnotTool::AVPageViewDrawAnnotProc(host::AVPageView* pageView, const host::AVDevRect*, void*)
{
    host::AVDoc* doc = pageView->doc();
    if (!doc || !host::isDocOpen(doc))
        return;
    // The page view's colour is saved here and restored at the end, so outlining does not change
    // the colour for other drawing.
    const host::PDColorValue saved = host::pageViewGetColor(pageView);
    const host::PDColorValue black{host::PDColorSpace::RGB, {0, 0, 0, 0}};
    try {
        // A negative first visible page is clamped to 0.
        const int first = std::max(0, pageView->firstVisiblePage());
        const int last = pageView->lastVisiblePage();
        for (int number = first; number <= last; ++number) {
            const host::PDPage page = host::acquirePage(doc->pdDoc(), number);
            OnDrawingPage(pageView, number, [&] {
                const int count = host::annotCount(page);
                for (int i = 0; i < count; ++i) {
                    const host::PDAnnot annot = host::annotAt(page, i);
                    if (!UAnnotToolUtils::CanSelectAnnot(annot, 0))
                        continue;
                    const host::AVDevRect rect = pageView->pageRectToDevice(host::annotRect(annot));
                    host::PDColorValue frame = black;
                    try {
                        host::PDColorValue own;
                        // The annotation's own colour is used only when its border width is
                        // nonzero and the colour can be read. Otherwise the frame is black, and a
                        // host error also falls back to black.
                        if (host::linkBorder(annot).width != 0 && host::annotColor(annot, own))
                            frame = own;
                    } catch (const host::HostError&) {
                        frame = black;
                    }
                    host::pageViewSetColor(pageView, &frame);
                    host::pageViewDrawRectOutline(pageView, rect, 1, nullptr, 0);
                }
            });
        }
    } catch (const host::HostError&) {
    }
    // Reached even when a host error stops the drawing, so the saved colour is always restored.
    host::pageViewSetColor(pageView, &saved);
}

void CAnnotTool::DrawDragBoxes(AVPageViewObj* pageView, host::AVDevRect r, unsigned short draw)
{
    const host::PDColorValue blue{host::PDColorSpace::RGB, {0, 0, host::FixedOne, 0}};
    host::pageViewSetColor(pageView, &blue);
    // Eight 6-pixel handles are placed at the corners and edge midpoints, each reaching 2 pixels
    // outside the rectangle and 4 inside.
    const host::AVDevCoord mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    const host::AVDevRect handles[] = {
        {r.left - 2, r.top - 2, r.left + 4, r.top + 4},         {r.right - 4, r.top - 2, r.right + 2, r.top + 4},
        {r.left - 2, r.bottom - 4, r.left + 4, r.bottom + 2},   {r.right - 4, r.bottom - 4, r.right + 2, r.bottom + 2},
        {mx - 3, r.top - 2, mx + 3, r.top + 4},                 {mx - 3, r.bottom - 4, mx + 3, r.bottom + 2},
        {r.left - 2, my - 3, r.left + 4, my + 3},               {r.right - 4, my - 3, r.right + 2, my + 3},
    };
    for (const host::AVDevRect& handle : handles) {
        // With draw 0, the handles are invalidated instead of painted, so the viewer redraws
        // whatever lay under them.
        if (!draw)
            pageView->invalidateRect(&handle);
        else
            host::pageViewDrawRect(pageView, handle);
    }
}

int CAnnotTool::GetCornerCursor(long code)
{
    switch (code) {
    // The interior gives the move cursor, and opposite corners or edges share a resize cursor. The
    // -1 code for outside falls to the default.
    case 0: return host::cursors::Move;
    case 1:
    case 3: return host::cursors::ResizeTopLeftBottomRight;
    case 2:
    case 4: return host::cursors::ResizeTopRightBottomLeft;
    case 5:
    case 7: return host::cursors::ResizeVertical;
    case 6:
    case 8: return host::cursors::ResizeHorizontal;
    default: return host::cursors::OutsideSelection;
    }
}

bool CAnnotTool::AdjustCursor(AVPageViewObj* pageView, long x, long y)
{
    // The arrow cursor is used unless the point lies over a selectable link.
    int cursor = host::cursors::Arrow;
    const host::PDAnnot hit =
        UAnnotToolUtils::AnnotAtPoint(pageView, {static_cast<host::AVDevCoord>(x), static_cast<host::AVDevCoord>(y)});
    if (!hit.isNull() && UAnnotToolUtils::CanSelectAnnot(hit, 0)) {
        const host::AVDevRect rect = UAnnotToolUtils::AnnotDeviceRect(pageView, hit);
        // Moving straight from one link to another erases the first link's handles and hint before
        // the second's are shown.
        if (smHoverAnnot && static_cast<host::PDAnnot>(*smHoverAnnot) != hit)
            EndHover(pageView);
        // Handles and the tooltip are drawn only when a hover begins, not on every mouse move over
        // the same link.
        if (!smHoverAnnot) {
            DrawDragBoxes(pageView, rect, 1);
            smHoverAnnot = new CPDFAnnot(hit);
            ShowAnnotHint(pageView, *smHoverAnnot);
        }
        cursor = GetCornerCursor(GetAnnotCornerHit(x, y, &rect));
    } else if (smHoverAnnot) {
        EndHover(pageView);
    }
    host::setCursor(host::standardCursor(cursor));
    return true;
}

std::string CAnnotTool::AnnotHintText(const CPDFAnnot& link)
{
    CPDFAction action(link.GetAction());
    // "Invalid Action" is returned when the link's action is not valid or cannot be loaded.
    if (!action.IsPDActionValid() || !action.LoadFromAction())
        return "Invalid Action";
    const host::ASAtom subtype = action.GetSubtype();
    const std::string destination = static_cast<const char*>(action.GetDestination());
    // Pages are shown 1-based, so a page number of 0 reads "[page: 1]". Both labels are built
    // before the subtype is checked.
    const std::string page = "[page: " + std::to_string(action.GetPageNum() + 1) + "]";
    const std::string named = "[dest: " + std::string(static_cast<const char*>(action.GetNamedDest())) + "]";
    if (subtype == host::atomFromString("GoTo"))
        return action.GetIsNamedDest() ? named : page;
    // Remote go-to actions prefix the destination text to the page or named-destination label.
    if (subtype == host::atomFromString("GoToR"))
        return destination + " " + (action.GetIsNamedDest() ? named : page);
    if (subtype == host::atomFromString("URI"))
        return Printf("[url: %s]", destination);
    // Any other subtype shows its destination text as it is.
    return destination;
}

void CAnnotTool::ShowAnnotHint(AVPageViewObj*, const CPDFAnnot& link)
{
    // Document text is shown as plain text, never as markup.
    const QString text = QString::fromStdString(AnnotHintText(link)).toHtmlEscaped();
    // The tooltip sits 20 pixels right of the cursor and 30 above it. "pre" white-space keeps the
    // text's spacing and stops wrapping.
    QToolTip::showText(QCursor::pos() + QPoint(20, -30), "<p style='white-space:pre'>" + text + "</p>");
}

void CAnnotTool::HideAnnotHint() { QToolTip::hideText(); }
