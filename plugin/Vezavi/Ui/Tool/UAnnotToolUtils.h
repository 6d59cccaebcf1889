// Helpers of the link tool and its selection: looking up a document's link
// selection, which annotations may be selected, finding the annotation
// under a point, and the rubber-band drags of the tool.
#pragma once

#include <vector>

#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "host/annotations.h"
#include "host/fixed.h"
#include "host/pd.h"
#include "host/view_types.h"

using AVPageViewObj = host::AVPageView;

class UAnnotToolUtils {
public:
    // The document's link selection; null when the document is null or its
    // current selection is of another type or missing.
    static CAnnotSelection* GetSelection(AVBaseDocument* doc);
    // Clears the document's selection and hands the viewer a new, empty link
    // selection for `page`; answers it.
    static CAnnotSelection* StartNewSelection(AVBaseDocument* doc, long page);
    // Links, and with `linksOnly` zero also form-field widgets.
    static bool CanSelectAnnot(const host::PDAnnot& annot, unsigned short linksOnly);

    // The topmost annotation under a device point of the view, on the page
    // there; the null annotation when there is none. `page` receives that
    // page's number (-1 when the point is on no page).
    static host::PDAnnot AnnotAtPoint(AVPageViewObj* view, host::AVDevPoint point, int* page = nullptr);
    // The annotation's device rectangle in the view.
    static host::AVDevRect AnnotDeviceRect(AVPageViewObj* view, const host::PDAnnot& annot);

    // Inverts the outlines of page-space rectangles, each on its page and
    // shifted by (dx, dy); drawing the same set twice restores the screen.
    static void DrawMultipleRects(AVPageViewObj* view, const host::ASFixedRect* rects, const long* pages, long count,
                                  host::ASFixed dx, host::ASFixed dy);
    // Drags the outlines with the mouse from (x, y) until the button is up;
    // the page-space offset of the release goes to dx and dy (when given).
    static void AVPageViewDragMultipleRects(AVPageViewObj* view, long x, long y, host::ASFixed* dx, host::ASFixed* dy,
                                            const host::ASFixedRect* rects, const long* pages, long count);
    // Moves a device rectangle (drag type 0) or one of its corners (1 to 4:
    // top-left, top-right, bottom-right, bottom-left) or edges (5 to 8: top,
    // right, bottom, left) with the mouse, from (x, y) until the button is
    // up; answers the final, normalised rectangle.
    static host::AVDevRect DragRect(AVPageViewObj* view, long x, long y, const host::AVDevRect& start, long dragType);
    // Lets the user drag out a rectangle from (x, y); answers it normalised.
    static host::AVDevRect DragOutNewRect(AVPageViewObj* view, long x, long y);
    // Marks the device rectangles of every selectable annotation of the
    // visible pages to be drawn again.
    static void InvalidateAllAnnotsInPageView(AVPageViewObj* view);
};
