/*
 * Checks how a page point reaches device space: it first goes through the given matrix in page
 * space and then through a page view's mapping, with y growing downward. A one-page view at zoom 1
 * serves as that mapping. A second test shows that InflateAVRect uses only the low 16 bits of its
 * amount.
 */
#include <gtest/gtest.h>

#include "Libraries/Corvale/Utilities/UAcroMatrixUtils.h"
#include "host/view_page_view.h"

using namespace host;

namespace {
// Builds a view over a single page with the box {0, 792, 612, 0} and no document behind it.
AVPageView letterView()
{
    PageSource pages;
    pages.count = [] { return 1; };
    pages.geometry = [](int) { return PageGeometry{{0, fixedFromDouble(792), fixedFromDouble(612), 0}, 0}; };
    return AVPageView(nullptr, pages);
}
} // namespace

TEST(DeviceSpace, PointsGoThroughTheMatrixThenTheViewsMapping)
{
    AVPageView view = letterView();
    view.zoomTo(ZoomNoVary, 1.0);
    const AVDevRect page = view.pageDeviceRect(0);
    AVDevPoint out;
    // Shift by (10, 20) in page space: page (0, 792) is the top-left corner.
    UAcroMatrixUtils::TransformPointToDevice(&view, CAcroMatrix(1, 0, 0, 1, 10, 20), 0, 772, out, 1);
    EXPECT_EQ(out, (AVDevPoint{page.left + 10, page.top}));
    // The y axis points down in device space.
    AVDevPoint lower;
    UAcroMatrixUtils::TransformPointToDevice(&view, CAcroMatrix(), 0, 692, lower, 0);
    // y = 692 is 100 below the top at 792, so at zoom 1 the device point lies 100 pixels below
    // page.top.
    EXPECT_EQ(lower.y - page.top, 100);
}

TEST(DeviceSpace, InflateTakesTheAmountAsSixteenBits)
{
    // 65537 is 0x10001, whose low 16 bits are 1, so it inflates like 1. A positive amount moves
    // each side outward by that amount, and -2 moves each side inward by 2.
    const struct { long amount; AVDevRect expected; } cases[] = {
        {1, {9, 19, 31, 41}},
        {65537, {9, 19, 31, 41}},
        {-2, {12, 22, 28, 38}},
    };
    for (const auto& c : cases) {
        AVDevRect r{10, 20, 30, 40};
        UAcroBoxUtils::InflateAVRect(r, c.amount);
        EXPECT_EQ(r, c.expected) << c.amount;
    }
}
