// Page marks as a page view draws them through the plug-in's annotation
// handler: a white box with a black frame and five lines of text, read
// back from the view's drawing surface.
#include <gtest/gtest.h>

#include <QImage>

#include "PageMarkTestDocs.h"
#include "SM/Ui/SMPageMarkAnnotHandler.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "TestPaths.h"
#include "host/view_annot_handlers.h"
#include "host/view_documents.h"
#include "host/view_drawing.h"

using namespace pagemarktest;

namespace {

// Each test gets a fresh two-page document open in a page view, after InitForPageMarkers has run;
// TearDown closes every document before it unregisters the page-mark handler.
class PageMarkDrawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitForPageMarkers();
        testsupport::PdfBuilder().pages(2).write(folder.file("doc.pdf"));
        front = host::openDocFromFile(host::ASPathName(folder.file("doc.pdf")));
        // A failed ASSERT in SetUp stops SetUp here, so view stays null and the test body does not
        // run.
        ASSERT_NE(front, nullptr);
        view = front->pageView();
    }
    void TearDown() override
    {
        host::closeAllDocs();
        UnregisterPageMarksAnnotHandler();
    }
    // Marks page 0 with the name "ab" and the four given values, and returns the mark's
    // dictionary, which the view calls below take. EXPECT_TRUE is used because gtest allows
    // ASSERT_* only in functions returning void.
    host::CosObj MarkFirstPage(const char* title, const char* subject, const char* author, const char* keywords)
    {
        host::PDAnnot mark;
        EXPECT_TRUE(USMPageMarkUtils::MarkThisPageWithThisName(host::acquirePage(front->pdDoc(), 0),
                                                               host::cosDocOf(front->pdDoc()), "ab", title, subject,
                                                               author, keywords, &mark));
        return mark.cosObj();
    }
    // Invalidates with a null rectangle and draws at once, so the image returned from the view's
    // surface shows the marks as they are now.
    const QImage& Redraw()
    {
        view->invalidateRect(nullptr);
        view->drawNow();
        return view->surface().drawn();
    }
    testsupport::ScratchFolder folder;
    host::AVDoc* front = nullptr;
    host::AVPageView* view = nullptr;
};

// Exact pure white and pure black, fully opaque: a grey edge pixel is neither.
bool IsWhite(QRgb pixel) { return qAlpha(pixel) == 255 && qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255; }
bool IsBlack(QRgb pixel) { return qAlpha(pixel) == 255 && qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0; }
// Any pixel that is not fully transparent and not pure white counts, so grey edge pixels of text
// and frame are ink too.
bool IsInk(QRgb pixel) { return qAlpha(pixel) > 0 && !IsWhite(pixel); }

// The rightmost column with ink in rows top..bottom-1 between left and
// right-1; -1 when there is none.
int RightmostInk(const QImage& image, int left, int top, int right, int bottom)
{
    // Stays -1 when the rectangle is empty (right <= left or bottom <= top) or has no ink.
    int found = -1;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (IsInk(image.pixel(x, y)))
                found = std::max(found, x);
    return found;
}

} // namespace

// Five values of 2 ("ab"), 4, 8, 16 and 32 letters make five lines whose ink ends further right
// each time; at default zoom the box is 288 by 110 device pixels.
TEST_F(PageMarkDrawing, AMarkIsAWhiteBoxWithAFrameAndItsFiveValuesOneLineEach)
{
    const host::CosObj mark = MarkFirstPage("abcd", "abcdefgh", "abcdefghijklmnop", "abcdefghijklmnopabcdefghijklmnop");
    const host::AVDevRect box = host::annotViewBBox(view, mark);
    ASSERT_EQ(box.right - box.left, 288);
    ASSERT_EQ(box.bottom - box.top, 110);
    EXPECT_EQ(box, host::annotDeviceRect(view, mark)) << "at 100% the drawn box and the reported one agree";

    const QImage& image = Redraw();
    const int middle = (box.top + box.bottom) / 2;
    // Both the first and the second column are black, so the left frame is at least two pixels
    // wide.
    EXPECT_TRUE(IsBlack(image.pixel(box.left, middle)));
    EXPECT_TRUE(IsBlack(image.pixel(box.left + 1, middle)));
    EXPECT_TRUE(IsBlack(image.pixel(box.right - 1, middle)));
    EXPECT_TRUE(IsBlack(image.pixel(box.left + 100, box.top)));
    EXPECT_TRUE(IsWhite(image.pixel(box.left + 3, middle))) << "inside the frame, outside the text";
    EXPECT_FALSE(IsInk(image.pixel(box.left - 2, middle))) << "nothing outside the box";

    // Five lines of 20 units inside the box inset by 5, each longer value
    // reaching further right: the values are in their order.
    const int inner = box.top + 5, height = (110 - 10) / 5;
    int previous = -1;
    for (int line = 0; line < 5; ++line) {
        const int right = RightmostInk(image, box.left + 5, inner + line * height, box.right - 5, inner + (line + 1) * height);
        EXPECT_GT(right, previous) << "line " << line;
        previous = right;
    }
}

TEST_F(PageMarkDrawing, AMissingValueLeavesItsLineEmpty)
{
    const host::CosObj mark = MarkFirstPage("", "Subject", "Author", "Keywords");
    host::cosDictRemove(mark, "QMPX_FTitle");
    const host::AVDevRect box = host::annotViewBBox(view, mark);
    const QImage& image = Redraw();
    // 20 is the same line height as (110 - 10) / 5 in the test above.
    const int inner = box.top + 5, height = 20;
    for (int line = 0; line < 5; ++line) {
        const int ink = RightmostInk(image, box.left + 5, inner + line * height, box.right - 5, inner + (line + 1) * height);
        EXPECT_EQ(ink >= 0, line != 1) << "line " << line;
    }
}

// At zoom 2.0 the 288 by 110 box becomes 576 by 220, and the drawn right frame column is still the
// reported box's last column.
TEST_F(PageMarkDrawing, TheReportedBoxScalesWithTheZoomLikeTheDrawnBox)
{
    const host::CosObj mark = MarkFirstPage("T", "S", "A", "K");
    view->zoomTo(host::ZoomNoVary, 2.0);
    const host::AVDevRect box = host::annotViewBBox(view, mark);
    EXPECT_EQ(box.right - box.left, 576);
    EXPECT_EQ(box.bottom - box.top, 220);
    const QImage& image = Redraw();
    EXPECT_TRUE(IsBlack(image.pixel(box.right - 1, (box.top + box.bottom) / 2)));
}

// With the handler gone, no handler is found for the mark subtype; the view still reports a box,
// and either nothing is drawn or the left frame position shows no ink.
TEST_F(PageMarkDrawing, AfterUnregisteringMarksAreNoLongerDrawn)
{
    const host::CosObj mark = MarkFirstPage("T", "S", "A", "K");
    UnregisterPageMarksAnnotHandler();
    EXPECT_EQ(host::annotHandlerByType(host::atomFromString(pagemark::kSubtype)), nullptr);
    const host::AVDevRect box = host::annotViewBBox(view, mark);
    const QImage& image = Redraw();
    EXPECT_TRUE(image.isNull() || !IsInk(image.pixel(box.left, (box.top + box.bottom) / 2)));
}
