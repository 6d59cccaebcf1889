/*
 * Keeps one annotation handler per subtype and draws a page view's annotations through them.
 * Handlers are keyed by the type their getType reports. Drawing walks the visible pages and
 * collects each page's annotations whose subtype has a handler with a draw procedure. It orders
 * them by layer and draws those whose box meets the area. A box comes from the handler's
 * getViewBBox when it has one, otherwise from /Rect mapped on the page that /P names; calls into
 * handler code go through callPlugin.
 */
#include "host/view_annot_handlers.h"

#include <algorithm>
#include <vector>

#include "annot_drawing.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"
#include "core/typed_registry.h"

namespace host {
namespace {

TypedRegistry<AVAnnotHandler>& handlers()
{
    static auto* registry = new TypedRegistry<AVAnnotHandler>;
    return *registry;
}

ASAtom handlerType(AVAnnotHandler handler)
{
    ASAtom type = NullAtom;
    callPlugin([&] { type = handler->getType(handler); });
    return type;
}

ASAtom subtypeOf(const CosObj& annot)
{
    const CosObj subtype = cosDictGet(annot, "Subtype");
    return cosType(subtype) == CosType::Name ? cosNameValue(subtype) : NullAtom;
}

// The annotations of one page with a handler that draws them.
struct ToDraw {
    ASFixed layer;
    size_t order;
    CosObj annot;
    AVAnnotHandler handler;
};

std::vector<ToDraw> drawnOnPage(const PDPage& page)
{
    std::vector<ToDraw> found;
    const CosObj annots = cosDictGet(page.dict(), "Annots");
    if (cosType(annots) != CosType::Array)
        return found;
    for (int i = 0, count = cosArrayLength(annots); i < count; ++i) {
        const CosObj annot = cosArrayGet(annots, i);
        if (cosType(annot) != CosType::Dictionary)
            continue;
        AVAnnotHandler handler = annotHandlerByType(subtypeOf(annot));
        if (!handler || !handler->draw)
            continue;
        ASFixed layer = 0;
        if (handler->getLayer)
            callPlugin([&] { layer = handler->getLayer(handler, annot); });
        found.push_back({layer, found.size(), annot, handler});
    }
    // Stable, so annotations in the same layer keep their /Annots order; lower layers are drawn
    // first.
    std::stable_sort(found.begin(), found.end(), [](const ToDraw& a, const ToDraw& b) { return a.layer < b.layer; });
    return found;
}

bool meets(const AVDevRect& a, const AVDevRect& b)
{
    // Touching edges count as meeting, and top is compared as the smaller value. For example,
    // boxes spanning y 0 to 10 and 10 to 20 meet.
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// The page an annotation is on, as its /P says; -1 when it says nothing
// usable.
int pageOfAnnot(AVPageView* view, const CosObj& annot)
{
    if (!view || !view->doc() || !isDocOpen(view->doc()))
        return -1;
    const CosObj page = cosDictGet(annot, "P");
    return cosType(page) == CosType::Dictionary ? pageNumberOfDict(view->doc()->pdDoc(), page) : -1;
}

} // namespace

bool registerAnnotHandler(AVAnnotHandler handler)
{
    if (!handler || !handler->getType)
        return false;
    // The type is asked for once, at registration; a handler whose getType gives no type is
    // refused.
    const ASAtom type = handlerType(handler);
    if (type == NullAtom)
        return false;
    handlers().put(type, handler);
    return true;
}

void unregisterAnnotHandler(AVAnnotHandler handler)
{
    handlers().removeIf([&](ASAtom, AVAnnotHandler known) { return known == handler; });
}

AVAnnotHandler annotHandlerByType(ASAtom subtype)
{
    const AVAnnotHandler* found = handlers().find(subtype);
    return found ? *found : nullptr;
}

AVDevRect annotViewBBox(AVPageView* view, const CosObj& annot)
{
    if (!view)
        return {};
    AVAnnotHandler handler = annotHandlerByType(subtypeOf(annot));
    if (handler && handler->getViewBBox) {
        AVDevRect box;
        callPlugin([&] { handler->getViewBBox(handler, view, annot, &box); });
        return box;
    }
    return annotDeviceRect(view, annot);
}

AVDevRect annotDeviceRect(AVPageView* view, const CosObj& annot)
{
    if (!view)
        return {};
    const CosObj rect = cosDictGet(annot, "Rect");
    if (cosType(rect) != CosType::Array || cosArrayLength(rect) != 4)
        return {};
    ASFixed v[4];
    for (int i = 0; i < 4; ++i)
        v[i] = cosFixedValue(cosArrayGet(rect, i));
    // The four /Rect numbers are reordered into the rectangle type's order and normalised.
    const ASFixedRect pageRect = fixedRectNormalize({v[0], v[3], v[2], v[1]});
    const int page = pageOfAnnot(view, annot);
    // Without a usable /P, the view's current mapping is used as it is.
    if (page < 0)
        return view->pageRectToDevice(pageRect);
    // Maps on the annotation's own page, then restores the view's drawing page, so callers in a
    // drawing loop are not disturbed.
    const int saved = view->explicitDrawingPage();
    view->setDrawingPage(page);
    const AVDevRect box = view->pageRectToDevice(pageRect);
    view->setDrawingPage(saved);
    return box;
}

void drawAnnotations(AVPageView& view, const AVDevRect& area)
{
    if (!view.doc() || !isDocOpen(view.doc()) || handlers().empty())
        return;
    const PDDoc& doc = view.doc()->pdDoc();
    const int first = view.firstVisiblePage(), last = view.lastVisiblePage();
    const int saved = view.explicitDrawingPage();
    // A negative first page draws nothing.
    for (int page = first; page >= 0 && page <= last; ++page) {
        view.setDrawingPage(page);
        for (const ToDraw& item : drawnOnPage(acquirePage(doc, page))) {
            if (!meets(annotViewBBox(&view, item.annot), area))
                continue;
            callPlugin([&] { item.handler->draw(item.handler, item.annot, &view); });
        }
    }
    // Restores the page set before drawing, so the view's explicit drawing page is as the caller
    // left it.
    view.setDrawingPage(saved);
}

void forgetAnnotHandlers() { handlers().clear(); }

} // namespace host
