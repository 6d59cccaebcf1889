// The page preview shows the document's first page, scaled to fit.
#include <gtest/gtest.h>

#include <QImage>
#include <QPalette>

#include "Services/Widgets/CPreviewWidget.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/pd.h"

namespace {

const QColor kBackground(10, 20, 200);

struct Preview {
    Preview()
    {
        widget.setAutoFillBackground(true);
        QPalette palette = widget.palette();
        palette.setColor(QPalette::Window, kBackground);
        widget.setPalette(palette);
        widget.resize(200, 200);
    }
    QImage Grab() { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    CPreviewWidget widget;
};

// The width and height of the part of the image that is not background.
QSize PaintedSize(const QImage& image)
{
    int right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != kBackground) {
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    return QSize(right + 1, bottom + 1);
}

host::PDDoc OpenFixture(const testsupport::ScratchFolder& folder, const testsupport::PdfBuilder& builder)
{
    const std::string path = folder.file("preview.pdf");
    builder.write(path);
    return host::openDocument(host::pathFromText(path));
}

} // namespace

TEST(CPreviewWidget, WithoutADocumentNothingIsPaintedAndTheZoomIsKept)
{
    Preview preview;
    EXPECT_EQ(PaintedSize(preview.Grab()), QSize(0, 0));
    EXPECT_DOUBLE_EQ(preview.widget.mPreviewZoom, 30.0);
}

TEST(CPreviewWidget, TheFirstPageIsPaintedAtTheTopLeftScaledToFitWithItsAspectRatio)
{
    testsupport::ScratchFolder folder;
    // A portrait first page and a landscape second one.
    host::PDDoc doc = OpenFixture(folder, testsupport::PdfBuilder().page(612, 792).page(792, 612));
    Preview preview;
    preview.widget.mpPreviewDoc = doc;
    const QImage image = preview.Grab();
    EXPECT_NEAR(preview.widget.mPreviewZoom, 100.0 * 200 / 792, 1e-6);
    const QSize painted = PaintedSize(image);
    EXPECT_NEAR(painted.height(), 200, 1);
    EXPECT_NEAR(painted.width(), 612.0 * 200 / 792, 1.5);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(195, 100), kBackground);

    // Closed meanwhile: nothing is drawn, and nothing fails.
    host::closeDocument(doc);
    EXPECT_EQ(PaintedSize(preview.Grab()), QSize(0, 0));
}

TEST(CPreviewWidget, APageTurnedByItsRotationFitsAsItIsDisplayed)
{
    testsupport::ScratchFolder folder;
    host::PDDoc doc = OpenFixture(folder, testsupport::PdfBuilder().page(612, 792, 90));
    Preview preview;
    preview.widget.mpPreviewDoc = doc;
    const QSize painted = PaintedSize(preview.Grab());
    EXPECT_NEAR(preview.widget.mPreviewZoom, 100.0 * 200 / 792, 1e-6);
    EXPECT_NEAR(painted.width(), 200, 1);
    EXPECT_NEAR(painted.height(), 612.0 * 200 / 792, 1.5);
    host::closeDocument(doc);
}

TEST(CPreviewWidget, ACentredPageSharesTheFreeSpaceOnBothSides)
{
    testsupport::ScratchFolder folder;
    struct Case {
        const char* name;
        double width;
        double height;
        QPoint inside;  // a point of the page
        QPoint outside; // a point of the free space, top left
    } cases[] = {
        // 612 x 792 fits 200 high and 155 wide: 22 free on the left.
        {"portrait", 612, 792, QPoint(100, 5), QPoint(5, 100)},
        // 792 x 612 fits 200 wide and 155 high: 22 free at the top.
        {"landscape", 792, 612, QPoint(5, 100), QPoint(100, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::PDDoc doc = OpenFixture(folder, testsupport::PdfBuilder().page(c.width, c.height));
        Preview preview;
        preview.widget.SetCentred(true);
        preview.widget.mpPreviewDoc = doc;
        const QImage image = preview.Grab();
        EXPECT_EQ(image.pixelColor(c.inside), QColor(Qt::white));
        EXPECT_EQ(image.pixelColor(c.outside), kBackground);
        EXPECT_EQ(image.pixelColor(199 - c.outside.x(), 199 - c.outside.y()), kBackground) << "on both sides";
        host::closeDocument(doc);
    }
}
