/*
 * Helpers of the link tool for the view's annotation selection, for hit testing and for feedback
 * while the mouse is tracked. The drag routines poll the mouse until the button comes up and draw
 * inverted outlines, so an outline drawn a second time at the same place is erased. Each routine
 * ends by removing what it drew. Work in page space runs inside OnDrawingPage, so that conversions
 * between device and page coordinates use the intended page.
 */
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"

#include <algorithm>

#include "Vezavi/Ui/Tool/CAnnotSelectionServer.h"
#include "host/view_annot_handlers.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"
#include "host/view_selection.h"
#include "host/view_tools.h"

namespace {

// Runs `body` with `page` as the view's drawing page, then restores it.
template <typename Body>
auto OnDrawingPage(AVPageViewObj* view, int page, Body&& body)
{
    // The destructor restores the saved drawing page even when the body throws.
    struct Restore {
        AVPageViewObj* view;
        int saved;
        ~Restore() { view->setDrawingPage(saved); }
    } restore{view, view->explicitDrawingPage()};
    view->setDrawingPage(page);
    return body();
}

// The test is inclusive on all four edges, so a point on the border counts as inside.
bool Contains(const host::AVDevRect& rect, host::AVDevPoint point)
{
    return point.x >= rect.left && point.x <= rect.right && point.y >= rect.top && point.y <= rect.bottom;
}

// Swaps edges so that left is at most right and top at most bottom. For example, a rectangle from
// (50,40) to (10,20) becomes left 10, top 20, right 50, bottom 40.
host::AVDevRect Normalised(host::AVDevRect rect)
{
    if (rect.left > rect.right)
        std::swap(rect.left, rect.right);
    if (rect.top > rect.bottom)
        std::swap(rect.top, rect.bottom);
    return rect;
}

} // namespace

// Answers the document's current selection only when it is an annotation selection of the
// registered kind. It answers null for a missing or closed document, for another selection type,
// or when the atom is unregistered.
CAnnotSelection* UAnnotToolUtils::GetSelection(AVBaseDocument* doc)
{
    if (!doc || !host::isDocOpen(doc))
        return nullptr;
    if (host::docSelectionType(doc) != CAnnotSelectionServer::kAnnotSelection
        || CAnnotSelectionServer::kAnnotSelection == host::NullAtom)
        return nullptr;
    return static_cast<CAnnotSelection*>(host::docSelection(doc));
}

CAnnotSelection* UAnnotToolUtils::StartNewSelection(AVBaseDocument* doc, long page)
{
    if (!doc)
        return nullptr;
    // The old selection is cleared first. Once docSetSelection accepts the new selection it is not
    // deleted here; when the call refuses it, it is deleted.
    host::docClearSelection(doc, true);
    auto* selection = new CAnnotSelection(doc, page);
    if (!host::docSetSelection(doc, CAnnotSelectionServer::kAnnotSelection, selection, true)) {
        delete selection;
        return nullptr;
    }
    return selection;
}

// Links are always selectable, and form field widgets only when linksOnly is zero; invalid
// annotations never are.
bool UAnnotToolUtils::CanSelectAnnot(const host::PDAnnot& annot, unsigned short linksOnly)
{
    if (!host::annotIsValid(annot))
        return false;
    const host::ASAtom subtype = host::annotSubtype(annot);
    if (subtype == host::atomFromString("Link"))
        return true;
    return !linksOnly && subtype == host::atomFromString("Widget");
}

host::AVDevRect UAnnotToolUtils::AnnotDeviceRect(AVPageViewObj* view, const host::PDAnnot& annot)
{
    return host::annotDeviceRect(view, annot.cosObj());
}

