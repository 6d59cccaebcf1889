// The page view on screen: pages drawn at the model's zoom where the model
// places them, zoom and fit commands, page changes in both layouts, turned
// pages, a change to the document showing at once, and the status bar
// following the page and the page count whoever changes them.
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "TextPdf.h"
#include "ViewCommands.h"
#include "WorkbenchFixture.h"
#include "host/cos.h"
#include "host/pd.h"

using namespace workbenchtest;
using workbench::ViewCommand;

namespace {

class PageViewTest : public WorkbenchFixture {
protected:
    // Converts the front view's device rectangle for a zero-based page index into a QRect, so a
    // page's place on screen can be checked against the grabbed image.
    QRect pageRect(int page) const { return host::qrectOfDeviceRect(frontView()->pageDeviceRect(page)); }
};

TEST_F(PageViewTest, ThePageIsDrawnWhereTheModelPlacesItAndZoomCommandsChangeIt)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("handbook.pdf"))));
    QImage shown = frontImage();
    const QRect page = pageRect(0);
    // At the opening zoom one device pixel stands for one page unit, so the page's width on screen
    // equals its width on the page.
    EXPECT_EQ(page.width(), 612);
    EXPECT_GT(darkPixels(shown, page), 500) << "the page's text is drawn";
    // The strip stops two pixels short of the page's left edge, so that any edge drawn right at
    // the page's border does not count as ink beside it.
    EXPECT_EQ(darkPixels(shown, QRect(0, 0, page.left() - 2, shown.height())), 0) << "nothing beside the page";

    // Zoom steps follow the nextZoomStep table: 1.0 goes to 1.25, and 612 × 1.25 gives the 765
    // expected below.
    window->applyToFront(ViewCommand::ZoomIn);
    EXPECT_DOUBLE_EQ(frontView()->zoom(), 1.25);
    EXPECT_EQ(pageRect(0).width(), 765);
    // Two steps down go from 1.25 to 1.0 and then to 0.75.
    window->applyToFront(ViewCommand::ZoomOut);
    window->applyToFront(ViewCommand::ZoomOut);
    EXPECT_DOUBLE_EQ(frontView()->zoom(), 0.75);

    // The aperture is taken before fitting; its right and bottom serve as the visible width and
    // height, with one pixel allowed for rounding.
    const host::AVDevRect aperture = frontView()->aperture();
    window->applyToFront(ViewCommand::FitWidth);
    EXPECT_NEAR(pageRect(0).width(), aperture.right, 1);
    window->applyToFront(ViewCommand::FitPage);
    EXPECT_LE(pageRect(0).width(), aperture.right + 1);
    EXPECT_LE(pageRect(0).height(), aperture.bottom + 1);
    // Fitting the page keeps all of it in view, so at least one side must fill the aperture while
    // neither may pass it.
    EXPECT_TRUE(pageRect(0).width() >= aperture.right - 1 || pageRect(0).height() >= aperture.bottom - 1);
    shown = frontImage();
    EXPECT_GT(darkPixels(shown, pageRect(0)), 100) << "drawn again at the new zoom";
}

TEST_F(PageViewTest, PagesChangeInSinglePageAndContinuousLayouts)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("handbook.pdf"))));
    // Page numbers are zero-based here, so LastPage giving 29 is the thirtieth page; in
    // single-page layout the current page is the only one visible.
    window->goToPageOfFront(4);
    EXPECT_EQ(frontView()->pageNumber(), 4);
    EXPECT_EQ(frontView()->firstVisiblePage(), 4);
    EXPECT_EQ(frontView()->lastVisiblePage(), 4);
    window->applyToFront(ViewCommand::NextPage);
    EXPECT_EQ(frontView()->pageNumber(), 5);
    window->applyToFront(ViewCommand::LastPage);
    EXPECT_EQ(frontView()->pageNumber(), 29);

    // Scrolling past the end of a page in single-page layout turns it.
    window->applyToFront(ViewCommand::FirstPage);
    workbench::PageView* pageView = front()->pageView();
    // With the bar already at its end, one wheel notch down (delta -120) cannot scroll any further
    // and turns to the next page instead, taking FirstPage's page 0 to page 1.
    pageView->verticalScrollBar()->setValue(pageView->verticalScrollBar()->maximum());
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(pageView->viewport(), &wheel);
    EXPECT_EQ(frontView()->pageNumber(), 1);

    window->applyToFront(ViewCommand::Continuous);
    EXPECT_EQ(frontView()->layoutMode(), host::LayoutOneColumn);
    // The scroll range now spans more than 29 page heights of 792, so all of the pages stand in
    // one column.
    EXPECT_GT(pageView->verticalScrollBar()->maximum(), 29 * 792);
    // Less than a page fills the view, whatever height the window's bars
    // (and their font) leave it; page 10 starts just above the top.
    window->applyToFront(ViewCommand::FitPage);
    window->applyToFront(ViewCommand::ZoomOut);
    QScrollBar* bar = pageView->verticalScrollBar();
    // Scrolling by page 10's top plus 5 leaves that page 5 pixels above the viewport's top edge,
    // so it is the topmost page visible.
    bar->setValue(bar->value() + pageRect(10).top() + 5);
    EXPECT_EQ(frontView()->pageNumber(), 10) << "the topmost visible page is current";
    EXPECT_EQ(frontView()->lastVisiblePage(), 10 + 1);
    const QImage shown = frontImage();
    const QRect next = pageRect(11);
    ASSERT_LT(next.top() + 3, shown.height());
    // Three pixels below its top edge, in the middle, page 11 shows its white background, so the
    // following page is drawn inside the view.
    EXPECT_EQ(shown.pixel(next.center().x(), next.top() + 3), qRgb(255, 255, 255)) << "the next page shows below";
    EXPECT_GT(darkPixels(shown, pageRect(10)), 100);
}

