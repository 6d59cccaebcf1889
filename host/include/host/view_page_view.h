// Page views: the pages of a viewer document laid out on screen, the
// current page, the zoom, the layout mode, and the mapping between page
// space and device space.
//
// The mapping, stated once:
// - Page space is the page's default user space (points, y upwards). Each
//   page is shown by its box (the crop box) turned clockwise by its
//   rotation (0, 90, 180 or 270 degrees).
// - Device space is the view's pixel grid: y downwards, (0, 0) the top-left
//   corner of the aperture (the view's drawing area). At zoom 1 one point is
//   one device unit.
// - Pages are laid out on a canvas in rows (one page per row in single-page
//   and one-column modes, two in the two-column modes), PageGap units apart,
//   each row centred across the canvas, which is as wide as the aperture or
//   the widest row. The view shows the canvas from its scroll position.
// - For a page whose box is [llx lly urx ury], shown with its top-left
//   corner at device (ox, oy) at zoom z, a page point (x, y) maps to
//       rotation   0: ((x - llx)·z + ox, (ury - y)·z + oy)
//       rotation  90: ((y - lly)·z + ox, (x - llx)·z + oy)
//       rotation 180: ((urx - x)·z + ox, (y - lly)·z + oy)
//       rotation 270: ((ury - y)·z + ox, (urx - x)·z + oy)
//   and device points map back through the inverse. Device coordinates are
//   whole numbers: a mapped point is rounded to the nearest.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/fixed.h"
#include "host/view_drawing.h"
#include "host/view_types.h"

namespace host {

enum PageLayoutMode : int {
    LayoutDontCare = 0, // shown as single page
    LayoutSinglePage = 1,
    LayoutOneColumn = 2,
    LayoutTwoColumnLeft = 3,  // page 1 on the left
    LayoutTwoColumnRight = 4, // page 1 alone on the right
};

enum AVZoomType : int {
    ZoomNoVary = 0, // the given scale
    ZoomFitPage = 1,
    ZoomFitWidth = 2,
    ZoomFitHeight = 3,
    ZoomFitVisibleWidth = 4, // as fit width: this host knows no content box
};

// What the view needs to know of a page.
struct PageGeometry {
    ASFixedRect box;  // in page space
    int rotation = 0; // degrees clockwise: 0, 90, 180 or 270
};

// The pages a view shows. The viewer document answers from its PDF
// document; tests give fixed pages.
// `revision` (optional) changes whenever the pages may have: the view
// lays its pages out again then.
struct PageSource {
    std::function<int()> count;
    std::function<PageGeometry(int page)> geometry;
    std::function<uint64_t()> revision;
};

class AVPageView {
public:
    static constexpr AVDevCoord PageGap = 12;
    static constexpr double MinZoom = 0.08;
    static constexpr double MaxZoom = 64.0;
    static constexpr AVDevCoord DefaultApertureWidth = 800;
    static constexpr AVDevCoord DefaultApertureHeight = 1000;

    AVPageView(AVDoc* doc, PageSource pages);
    ~AVPageView();
    AVPageView(const AVPageView&) = delete;
    AVPageView& operator=(const AVPageView&) = delete;

    AVDoc* doc() const { return m_doc; }
    int pageCount() const;
    // The document's pages changed (added, removed, resized, turned).
    void pagesChanged();

    // ---- What is shown ------------------------------------------------------
    // The current page (0-based); -1 when the document has no pages.
    int pageNumber() const;
    // Shows a page with its top at the top of the aperture. A page number
    // outside the document is clamped to the first or last page.
    void goToPage(int page);
    int firstVisiblePage() const;
    int lastVisiblePage() const;
    bool isPageVisible(int page) const;

    // Zoom as a factor (1 = 100%), clamped to [MinZoom, MaxZoom].
    double zoom() const { return m_zoom; }
    ASFixed zoomFixed() const { return fixedFromDouble(m_zoom); }
    AVZoomType zoomType() const { return m_zoomType; }
    // `scale` is used with ZoomNoVary (0 keeps the zoom); the fit types
    // compute the zoom from the current page and the aperture.
    void zoomTo(AVZoomType type, double scale);

    int layoutMode() const { return m_layout; }
    // An unknown mode counts as single page.
    void setLayoutMode(int mode);

