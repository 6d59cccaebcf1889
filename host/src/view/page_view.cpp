/*
 * Lays pages out on a canvas and maps points and rectangles between page space and device pixels
 * for a zoomed, scrolled aperture. Page sizes and rotations come from the PageSource callbacks.
 * layout() caches the placed rectangles until m_layoutValid is cleared or the source's revision
 * changes. Navigation, zoom and scroll calls update the current page, zoom and scroll offsets,
 * clamp scrolling to the canvas, invalidate the aperture and send a page-view change notification.
 * Drawing is deferred: invalidateRect accumulates a dirty rectangle, and drawNow clears it and
 * passes it to the draw callback.
 */
#include "host/view_page_view.h"

#include <algorithm>
#include <cmath>

#include "host/notifications.h"

namespace host {
namespace {

bool isTwoColumn(int mode) { return mode == LayoutTwoColumnLeft || mode == LayoutTwoColumnRight; }
// LayoutDontCare and any other mode that is neither one column nor two columns counts as single
// page.
bool isSinglePage(int mode) { return mode != LayoutOneColumn && !isTwoColumn(mode); }

int normalisedRotation(int rotation)
{
    // Maps any angle, negative ones included, onto 0, 90, 180 or 270, rounding down to a quarter
    // turn: -90 gives ((-90 % 360) + 360) % 360 = 270, and 100 gives 90.
    const int quarter = ((rotation % 360) + 360) % 360 / 90;
    return quarter * 90;
}

AVDevCoord toDevice(double value)
{
    // Clamping to the 32-bit signed range before rounding keeps large zoomed coordinates inside
    // that range.
    constexpr double limit = 2147483647.0;
    return static_cast<AVDevCoord>(std::lround(std::clamp(value, -limit, limit)));
}

AVDevRect normalised(AVDevRect r)
{
    // Swaps edges so that left <= right and top <= bottom, whichever corners the caller passed.
    if (r.left > r.right)
        std::swap(r.left, r.right);
    if (r.top > r.bottom)
        std::swap(r.top, r.bottom);
    return r;
}

AVDevRect unite(const AVDevRect& a, const AVDevRect& b)
{
    // Bounding box of both rectangles; both must already be normalised.
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace

AVPageView::AVPageView(AVDoc* doc, PageSource pages)
    : m_doc(doc), m_pages(std::move(pages)), m_surface(std::make_unique<PageViewSurface>())
{
    // The surface starts at the default aperture size and follows setApertureSize afterwards.
    m_surface->setSize(m_apertureWidth, m_apertureHeight);
}

AVPageView::~AVPageView() = default;

// The count callback is optional: without it, or when it returns a negative number, the view has
// no pages.
int AVPageView::pageCount() const { return m_pages.count ? std::max(0, m_pages.count()) : 0; }

int AVPageView::pageNumber() const
{
    const int count = pageCount();
    // m_current may point past the end after the source shrinks, so it is clamped on read rather
    // than rewritten; with no pages the result is -1.
    return count == 0 ? -1 : std::clamp(m_current, 0, count - 1);
}

double AVPageView::displayWidth(int page) const
{
    const PageGeometry g = m_pages.geometry(page);
    const ASFixedRect box = fixedRectNormalize(g.box);
    const double width = fixedToDouble(box.right) - fixedToDouble(box.left);
    const double height = fixedToDouble(box.top) - fixedToDouble(box.bottom);
    // Quarter turns swap the box's sides: a 612 by 792 box rotated 90 at zoom 2 is 792 * 2 = 1584
    // wide.
    return (normalisedRotation(g.rotation) % 180 == 0 ? width : height) * m_zoom;
}

double AVPageView::displayHeight(int page) const
{
    const PageGeometry g = m_pages.geometry(page);
    const ASFixedRect box = fixedRectNormalize(g.box);
    const double width = fixedToDouble(box.right) - fixedToDouble(box.left);
    const double height = fixedToDouble(box.top) - fixedToDouble(box.bottom);
    return (normalisedRotation(g.rotation) % 180 == 0 ? height : width) * m_zoom;
}

void AVPageView::pagesChanged()
{
    m_layoutValid = false;
    invalidateRect(nullptr);
}

const std::vector<AVPageView::Placed>& AVPageView::layout() const
{
    // Without a revision callback the revision is always 0, so only m_layoutValid forces a
    // recompute; the cache members are written from this const method.
    const uint64_t revision = m_pages.revision ? m_pages.revision() : 0;
    if (!m_layoutValid || revision != m_layoutRevision) {
        m_layoutCache = computeLayout();
        m_layoutValid = true;
        m_layoutRevision = revision;
    }
    return m_layoutCache;
}

std::vector<AVPageView::Placed> AVPageView::computeLayout() const
{
    std::vector<Placed> placed;
    const int count = pageCount();
    if (count == 0)
        return placed;
    // The canvas is at least as wide as the aperture, so narrower pages are centred in it.
    const double canvasMin = m_apertureWidth;
    if (isSinglePage(m_layout)) {
        const int page = pageNumber();
        const double width = displayWidth(page);
        // Only the current page is placed, at y 0 and centred: with an 800 wide aperture and a 600
        // wide page, x = (800 - 600) / 2 = 100.
        placed.push_back({page, std::max(0.0, (std::max(canvasMin, width) - width) / 2), 0, width, displayHeight(page)});
        return placed;
    }

    // Rows of one page, or of two slots as wide as the widest page.
    const int columns = isTwoColumn(m_layout) ? 2 : 1;
    // In the right-hand two-column mode, page 0 starts in slot 1, so it sits alone in the first
    // row.
    const int shift = m_layout == LayoutTwoColumnRight ? 1 : 0;
    std::vector<double> widths(count), heights(count);
    double widest = 0;
    for (int page = 0; page < count; ++page) {
        widths[page] = displayWidth(page);
        heights[page] = displayHeight(page);
        widest = std::max(widest, widths[page]);
    }
    const double rowWidth = columns == 1 ? widest : 2 * widest + PageGap;
    const double canvasWidth = std::max(canvasMin, rowWidth);
    const double rowLeft = (canvasWidth - rowWidth) / 2;
    double rowTop = 0;
    for (int first = 0; first < count;) {
        // The first page of a row takes slot (first + shift) % columns, and the row holds the
        // pages up to the last slot. With shift 1 and 5 pages the rows are {0}, {1,2}, {3,4}; with
        // shift 0 they are {0,1}, {2,3}, {4}.
        const int slotOfFirst = (first + shift) % columns;
        const int inRow = std::min(columns - slotOfFirst, count - first);
        double rowHeight = 0;
        for (int i = 0; i < inRow; ++i) {
            const int page = first + i;
            const int slot = slotOfFirst + i;
            // A single column centres each page by its own width. With two columns, the slots are
            // widest wide, start at rowLeft + slot * (widest + PageGap), and each page is centred
            // inside its slot.
            const double slotLeft = columns == 1 ? (canvasWidth - widths[page]) / 2 : rowLeft + slot * (widest + PageGap);
            const double x = columns == 1 ? slotLeft : slotLeft + (widest - widths[page]) / 2;
            placed.push_back({page, x, rowTop, widths[page], heights[page]});
            rowHeight = std::max(rowHeight, heights[page]);
        }
        // A row is as tall as its tallest page. The gap also follows the last row, but canvasSize
        // measures only page edges, so that gap adds no height.
        rowTop += rowHeight + PageGap;
        first += inRow;
    }
    return placed;
}

bool AVPageView::placedRect(int page, Placed& result) const
{
    // Pages outside the source's range have no rectangle; valid pages always get one.
    if (page < 0 || page >= pageCount())
        return false;
    for (const Placed& p : layout())
        if (p.page == page) {
            result = p;
            return true;
        }
    // Single-page mode shows one page; the others map as if shown in its place.
    const double width = displayWidth(page);
    result = {page, std::max(0.0, (std::max<double>(m_apertureWidth, width) - width) / 2), 0, width, displayHeight(page)};
    return true;
}

// Moves to a page, clamped into range. In continuous layouts it scrolls to the top of the page; in
// single-page mode it resets scrolling to the origin. A page-change notification is sent only when
// the current page actually differs.
void AVPageView::goToPage(int page)
{
    const int count = pageCount();
    if (count == 0)
        return;
    page = std::clamp(page, 0, count - 1);
    // Compared before m_current is overwritten, because pageNumber reads it.
    const bool changed = page != pageNumber();
    m_current = page;
    // In single-page mode the cached layout holds only the old current page, so it has to be
    // rebuilt.
    m_layoutValid = false;
    Placed placed;
    if (!isSinglePage(m_layout) && placedRect(page, placed)) {
        m_scrollY = toDevice(placed.y);
        clampScroll();
    } else {
        m_scrollX = m_scrollY = 0;
    }
    invalidateRect(nullptr);
    if (changed)
        pageChanged(notify::PageViewPageChanged);
}

bool AVPageView::placedIsVisible(const Placed& p) const
{
    // Converts to aperture coordinates and counts any overlap of positive area as visible, so a
    // page that only touches an aperture edge is not visible.
    const double left = p.x - m_scrollX, top = p.y - m_scrollY;
    return left + p.width > 0 && left < m_apertureWidth && top + p.height > 0 && top < m_apertureHeight;
}

int AVPageView::firstVisiblePage() const
{
    for (const Placed& p : layout())
        if (placedIsVisible(p))
            return p.page;
    return -1;
}

int AVPageView::lastVisiblePage() const
{
    const auto& placed = layout();
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (placedIsVisible(*it))
            return it->page;
    return -1;
}

bool AVPageView::isPageVisible(int page) const
{
    // In single-page mode only the current page is in the layout, so every other page reports
    // false.
    for (const Placed& p : layout())
        if (p.page == page)
            return placedIsVisible(p);
    return false;
}

void AVPageView::zoomTo(AVZoomType type, double scale)
{
    const int page = pageNumber();
    double zoom = m_zoom;
    // ZoomNoVary, or a view with no pages, just takes the given scale when it is positive;
    // otherwise the zoom is kept, but the type is still recorded.
    if (type == ZoomNoVary || page < 0) {
        if (scale > 0)
            zoom = scale;
    } else {
        const double saved = m_zoom;
        // Measuring at zoom 1 gives the page's unscaled size. The floor of 1 keeps the fit ratios
        // finite for an empty box.
        m_zoom = 1.0;
        const double width = std::max(displayWidth(page), 1.0);
        const double height = std::max(displayHeight(page), 1.0);
        m_zoom = saved;
        const double fitWidth = m_apertureWidth / width;
        const double fitHeight = m_apertureHeight / height;
        // With an 800 by 600 aperture and a 612 by 792 page, fit width is 800 / 612 ≈ 1.31 and fit
        // height is 600 / 792 ≈ 0.76, so fit page takes 0.76. Any other type falls through to fit
        // width.
        zoom = type == ZoomFitPage ? std::min(fitWidth, fitHeight) : type == ZoomFitHeight ? fitHeight : fitWidth;
    }
    m_zoomType = type;
    m_zoom = std::clamp(zoom, MinZoom, MaxZoom);
    m_layoutValid = false;
    // Re-scrolls to the same page at its new size; the page number does not change, so only the
    // zoom notification is sent.
    if (page >= 0)
        goToPage(page);
    pageChanged(notify::PageViewZoomChanged);
}

void AVPageView::setLayoutMode(int mode)
{
    // Modes outside the LayoutDontCare through LayoutTwoColumnRight range become LayoutSinglePage.
    m_layout = mode >= LayoutDontCare && mode <= LayoutTwoColumnRight ? mode : LayoutSinglePage;
    m_layoutValid = false;
    goToPage(pageNumber());
}

void AVPageView::setApertureSize(AVDevCoord width, AVDevCoord height)
{
    // The aperture is never smaller than 1 by 1.
    m_apertureWidth = std::max<AVDevCoord>(width, 1);
    m_apertureHeight = std::max<AVDevCoord>(height, 1);
    m_surface->setSize(m_apertureWidth, m_apertureHeight);
    m_layoutValid = false;
    // Fit zooms depend on the aperture, so they are recomputed; the scale of 0 is ignored for
    // those types.
    if (m_zoomType != ZoomNoVary)
        zoomTo(m_zoomType, 0);
    // A wider or taller aperture shrinks the scroll range, so the offsets are clamped again.
    clampScroll();
    invalidateRect(nullptr);
}

AVDevPoint AVPageView::canvasSize() const
{
    // Width starts at the aperture width and height at 0, so a view with no pages has a
    // zero-height canvas.
    double canvasWidth = m_apertureWidth, canvasHeight = 0;
    for (const Placed& p : layout()) {
        canvasWidth = std::max(canvasWidth, p.x + p.width);
        canvasHeight = std::max(canvasHeight, p.y + p.height);
    }
    return {toDevice(canvasWidth), toDevice(canvasHeight)};
}

void AVPageView::clampScroll()
{
    const AVDevPoint canvas = canvasSize();
    // The furthest scroll is the canvas size minus the aperture, floored at 0. A canvas smaller
    // than the aperture therefore pins the offset at 0.
    m_scrollX = std::clamp<AVDevCoord>(m_scrollX, 0, std::max<AVDevCoord>(0, canvas.x - m_apertureWidth));
    m_scrollY = std::clamp<AVDevCoord>(m_scrollY, 0, std::max<AVDevCoord>(0, canvas.y - m_apertureHeight));
}

void AVPageView::scrollTo(AVDevCoord x, AVDevCoord y)
{
    m_scrollX = x;
    m_scrollY = y;
    clampScroll();
    const int before = pageNumber();
    // A page zoomed beyond the aperture is scrolled within; it stays the
    // current page.
    const int topmost = isSinglePage(m_layout) ? m_current : firstVisiblePage();
    // In continuous layouts, the first page that shows in the aperture becomes current.
    if (topmost >= 0 && topmost != m_current) {
        m_current = topmost;
        m_layoutValid = false;
    }
    invalidateRect(nullptr);
    // Scrolled is always reported, and PageChanged is added only when the current page differs
    // from before.
    pageChanged(notify::PageViewScrolled | (pageNumber() != before ? notify::PageViewPageChanged : 0));
}

int AVPageView::drawingPage() const
{
    // A negative or out-of-range drawing page falls back to the current page, which is what the
    // point and rectangle conversions below use.
    return m_drawingPage >= 0 && m_drawingPage < pageCount() ? m_drawingPage : pageNumber();
}

void AVPageView::setDrawingPage(int page) { m_drawingPage = page; }

DoubleMatrix AVPageView::pageToDeviceMatrix(int page) const
{
    Placed placed;
    // A page without a placement yields a default-constructed matrix.
    if (!placedRect(page, placed))
        return {};
    const PageGeometry g = m_pages.geometry(page);
    const ASFixedRect box = fixedRectNormalize(g.box);
    const double llx = fixedToDouble(box.left), lly = fixedToDouble(box.bottom);
    const double urx = fixedToDouble(box.right), ury = fixedToDouble(box.top);
    const double z = m_zoom;
    const double ox = placed.x - m_scrollX, oy = placed.y - m_scrollY;
    // Each case puts one corner of the rotated box at the placed rectangle's device top-left (ox,
    // oy). In the unrotated case, assuming the usual a, b, c, d, h, v order, (llx, ury) maps to
    // (ox, oy) and y is flipped, because page y grows upward while device y grows downward.
    switch (normalisedRotation(g.rotation)) {
    case 90:
        return {0, z, z, 0, ox - lly * z, oy - llx * z};
    case 180:
        return {-z, 0, 0, z, ox + urx * z, oy - lly * z};
    case 270:
        return {0, -z, -z, 0, ox + ury * z, oy + urx * z};
    default:
        return {z, 0, 0, -z, ox - llx * z, oy + ury * z};
    }
}

DoubleMatrix AVPageView::deviceToPageMatrix(int page) const
{
    DoubleMatrix inverse;
    doubleMatrixInvert(pageToDeviceMatrix(page), inverse);
    return inverse;
}

AVDevRect AVPageView::pageDeviceRect(int page) const
{
    Placed placed;
    if (!placedRect(page, placed))
        return {};
    return {toDevice(placed.x - m_scrollX), toDevice(placed.y - m_scrollY), toDevice(placed.x + placed.width - m_scrollX),
            toDevice(placed.y + placed.height - m_scrollY)};
}

int AVPageView::pageAtPoint(AVDevPoint point) const
{
    // Adds the scroll offsets to get canvas coordinates. The right and bottom edges are excluded,
    // so a shared boundary belongs to only one page.
    const double x = point.x + m_scrollX, y = point.y + m_scrollY;
    for (const Placed& p : layout())
        if (x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height)
            return p.page;
    return -1;
}

AVDevPoint AVPageView::pagePointToDevice(const ASFixedPoint& point) const
{
    double x, y;
    doubleMatrixTransform(pageToDeviceMatrix(drawingPage()), fixedToDouble(point.h), fixedToDouble(point.v), x, y);
    return {toDevice(x), toDevice(y)};
}

ASFixedPoint AVPageView::devicePointToPage(AVDevPoint point) const
{
    double x, y;
    doubleMatrixTransform(deviceToPageMatrix(drawingPage()), point.x, point.y, x, y);
    return {fixedFromDouble(x), fixedFromDouble(y)};
}

AVDevRect AVPageView::pageRectToDevice(const ASFixedRect& rect) const
{
    const DoubleMatrix m = pageToDeviceMatrix(drawingPage());
    double x1, y1, x2, y2;
    // Two opposite corners are transformed and then normalised, because rotation and the y flip
    // can swap which corner ends up top-left.
    doubleMatrixTransform(m, fixedToDouble(rect.left), fixedToDouble(rect.top), x1, y1);
    doubleMatrixTransform(m, fixedToDouble(rect.right), fixedToDouble(rect.bottom), x2, y2);
    return normalised({toDevice(x1), toDevice(y1), toDevice(x2), toDevice(y2)});
}

ASFixedRect AVPageView::deviceRectToPage(const AVDevRect& rect) const
{
    const DoubleMatrix m = deviceToPageMatrix(drawingPage());
    double x1, y1, x2, y2;
    doubleMatrixTransform(m, rect.left, rect.top, x1, y1);
    doubleMatrixTransform(m, rect.right, rect.bottom, x2, y2);
    return fixedRectNormalize({fixedFromDouble(x1), fixedFromDouble(y1), fixedFromDouble(x2), fixedFromDouble(y2)});
}

void AVPageView::invalidateRect(const AVDevRect* rect)
{
    // A null rectangle means the whole aperture. The area is clipped to the aperture, and anything
    // empty after clipping is ignored.
    AVDevRect area = rect ? normalised(*rect) : aperture();
    area = {std::max(area.left, 0), std::max(area.top, 0), std::min(area.right, m_apertureWidth),
            std::min(area.bottom, m_apertureHeight)};
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    // Pending areas merge into their bounding box until drawNow runs.
    m_invalidArea = m_invalid ? unite(m_invalidArea, area) : area;
    m_invalid = true;
}

void AVPageView::drawNow()
{
    if (!m_invalid)
        return;
    // The area is copied and the flag cleared before drawing, so invalidations made by the draw
    // callback stay pending for the next drawNow.
    const AVDevRect area = m_invalidArea;
    m_invalid = false;
    ++m_draws;
    m_surface->clear(area);
    if (m_draw)
        m_draw(*this, area);
}

void AVPageView::invertRectOutline(const AVDevRect& rect)
{
    const AVDevRect outline = normalised(rect);
    // Inverting the same outline twice takes it off the list again, as repeated inversion cancels
    // out.
    const auto shown = std::find(m_inverted.begin(), m_inverted.end(), outline);
    if (shown != m_inverted.end())
        m_inverted.erase(shown);
    else
        m_inverted.push_back(outline);
    // The outline's pixels lie on its edges, which a rectangle of no width
    // still has.
    const AVDevRect area{outline.left, outline.top, outline.right + 1, outline.bottom + 1};
    invalidateRect(&area);
}

void AVPageView::pageChanged(int16_t how) { sendNotification<notify::AVPageViewDidChange>(this, how); }

} // namespace host