host::PDAnnot UAnnotToolUtils::AnnotAtPoint(AVPageViewObj* view, host::AVDevPoint point, int* pageOut)
{
    // pageOut receives the page number even when no annotation is hit, including a negative value
    // when the point lies on no page.
    const int pageNumber = view->pageAtPoint(point);
    if (pageOut)
        *pageOut = pageNumber;
    if (pageNumber < 0 || !view->doc())
        return {};
    host::PDPage page = host::acquirePage(view->doc()->pdDoc(), pageNumber);
    return OnDrawingPage(view, pageNumber, [&]() -> host::PDAnnot {
        // The last annotation of the page lies on top.
        for (int i = host::annotCount(page) - 1; i >= 0; --i) {
            const host::PDAnnot annot = host::annotAt(page, i);
            if (!host::annotIsValid(annot))
                continue;
            // The hit test uses the annotation's device rectangle, border included.
            if (Contains(view->pageRectToDevice(host::annotRect(annot)), point))
                return annot;
        }
        return {};
    });
}

// Each rectangle is moved by dx and dy in page units on its own page before its outline is
// inverted. Calling again with the same offsets erases what was drawn.
void UAnnotToolUtils::DrawMultipleRects(AVPageViewObj* view, const host::ASFixedRect* rects, const long* pages,
                                        long count, host::ASFixed dx, host::ASFixed dy)
{
    for (long i = 0; i < count; ++i) {
        host::ASFixedRect shifted = rects[i];
        shifted.left += dx;
        shifted.right += dx;
        shifted.top += dy;
        shifted.bottom += dy;
        OnDrawingPage(view, static_cast<int>(pages[i]),
                      [&] { view->invertRectOutline(view->pageRectToDevice(shifted)); });
    }
}

// Tracks a drag of several rectangles and writes the pointer's total offset in page space into dx
// and dy; either of them may be null.
void UAnnotToolUtils::AVPageViewDragMultipleRects(AVPageViewObj* view, long x, long y, host::ASFixed* dx,
                                                  host::ASFixed* dy, const host::ASFixedRect* rects, const long* pages,
                                                  long count)
{
    // Offsets are measured on the page of the first rectangle.
    const int page = count > 0 ? static_cast<int>(pages[0]) : view->pageNumber();
    auto toPage = [&](host::AVDevPoint point) {
        return OnDrawingPage(view, page, [&] { return view->devicePointToPage(point); });
    };
    const host::ASFixedPoint start = toPage({static_cast<host::AVDevCoord>(x), static_cast<host::AVDevCoord>(y)});
    host::ASFixedPoint current = start;
    // Starts apart from the press point, so the first poll normally redraws even when the pointer
    // has not moved.
    host::AVDevPoint lastSeen{-100, -100};
    host::ASFixed drawnX = 0, drawnY = 0;
    DrawMultipleRects(view, rects, pages, count, 0, 0);
    // The position where the button comes up counts too: a poll may see the
    // last moves and the release at once.
    auto follow = [&](host::AVDevPoint mouse) {
        if (mouse == lastSeen)
            return;
        current = toPage(mouse);
        // Erases the outlines at the offset last drawn before drawing them at the new one; drawnX
        // and drawnY always hold what is on screen.
        DrawMultipleRects(view, rects, pages, count, drawnX, drawnY);
        drawnX = current.h - start.h;
        drawnY = current.v - start.v;
        DrawMultipleRects(view, rects, pages, count, drawnX, drawnY);
        lastSeen = mouse;
    };
    while (host::mouseIsStillDown())
        follow(host::mousePosition(view));
    follow(host::mousePosition(view));
    if (dx)
        *dx = current.h - start.h;
    if (dy)
        *dy = current.v - start.v;
    // Erases the last outlines so that the view is left unmarked.
    DrawMultipleRects(view, rects, pages, count, drawnX, drawnY);
}

