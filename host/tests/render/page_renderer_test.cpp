// Page images: size by zoom, turns, and what is drawn where.
#include <functional>
#include <gtest/gtest.h>

#include "TextPdf.h"
#include "host/core.h"
#include "host/fonts.h"
#include "host/render.h"
#include "../pd/pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;

namespace {

// A 200 x 100 point page (or another size) with its lower left quarter
// painted black.
QByteArray quarterPage(int rotate = 0, double width = 200, double height = 100)
{
    testsupport::TextPdfPage page;
    page.width = width;
    page.height = height;
    page.rotate = rotate;
    // The rectangle always runs 100 by 50 points from the origin, so it is a quarter only of the
    // default 200 by 100 page.
    page.content = "0 g 0 0 100 50 re f\n";
    const std::string bytes = testsupport::buildTextPdf({page});
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A gray level below 64 counts as black, so pale edge pixels are not counted.
bool isBlack(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 64; }

} // namespace

TEST(PageRenderer, DrawsThePageAtTheZoom)
{
    // Zoom 2 doubles the 200 by 100 page to 400 by 200. The black quarter covers columns below 200
    // and rows from 100 to 200, since rows count downward.
    const QImage image = renderPage(quarterPage(), 0, 2.0);
    ASSERT_EQ(image.size(), QSize(400, 200));
    EXPECT_TRUE(isBlack(image, 50, 150));   // lower left
    EXPECT_FALSE(isBlack(image, 300, 50));  // upper right
    EXPECT_FALSE(isBlack(image, 300, 150)); // lower right
}

TEST(PageRenderer, TurnsThePageClockwise)
{
    // A quarter turn brings the lower left corner to the upper left.
    const QImage turned = renderPage(quarterPage(), 0, 1.0, 90);
    // At zoom 1 the turn swaps the size to 100 by 200. The black 100 by 50 area becomes 50 by 100
    // at the top left, so (25, 50) is inside it and (75, 150) is outside.
    ASSERT_EQ(turned.size(), QSize(100, 200));
    EXPECT_TRUE(isBlack(turned, 25, 50));
    EXPECT_FALSE(isBlack(turned, 75, 150));
    // The page's own /Rotate counts first; -90 undoes it.
    EXPECT_EQ(renderPage(quarterPage(90), 0, 1.0), turned);
    EXPECT_EQ(renderPage(quarterPage(90), 0, 1.0, -90), renderPage(quarterPage(), 0, 1.0));
    // 450 is 360 + 90, so it must match the quarter turn.
    EXPECT_EQ(renderPage(quarterPage(), 0, 1.0, 450), turned);
}

TEST(PageRenderer, DrawsTextInAnEmbeddedSystemFont)
{
    const std::optional<SystemFont> font = findSystemFont("NimbusSans-Regular");
    ASSERT_TRUE(font.has_value());
    testsupport::TextPdfPage page;
    page.width = 200;
    page.height = 50;
    page.content = testsupport::showText("F1", 30, 10, 15, "Ink");
    const std::string bytes = testsupport::buildTextPdfWithFont(page, [&](const CosDoc& doc) { return makeSystemFontDictionary(doc, *font, true); });
    const QImage image = renderPage(QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), 0, 1.0);
    // Dark pixels are counted over the whole image; more than 50 shows the text was drawn.
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += isBlack(image, x, y);
    EXPECT_GT(inked, 50);
}

TEST(PageRenderer, RefusesBadRequestsWithHostErrors)
{
    const QByteArray bytes = quarterPage();
    const PageRenderer renderer(bytes);
    EXPECT_EQ(renderer.pageCount(), 1);
    // The file has one page, so index 1 is out of range. Below, 45 is not a multiple of 90, zooms
    // 0 and 65 are refused, the 14400 point page is refused at zoom 1, and bytes that are not a
    // PDF fail when the renderer is constructed.
    EXPECT_EQ(codeOf([&] { renderer.render(1, 1.0); }), errors::PDPageRange);
    EXPECT_EQ(codeOf([&] { renderer.render(0, 1.0, 45); }), errors::BadParameter);
    EXPECT_EQ(codeOf([&] { renderer.render(0, 0.0); }), errors::BadParameter);
    EXPECT_EQ(codeOf([&] { renderer.render(0, 65.0); }), errors::BadParameter);
    EXPECT_EQ(codeOf([] { renderPage(quarterPage(0, 14400, 14400), 0, 1.0); }), errors::BadParameter);
    EXPECT_EQ(codeOf([] { PageRenderer bad(QByteArray("no pdf here")); }), errors::PDDocOpen);
}