TEST_F(PageViewTest, ATurnedPageIsShownTurned)
{
    const std::string path = scratch.file("turned.pdf");
    // A 612 × 792 page turned by 90 degrees is shown 792 wide and 612 high.
    testsupport::PdfBuilder().page(612, 792, 90).text("Turned page with a long line of text").write(path);
    ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
    const QRect page = pageRect(0);
    EXPECT_EQ(page.width(), 792);
    EXPECT_EQ(page.height(), 612);
    const QImage shown = frontImage();
    // The text runs down the page: its ink is in a tall, narrow band.
    int left = page.right(), right = page.left(), top = page.bottom(), bottom = page.top();
    for (int y = page.top(); y <= page.bottom(); ++y)
        for (int x = page.left() + 2; x < page.right() - 2; ++x)
            if (y > page.top() + 2 && y < page.bottom() - 2 && qGray(shown.pixel(x, y)) < 100) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    ASSERT_LT(left, right);
    // Text running down the page makes the ink band more than three times taller than it is wide.
    EXPECT_GT(bottom - top, 3 * (right - left));
}

TEST_F(PageViewTest, AChangeToTheDocumentIsVisibleAtOnce)
{
    const std::string path = scratch.file("plain.pdf");
    testsupport::PdfBuilder().page(400, 400).write(path);
    ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
    // The rectangle is given as left, top, right, bottom in page space, with y growing upward, so
    // it covers the square from (200,200) to (300,300) that the content stream fills below.
    const QRect square = host::qrectOfDeviceRect(frontView()->pageRectToDevice(
        {host::fixedFromInt(200), host::fixedFromInt(300), host::fixedFromInt(300), host::fixedFromInt(200)}));
    EXPECT_EQ(darkPixels(frontImage(), square), 0);

    // A command of the plug-in stamps a black square on the page.
    window->runCommand([&] {
        const host::PDDoc doc = front()->doc()->pdDoc();
        const host::PDPage page = host::acquirePage(doc, 0);
        const host::CosDoc cos = host::cosDocOf(doc);
        const host::CosObj stamp = host::cosNewStream(cos, "0 0 0 rg 200 200 100 100 re f", host::cosNewNull());
        // The page's old Contents and the new stream go into one array in that order, so the
        // square is painted over whatever the page already shows.
        const host::CosObj contents = host::cosNewArray(cos, false);
        host::cosArrayInsert(contents, 0, host::cosDictGet(page.dict(), "Contents"));
        host::cosArrayInsert(contents, 1, stamp);
        host::cosDictPut(page.dict(), "Contents", contents);
        // Without this notice the view would go on showing its earlier drawing of the page.
        host::notifyPageContentsChanged(page);
    });
    settle();
    const QImage shown = front()->pageView()->viewport()->grab().toImage();
    // The square is inset by 2 pixels and 90% of it must be dark; a 100-pixel square, for
    // instance, needs more than 96 × 96 × 9/10 = 8294 dark pixels.
    EXPECT_GT(darkPixels(shown, square.adjusted(2, 2, -2, -2)), (square.width() - 4) * (square.height() - 4) * 9 / 10);
}

TEST_F(PageViewTest, TheStatusBarFollowsThePageAndThePageCountWhoeverChangesThem)
{
    const std::string path = scratch.file("ten.pdf");
    testsupport::PdfBuilder().pages(10).write(path);
    ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
    settle();
    // The texts of every label in the status bar are joined with spaces, so the checks do not
    // depend on which label carries the page or the count.
    const auto status = [&] {
        QStringList texts;
        for (QLabel* label : window->statusBar()->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(' ').toStdString();
    };
    ASSERT_NE(status().find("Page 1 of 10"), std::string::npos) << status();

    // A search or an audit list turns the page through the model, outside
    // any command of the window.
    frontView()->goToPage(6);
    settle();
    EXPECT_NE(status().find("Page 7 of 10"), std::string::npos) << status();

    // Contents pages inserted in front.
    const host::PDDoc doc = front()->doc()->pdDoc();
    // Two pages inserted before the first take the count from 10 to 12; only the count is checked,
    // because the current page's number shifts with the insertion.
    host::createPage(doc, host::BeforeFirstPage, {0, host::fixedFromInt(792), host::fixedFromInt(612), 0});
    host::createPage(doc, host::BeforeFirstPage, {0, host::fixedFromInt(792), host::fixedFromInt(612), 0});
    settle();
    EXPECT_NE(status().find(" of 12"), std::string::npos) << status();
}

TEST(ViewCommandsTest, ZoomStepsGoToTheNextStepOfTheTable)
{
    struct Case {
        double zoom;
        bool larger;
        double expected;
    };
    // A zoom lying between two steps moves to the nearer step in the asked direction (1.1 goes to
    // 1.25 or 1.0), while 64 and 0.08 stay where they are at the ends of the table; 0.9999 counts
    // as the 1.0 step, so going larger gives 1.25 and not 1.0.
    const Case cases[] = {
        {1.0, true, 1.25}, {1.0, false, 0.75}, {1.1, true, 1.25}, {1.1, false, 1.0},
        {64, true, 64},    {0.08, false, 0.08}, {0.9999, true, 1.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(workbench::nextZoomStep(c.zoom, c.larger), c.expected) << c.zoom << " " << c.larger;
}

} // namespace
