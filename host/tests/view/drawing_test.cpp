// Drawing over a page view: fills, outlines, inversions and text land on the
// view's surface, in device space, until that area is drawn again.
#include <gtest/gtest.h>

#include <QPainter>

#include "host/view_drawing.h"
#include "host/view_page_view.h"

using namespace host;

namespace {

// A page source with one page, where every index asked for gets the same fixed geometry.
PageSource onePage()
{
    return {[] { return 1; }, [](int) { return PageGeometry{{0, fixedFromInt(200), fixedFromInt(100), 0}, 0}; }};
}

PDColorValue rgb(double r, double g, double b)
{
    // The fourth component is unused for RGB and left at 0.
    return {PDColorSpace::RGB, {fixedFromDouble(r), fixedFromDouble(g), fixedFromDouble(b), 0}};
}

// The surface as a person sees it over a white page.
QImage shownOverWhite(AVPageView& view)
{
    // The image is as large as the aperture's right and bottom, so device coordinates index pixels
    // directly.
    QImage screen(view.aperture().right, view.aperture().bottom, QImage::Format_RGB32);
    screen.fill(Qt::white);
    QPainter painter(&screen);
    paintOverPages(painter, view, view.aperture());
    return screen;
}

TEST(PageViewDrawingTest, FillsAndOutlinesUseTheCurrentColour)
{
    AVPageView view(nullptr, onePage());
    view.setApertureSize(100, 80);
    // The current colour starts black, so its first component is 0.
    EXPECT_EQ(pageViewGetColor(&view).value[0], 0) << "black at first";
    const PDColorValue red = rgb(1, 0, 0);
    pageViewSetColor(&view, &red);
    pageViewDrawRect(&view, {10, 10, 20, 20});
    const PDColorValue blue = rgb(0, 0, 1);
    pageViewSetColor(&view, &blue);
    pageViewDrawRectOutline(&view, {40, 10, 80, 50}, 2, nullptr, 0);

    const QImage shown = shownOverWhite(view);
    // The fill starts at 10, so pixel 9 stays white.
    EXPECT_EQ(shown.pixel(15, 15), qRgb(255, 0, 0));
    EXPECT_EQ(shown.pixel(9, 9), qRgb(255, 255, 255));
    // The 2-unit outline of a rectangle starting at x 40 covers pixels 40 and 41, both inside the
    // rectangle, and nothing beyond them.
    EXPECT_EQ(shown.pixel(40, 30), qRgb(0, 0, 255)) << "outer edge of the 2-unit line";
    EXPECT_EQ(shown.pixel(41, 30), qRgb(0, 0, 255)) << "inner edge";
    EXPECT_EQ(shown.pixel(42, 30), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(60, 30), qRgb(255, 255, 255)) << "an outline leaves the inside alone";
}

TEST(PageViewDrawingTest, ADashedOutlineLeavesGaps)
{
    AVPageView view(nullptr, onePage());
    view.setApertureSize(100, 80);
    const ASFixed dash[] = {fixedFromInt(4), fixedFromInt(4)};
    // A dash of 4 on and 4 off along the 100-unit top edge should draw about half of row 0 in the
    // default black. The bounds of 30 and 70 leave slack around that half.
    pageViewDrawRectOutline(&view, {0, 0, 100, 40}, 2, dash, 2);
    const QImage shown = shownOverWhite(view);
    int drawn = 0;
    for (int x = 0; x < 100; ++x)
        drawn += shown.pixel(x, 0) == qRgb(0, 0, 0);
    EXPECT_GT(drawn, 30);
    EXPECT_LT(drawn, 70);
}

TEST(PageViewDrawingTest, InvertingTwiceRestoresTheView)
{
    AVPageView view(nullptr, onePage());
    view.setApertureSize(100, 80);
    pageViewInvertRect(&view, {10, 10, 30, 30}, true);
    EXPECT_EQ(shownOverWhite(view).pixel(20, 20), qRgb(0, 0, 0));
    // The second rectangle overlaps the first from 20 to 30, so that square is inverted twice and
    // shows white, while the rest of each rectangle turns black.
    pageViewInvertRect(&view, {20, 20, 40, 40}, true);
    const QImage overlapped = shownOverWhite(view);
    EXPECT_EQ(overlapped.pixel(25, 25), qRgb(255, 255, 255)) << "inverted twice";
    EXPECT_EQ(overlapped.pixel(35, 35), qRgb(0, 0, 0));
    // Inverting both again in the same order returns every pixel to white.
    pageViewInvertRect(&view, {10, 10, 30, 30}, true);
    pageViewInvertRect(&view, {20, 20, 40, 40}, true);
    const QImage restored = shownOverWhite(view);
    for (const QPoint p : {QPoint(15, 15), QPoint(25, 25), QPoint(35, 35)})
        EXPECT_EQ(restored.pixel(p), qRgb(255, 255, 255));
}

TEST(PageViewDrawingTest, RubberBandOutlinesShowInvertedOnTheirEdgesUntilInvertedAgain)
{
    AVPageView view(nullptr, onePage());
    view.setApertureSize(100, 80);
    view.invertRectOutline({10, 10, 20, 16});
    const QImage shown = shownOverWhite(view);
    // The band's corners and a point on its bottom edge are inverted, so the edges include the
    // right and bottom coordinates 20 and 16. A point inside and a point past the corner stay
    // white.
    for (const QPoint corner : {QPoint(10, 10), QPoint(20, 10), QPoint(10, 16), QPoint(20, 16), QPoint(15, 16)})
        EXPECT_EQ(shown.pixel(corner), qRgb(0, 0, 0)) << corner.x() << "," << corner.y();
    EXPECT_EQ(shown.pixel(15, 12), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(21, 17), qRgb(255, 255, 255));

    view.drawNow();
    EXPECT_EQ(shownOverWhite(view).pixel(10, 10), qRgb(0, 0, 0)) << "a redraw keeps the band";
    // Inverting the same outline again undoes it.
    view.invertRectOutline({10, 10, 20, 16});
    EXPECT_EQ(shownOverWhite(view).pixel(10, 10), qRgb(255, 255, 255));
}

TEST(PageViewDrawingTest, DrawingAnAreaAgainClearsItAndTheChangesAreAnnounced)
{
    AVPageView view(nullptr, onePage());
    view.setApertureSize(100, 80);
    view.drawNow(); // the new aperture is drawn; nothing is invalid now
    std::vector<AVDevRect> announced;
    // The changed proc is called once per drawing operation, with the rectangle that operation
    // touched.
    view.surface().setChangedProc([&](const AVDevRect& area) { announced.push_back(area); });
    pageViewDrawRect(&view, {0, 0, 10, 10});
    pageViewDrawRect(&view, {50, 50, 60, 60});
    ASSERT_EQ(announced.size(), 2u);
    EXPECT_EQ(announced[1], (AVDevRect{50, 50, 60, 60}));

    const AVDevRect first{0, 0, 20, 20};
    // Invalidating and redrawing 0..20 wipes out the first fill only.
    view.invalidateRect(&first);
    view.drawNow();
    const QImage shown = shownOverWhite(view);
    EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(shown.pixel(55, 55), qRgb(0, 0, 0)) << "outside the drawn area";

    // Resizing the aperture leaves the surface blank.
    view.setApertureSize(120, 90);
    EXPECT_TRUE(view.surface().isBlank());
}

TEST(PageViewDrawingTest, TextStaysInsideItsRectangle)
{
    AVPageView view(nullptr, onePage());
    view.setApertureSize(200, 100);
    // Five lines at size 12 cannot fit in a rectangle 30 units high; the test requires the part
    // that does not fit to be cut off rather than drawn outside.
    pageViewDrawText(&view, {10, 10, 110, 40}, "report.pdf\nTitle\nSubject\nAuthor\nKeywords", 12);
    const QImage shown = shownOverWhite(view);
    int inside = 0, outside = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const bool dark = qGray(shown.pixel(x, y)) < 128;
            const bool in = x >= 10 && x < 110 && y >= 10 && y < 40;
            (in ? inside : outside) += dark;
        }
    EXPECT_GT(inside, 20);
    EXPECT_EQ(outside, 0);
}

TEST(PageViewDrawingTest, ColoursOfEverySpaceBecomeRgb)
{
    const auto f = [](double v) { return fixedFromDouble(v); };
    // Components scale to 0..255 with rounding, so gray 0.5 gives 128. CMYK with full magenta and
    // yellow gives red, and full black gives black. Values outside 0..1 are clamped before
    // scaling.
    EXPECT_EQ(rgbOfColor({PDColorSpace::Gray, {f(0.5), 0, 0, 0}}), qRgb(128, 128, 128));
    EXPECT_EQ(rgbOfColor({PDColorSpace::RGB, {f(1), f(0.5), 0, 0}}), qRgb(255, 128, 0));
    EXPECT_EQ(rgbOfColor({PDColorSpace::CMYK, {0, f(1), f(1), 0}}), qRgb(255, 0, 0));
    EXPECT_EQ(rgbOfColor({PDColorSpace::CMYK, {0, 0, 0, f(1)}}), qRgb(0, 0, 0));
    EXPECT_EQ(rgbOfColor({PDColorSpace::RGB, {f(2), f(-1), 0, 0}}), qRgb(255, 0, 0)) << "clamped";
}

} // namespace
