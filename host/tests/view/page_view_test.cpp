/*
 * Tests AVPageView on its own, without documents. Each view reads a PageSource whose two callbacks
 * give the page count and each page's geometry, a page rectangle and a rotation. The tests check
 * the page-to-device mapping, the layouts, scrolling, fit zooms, change notifications,
 * invalid-area redraws and outline inversion. Device y grows downwards. The expected numbers
 * assume an aperture 800 wide and 1000 high unless setApertureSize changes it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "host/notifications.h"
#include "host/view_page_view.h"

using namespace host;

namespace {

// Takes lower-left and upper-right corners but builds the rectangle as left, top, right, bottom.
// For example, box(10, 20, 110, 220) gives {10, 220, 110, 20}.
ASFixedRect box(double llx, double lly, double urx, double ury)
{
    return {fixedFromDouble(llx), fixedFromDouble(ury), fixedFromDouble(urx), fixedFromDouble(lly)};
}

// A view over fixed pages.
struct Pages {
    // The source lambdas capture this, so a Pages must outlive every view built from it.
    std::vector<PageGeometry> geometry;
    PageSource source()
    {
        // The page lookup uses at(), so an out-of-range index throws std::out_of_range instead of
        // reading past the vector.
        return {[this] { return static_cast<int>(geometry.size()); }, [this](int page) { return geometry.at(page); }};
    }
};

TEST(PageViewTest, PageCornersLandWhereTheRotationPutsThem)
{
    struct Case {
        int rotation;
        AVDevPoint topLeftCorner; // where the page's own top-left corner goes, relative to the shown page
    };
    // At zoom 2 the 100 by 200 point page shows as 200 by 400 device units, which gives w and h.
    const double z = 2;
    const double w = 100 * z, h = 200 * z;
    // A rotation of -90 behaves as 270, and 450 behaves as 90. A quarter turn of 90 takes the
    // top-left corner to the top right of the shown page, at (h, 0).
    const Case cases[] = {
        {0, {0, 0}},
        {90, {static_cast<AVDevCoord>(h), 0}},
        {180, {static_cast<AVDevCoord>(w), static_cast<AVDevCoord>(h)}},
        {270, {0, static_cast<AVDevCoord>(w)}},
        {-90, {0, static_cast<AVDevCoord>(w)}},
        {450, {static_cast<AVDevCoord>(h), 0}},
    };
    for (const Case& c : cases) {
        Pages pages{{{box(10, 20, 110, 220), c.rotation}}};
        AVPageView view(nullptr, pages.source());
        view.zoomTo(ZoomNoVary, z);
        const AVDevRect shown = view.pageDeviceRect(0);
        // In C++, -90 % 180 is -90 and 450 % 180 is 90, so both count as turned.
        const bool turned = c.rotation % 180 != 0;
        EXPECT_EQ(shown.right - shown.left, turned ? h : w) << c.rotation;
        EXPECT_EQ(shown.bottom - shown.top, turned ? w : h) << c.rotation;
        // For rotation 0 the shown width is 200, so left is (800 - 200) / 2 = 300.
        EXPECT_EQ(shown.left, (800 - (shown.right - shown.left)) / 2) << "centred in the aperture";
        EXPECT_EQ(shown.top, 0);

        // (10, 220) is the page's own top-left corner, since the box spans 10..110 across and
        // 20..220 up.
        const AVDevPoint corner = view.pagePointToDevice({fixedFromDouble(10), fixedFromDouble(220)});
        EXPECT_EQ(corner, (AVDevPoint{shown.left + c.topLeftCorner.x, shown.top + c.topLeftCorner.y})) << c.rotation;

        const ASFixedRect inPage = box(30, 40, 70, 90);
        const AVDevRect device = view.pageRectToDevice(inPage);
        EXPECT_LE(device.left, device.right);
        EXPECT_LE(device.top, device.bottom);
        // Page-to-device and back must round-trip exactly in fixed point for every rotation.
        EXPECT_EQ(view.deviceRectToPage(device), inPage) << c.rotation;
        const ASFixedPoint back = view.devicePointToPage(corner);
        EXPECT_EQ(back, (ASFixedPoint{fixedFromDouble(10), fixedFromDouble(220)})) << c.rotation;
    }
}

TEST(PageViewTest, UnrotatedMappingFollowsTheDocumentedFormulaWithYDownwards)
{
    Pages pages{{{box(0, 0, 612, 792), 0}}};
    AVPageView view(nullptr, pages.source());
    view.setApertureSize(612, 792);
    const DoubleMatrix m = view.pageToDeviceMatrix(0);
    // The matrix maps device y to 792 minus page y with no scaling. For example, page (72, 700)
    // maps to device (72, 92).
    EXPECT_EQ(m, (DoubleMatrix{1, 0, 0, -1, 0, 792}));
    EXPECT_EQ(view.pagePointToDevice({fixedFromDouble(72), fixedFromDouble(700)}), (AVDevPoint{72, 92}));
    // The device rectangle is given with left > right and top > bottom. It normalises to x 40..100
    // and y 10..50, and the y range maps to page 792 - 50 = 742 up to 792 - 10 = 782.
    const ASFixedRect picked = view.deviceRectToPage({100, 50, 40, 10});
    EXPECT_EQ(picked, box(40, 742, 100, 782)) << "a drag in any direction gives the same page rectangle";
}

TEST(PageViewTest, OneColumnShowsTheVisiblePagesAndGoToPageScrollsToThePage)
{
    Pages pages;
    for (int i = 0; i < 5; ++i)
        pages.geometry.push_back({box(0, 0, 600, 800), 0});
    AVPageView view(nullptr, pages.source());
    view.setLayoutMode(LayoutOneColumn);
    EXPECT_EQ(view.firstVisiblePage(), 0);
    // Page 1 starts at 800 plus the gap, which is still within the 1000-high aperture, so two
    // pages are visible.
    EXPECT_EQ(view.lastVisiblePage(), 1);
    EXPECT_EQ(view.pageDeviceRect(1).top, 800 + AVPageView::PageGap);

    view.goToPage(2);
    EXPECT_EQ(view.pageNumber(), 2);
    EXPECT_EQ(view.pageDeviceRect(2).top, 0);
    EXPECT_EQ(view.firstVisiblePage(), 2);
    EXPECT_EQ(view.lastVisiblePage(), 3);
    // After scrolling, page 3 begins at 800 plus PageGap, so device y 900 falls on it.
    EXPECT_EQ(view.pageAtPoint({300, 900}), 3);
    // The 600-wide page is centred in 800, so it starts at x 100 and x 10 misses it.
    EXPECT_EQ(view.pageAtPoint({10, 10}), -1) << "beside the page";

    view.goToPage(99);
    EXPECT_EQ(view.pageNumber(), 4) << "clamped to the last page";
    EXPECT_EQ(view.lastVisiblePage(), 4);
    // The view cannot scroll page 4 to the top, so its bottom meets the aperture bottom at 1000.
    EXPECT_EQ(view.pageDeviceRect(4).bottom, 1000) << "scrolling stops at the end of the canvas";

    view.scrollTo(0, 0);
    EXPECT_EQ(view.pageNumber(), 0) << "the topmost visible page becomes current";

    // Single page mode shows only the current page, placed at the top.
    view.setLayoutMode(LayoutSinglePage);
    view.goToPage(3);
    EXPECT_EQ(view.firstVisiblePage(), 3);
    EXPECT_EQ(view.lastVisiblePage(), 3);
    EXPECT_EQ(view.pageDeviceRect(3).top, 0);
}

TEST(PageViewTest, AZoomedSinglePageScrollsWithinItselfAndStaysCurrent)
{
    Pages pages;
    for (int i = 0; i < 3; ++i)
        pages.geometry.push_back({box(0, 0, 600, 800), 0});
    AVPageView view(nullptr, pages.source());
    view.setLayoutMode(LayoutSinglePage);
    view.goToPage(1);
    view.zoomTo(ZoomNoVary, 2);
    // At zoom 2 the 600 by 800 page becomes a 1200 by 1600 canvas.
    EXPECT_EQ(view.canvasSize(), (AVDevPoint{1200, 1600}));

    view.scrollTo(100, 300);
    EXPECT_EQ(view.scrollPosition(), (AVDevPoint{100, 300}));
    EXPECT_EQ(view.pageNumber(), 1);
    // The scroll offset shifts the page rectangle by its negative.
    EXPECT_EQ(view.pageDeviceRect(1).top, -300);
    EXPECT_EQ(view.pageDeviceRect(1).left, -100);

    view.scrollTo(5000, 5000);
    // The largest scroll is canvas minus aperture: 1200 - 800 = 400 across and 1600 - 1000 = 600
    // down.
    EXPECT_EQ(view.scrollPosition(), (AVDevPoint{1200 - 800, 1600 - 1000})) << "clamped to the page";
    view.goToPage(2);
    // Changing page resets the scroll to the origin.
    EXPECT_EQ(view.scrollPosition(), (AVDevPoint{0, 0}));
}

TEST(PageViewTest, TwoColumnModesPairThePages)
{
    Pages pages;
    for (int i = 0; i < 3; ++i)
        pages.geometry.push_back({box(0, 0, 300, 400), 0});
    AVPageView view(nullptr, pages.source());
    view.setLayoutMode(LayoutTwoColumnLeft);
    // In LayoutTwoColumnLeft, pages 0 and 1 share a row, left then right, and page 2 starts the
    // next row.
    EXPECT_EQ(view.pageDeviceRect(0).top, view.pageDeviceRect(1).top);
    EXPECT_LT(view.pageDeviceRect(0).left, view.pageDeviceRect(1).left);
    EXPECT_GT(view.pageDeviceRect(2).top, view.pageDeviceRect(0).top);

    view.setLayoutMode(LayoutTwoColumnRight);
    // In LayoutTwoColumnRight, page 0 stands alone on the first row and pages 1 and 2 pair below.
    // Page 0 shares its column with page 2.
    EXPECT_EQ(view.pageDeviceRect(1).top, view.pageDeviceRect(2).top);
    EXPECT_GT(view.pageDeviceRect(1).top, view.pageDeviceRect(0).top);
    EXPECT_EQ(view.pageDeviceRect(0).left, view.pageDeviceRect(2).left) << "page 1 alone on the right";
}

TEST(PageViewTest, FitZoomsUseTheCurrentPageAndTheAperture)
{
    struct Case {
        AVZoomType type;
        int rotation;
        double zoom;
    };
    // The aperture is 800 by 1000 and the page 600 by 800. Fit width is 800/600, fit height is
    // 1000/800 = 1.25, and fit page takes the smaller, 1.25. Turned 90 degrees the page is 800 by
    // 600, so fit width is 1 and fit page is min(1, 1000/600) = 1.
    const Case cases[] = {
        {ZoomFitPage, 0, 1.25},   {ZoomFitWidth, 0, 800.0 / 600}, {ZoomFitHeight, 0, 1.25},
        {ZoomFitWidth, 90, 1.0},  {ZoomFitPage, 90, 1.0},          {ZoomNoVary, 0, 1.0},
    };
    for (const Case& c : cases) {
        Pages pages{{{box(0, 0, 600, 800), c.rotation}}};
        AVPageView view(nullptr, pages.source());
        // The zoom argument is 0 in every row. For ZoomNoVary the expected 1.0 shows that 0 is not
        // taken as the zoom.
        view.zoomTo(c.type, 0);
        EXPECT_DOUBLE_EQ(view.zoom(), c.zoom) << c.type << " " << c.rotation;
    }
    Pages pages{{{box(0, 0, 600, 800), 0}}};
    AVPageView view(nullptr, pages.source());
    view.zoomTo(ZoomNoVary, 1000);
    EXPECT_DOUBLE_EQ(view.zoom(), AVPageView::MaxZoom);
    view.zoomTo(ZoomFitPage, 0);
    // A fit zoom is recomputed when the aperture changes: min(300/600, 1000/800) = 0.5.
    view.setApertureSize(300, 1000);
    EXPECT_DOUBLE_EQ(view.zoom(), 0.5) << "a fit zoom follows the aperture";
}

std::vector<int16_t> gChanges;
// Logs each AVPageViewDidChange flag word so the test can check the first and last changes.
void pageViewChanged(AVPageView*, int16_t how, void*) { gChanges.push_back(how); }

TEST(PageViewTest, ChangesAreNotifiedAndRedrawsCoverTheInvalidatedArea)
{
    Pages pages{{{box(0, 0, 600, 800), 0}, {box(0, 0, 600, 800), 0}}};
    AVPageView view(nullptr, pages.source());
    int draws = 0;
    AVDevRect drawn;
    view.setDrawProc([&](AVPageView&, const AVDevRect& area) {
        ++draws;
        drawn = area;
    });
    // Draws once so earlier invalidation is flushed before the notifications are watched.
    view.drawNow();
    const ASAtom owner = atomFromString("Test::PageView");
    gChanges.clear();
    registerNotification<notify::AVPageViewDidChange>(pageViewChanged, owner, nullptr);
    view.goToPage(1);
    // The repeated goToPage to the same page is made, but only the first and last logged entries
    // are checked.
    view.goToPage(1);
    view.zoomTo(ZoomNoVary, 2);
    unregisterNotificationsOf(owner);
    ASSERT_FALSE(gChanges.empty());
    EXPECT_EQ(gChanges.front(), notify::PageViewPageChanged);
    EXPECT_TRUE(gChanges.back() & notify::PageViewZoomChanged);

    // Flushes the redraw the page and zoom changes left, so the draw count below counts only the
    // invalidations that follow.
    view.drawNow();
    draws = 0;
    // A null rectangle invalidates the whole aperture.
    view.invalidateRect(nullptr);
    view.drawNow();
    EXPECT_EQ(drawn, view.aperture());
    const AVDevRect a{10, 10, 20, 20}, b{50, 5, 60, 15};
    view.invalidateRect(&a);
    view.invalidateRect(&b);
    // Invalid areas are joined into one bounding rectangle: left min(10, 50), top min(10, 5),
    // right max(20, 60), bottom max(20, 15).
    EXPECT_EQ(view.invalidArea(), (AVDevRect{10, 5, 60, 20}));
    view.drawNow();
    // The first draw clears the invalid area, so the second draws nothing.
    view.drawNow();
    EXPECT_EQ(draws, 2) << "nothing left to draw the second time";
    EXPECT_EQ(drawn, (AVDevRect{10, 5, 60, 20}));
    const AVDevRect outside{-50, -50, -10, -10};
    // A rectangle wholly outside the aperture adds nothing to the invalid area.
    view.invalidateRect(&outside);
    EXPECT_FALSE(view.hasInvalidArea());
}

TEST(PageViewTest, ADocumentWithoutPagesShowsNothing)
{
    Pages none;
    AVPageView view(nullptr, none.source());
    // With no pages the current page is -1. The calls that follow must not fail and leave nothing
    // visible.
    EXPECT_EQ(view.pageNumber(), -1);
    view.goToPage(3);
    view.zoomTo(ZoomFitPage, 0);
    view.setLayoutMode(LayoutOneColumn);
    EXPECT_EQ(view.firstVisiblePage(), -1);
    EXPECT_EQ(view.pageAtPoint({1, 1}), -1);
}

} // namespace

TEST(PageViewTest, AnOutlineInvertedTwiceIsErasedAndEachInversionIsRedrawn)
{
    Pages pages;
    pages.geometry = {{box(0, 0, 100, 100), 0}};
    AVPageView view(nullptr, pages.source());
    // Draws first so the invalid area afterwards comes only from the inversion.
    view.drawNow();
    view.invertRectOutline({50, 60, 10, 20});
    EXPECT_EQ(view.invertedOutlines(), (std::vector<AVDevRect>{{10, 20, 50, 60}}));
    ASSERT_TRUE(view.hasInvalidArea());
    // The outline is normalised to {10, 20, 50, 60}, and the invalid area reaches one unit further
    // right and down, to 51 and 61.
    EXPECT_EQ(view.invalidArea(), (AVDevRect{10, 20, 51, 61}));
    view.invertRectOutline({30, 30, 30, 30});
    // Inverting an outline that is already inverted removes it, even when given in normalised
    // form. The degenerate {30, 30, 30, 30} is kept until it too is inverted a second time.
    view.invertRectOutline({10, 20, 50, 60});
    EXPECT_EQ(view.invertedOutlines(), (std::vector<AVDevRect>{{30, 30, 30, 30}}));
    view.invertRectOutline({30, 30, 30, 30});
    EXPECT_TRUE(view.invertedOutlines().empty());
}