// Returns `start` changed by how far the pointer has travelled since (x, y). dragType uses the
// codes of CAnnotTool::GetAnnotCornerHit: 0 moves the whole rectangle, 1 to 4 move one corner, and
// 5 to 8 move one edge.
host::AVDevRect UAnnotToolUtils::DragRect(AVPageViewObj* view, long x, long y, const host::AVDevRect& start,
                                          long dragType)
{
    host::AVDevRect rect = start;
    host::AVDevPoint last{static_cast<host::AVDevCoord>(x), static_cast<host::AVDevCoord>(y)};
    view->invertRectOutline(rect);
    auto follow = [&](host::AVDevPoint mouse) {
        if (mouse == last)
            return;
        // Offsets are measured from the press point and applied to `start`; they are not added up
        // poll by poll. A press at (100,100) with the pointer now at (110,95) moves the chosen
        // corner by 10 and -5.
        const host::AVDevCoord mx = mouse.x - static_cast<host::AVDevCoord>(x);
        const host::AVDevCoord my = mouse.y - static_cast<host::AVDevCoord>(y);
        host::AVDevRect next = start;
        switch (dragType) {
        case 0: next = {start.left + mx, start.top + my, start.right + mx, start.bottom + my}; break;
        case 1: next.left += mx; next.top += my; break;
        case 2: next.right += mx; next.top += my; break;
        case 3: next.right += mx; next.bottom += my; break;
        case 4: next.left += mx; next.bottom += my; break;
        case 5: next.top += my; break;
        case 6: next.right += mx; break;
        case 7: next.bottom += my; break;
        case 8: next.left += mx; break;
        default: break; // outside the rectangle: nothing moves
        }
        view->invertRectOutline(rect);
        // Normalising lets an edge dragged past the opposite one flip the rectangle rather than
        // turn it inside out.
        rect = Normalised(next);
        view->invertRectOutline(rect);
        last = mouse;
    };
    while (host::mouseIsStillDown())
        follow(host::mousePosition(view));
    follow(host::mousePosition(view));
    view->invertRectOutline(rect);
    return rect;
}

// Draws a rubber band from the press point to the pointer. When the pointer never moves, the
// result is an empty rectangle at the press point.
host::AVDevRect UAnnotToolUtils::DragOutNewRect(AVPageViewObj* view, long x, long y)
{
    const host::AVDevPoint anchor{static_cast<host::AVDevCoord>(x), static_cast<host::AVDevCoord>(y)};
    host::AVDevRect rect{anchor.x, anchor.y, anchor.x, anchor.y};
    host::AVDevPoint last = anchor;
    bool shown = false;
    auto follow = [&](host::AVDevPoint mouse) {
        if (mouse == last)
            return;
        // Nothing is erased before the first outline has been drawn.
        if (shown)
            view->invertRectOutline(rect);
        rect = Normalised({anchor.x, anchor.y, mouse.x, mouse.y});
        view->invertRectOutline(rect);
        shown = true;
        last = mouse;
    };
    while (host::mouseIsStillDown())
        follow(host::mousePosition(view));
    follow(host::mousePosition(view));
    if (shown)
        view->invertRectOutline(rect);
    return rect;
}

void UAnnotToolUtils::InvalidateAllAnnotsInPageView(AVPageViewObj* view)
{
    if (!view || !view->doc() || !host::isDocOpen(view->doc()))
        return;
    const host::PDDoc& doc = view->doc()->pdDoc();
    // Page numbers are clamped so that a negative first page becomes 0 and the last page is never
    // before the first; the loop also stops at the page count.
    const int first = std::max(0, view->firstVisiblePage());
    const int last = std::max(first, view->lastVisiblePage());
    for (int number = first; number <= last && number < host::pageCount(doc); ++number) {
        host::PDPage page = host::acquirePage(doc, number);
        OnDrawingPage(view, number, [&] {
            for (int i = 0; i < host::annotCount(page); ++i) {
                const host::PDAnnot annot = host::annotAt(page, i);
                // Passing 0 covers form fields as well as links, so every frame the tool draws is
                // redrawn.
                if (!CanSelectAnnot(annot, 0))
                    continue;
                const host::AVDevRect rect = view->pageRectToDevice(host::annotRect(annot));
                // A frame is drawn on the rectangle's edges: take a pixel more.
                const host::AVDevRect wider{rect.left - 3, rect.top - 3, rect.right + 3, rect.bottom + 3};
                view->invalidateRect(&wider);
            }
        });
    }
}