    // The drawing area: (0, 0, width, height).
    AVDevRect aperture() const { return {0, 0, m_apertureWidth, m_apertureHeight}; }
    void setApertureSize(AVDevCoord width, AVDevCoord height);
    // Scrolls the canvas (clamped to it); the current page becomes the
    // topmost visible one. In single-page mode the canvas is the current
    // page, which stays current.
    void scrollTo(AVDevCoord x, AVDevCoord y);
    // The size of the canvas: at least the aperture's width.
    AVDevPoint canvasSize() const;
    AVDevPoint scrollPosition() const { return {m_scrollX, m_scrollY}; }

    // ---- Mapping ------------------------------------------------------------
    // The page the mapping calls without a page number use: the current
    // page unless set otherwise.
    int drawingPage() const;
    // -1: follow the current page.
    void setDrawingPage(int page);
    // The page set, or -1 when the drawing page follows the current page.
    int explicitDrawingPage() const { return m_drawingPage; }
    // Page space to device space for a page (the documented mapping).
    DoubleMatrix pageToDeviceMatrix(int page) const;
    DoubleMatrix deviceToPageMatrix(int page) const;
    // Where a page lies in device space.
    AVDevRect pageDeviceRect(int page) const;
    // The page under a device point, or -1.
    int pageAtPoint(AVDevPoint point) const;

    AVDevPoint pagePointToDevice(const ASFixedPoint& point) const;
    ASFixedPoint devicePointToPage(AVDevPoint point) const;
    // Normalised results: device left <= right and top <= bottom; page
    // left <= right and bottom <= top.
    AVDevRect pageRectToDevice(const ASFixedRect& rect) const;
    ASFixedRect deviceRectToPage(const AVDevRect& rect) const;

    // ---- Redraw ---------------------------------------------------------------
    // Marks a device rectangle (null: the whole aperture) to be drawn again.
    void invalidateRect(const AVDevRect* rect);
    // Draws what is invalid now.
    void drawNow();
    // The union of what was invalidated since the last draw; empty when
    // nothing is.
    bool hasInvalidArea() const { return m_invalid; }
    AVDevRect invalidArea() const { return m_invalidArea; }
    int drawCount() const { return m_draws; }
    // Called by drawNow with the area to draw (the workbench repaints it;
    // the viewer document draws annotations through their handlers).
    void setDrawProc(std::function<void(AVPageView&, const AVDevRect&)> draw) { m_draw = std::move(draw); }
    // What tools and handlers drew over the pages (see view_drawing.h);
    // drawNow clears the area it draws first.
    PageViewSurface& surface() { return *m_surface; }

    // ---- Rubber bands -----------------------------------------------------------
    // Inverts the pixels along a rectangle's outline, as tools draw a rubber
    // band: inverting the same outline again erases it. The outline's area
    // is invalidated so that it is drawn.
    void invertRectOutline(const AVDevRect& rect);
    // The outlines showing now, in the order drawn (normalised).
    const std::vector<AVDevRect>& invertedOutlines() const { return m_inverted; }

private:
    struct Placed {
        int page;
        double x, y, width, height; // on the canvas
    };
    // The placed pages, computed again after any change of what they
    // depend on.
    const std::vector<Placed>& layout() const;
    std::vector<Placed> computeLayout() const;
    bool placedRect(int page, Placed& placed) const;
    bool placedIsVisible(const Placed& placed) const;
    double displayWidth(int page) const;
    double displayHeight(int page) const;
    void pageChanged(int16_t how);
    void clampScroll();

    AVDoc* m_doc;
    PageSource m_pages;
    int m_current = 0;
    int m_drawingPage = -1;
    double m_zoom = 1.0;
    AVZoomType m_zoomType = ZoomNoVary;
    int m_layout = LayoutSinglePage;
    AVDevCoord m_apertureWidth = DefaultApertureWidth;
    AVDevCoord m_apertureHeight = DefaultApertureHeight;
    AVDevCoord m_scrollX = 0;
    AVDevCoord m_scrollY = 0;
    bool m_invalid = false;
    AVDevRect m_invalidArea;
    int m_draws = 0;
    std::function<void(AVPageView&, const AVDevRect&)> m_draw;
    std::unique_ptr<PageViewSurface> m_surface;
    std::vector<AVDevRect> m_inverted;
    mutable std::vector<Placed> m_layoutCache;
    mutable bool m_layoutValid = false;
    mutable uint64_t m_layoutRevision = 0;
};

} // namespace host
