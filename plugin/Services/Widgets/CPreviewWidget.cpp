/*
 * Paints the first page of the set document, scaled to fit the widget. Each paint first makes sure
 * the document is still open. It then works out a fit zoom from the page's crop box turned by the
 * page's default matrix. The page is rendered at that zoom and drawn at the top left, or centred.
 * The zoom is kept in mPreviewZoom.
 */
#include "CPreviewWidget.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "host/render.h"

namespace {

constexpr int kPreviewPage = 0;
// The zoom of a page that cannot be read.
constexpr double kUnreadablePageZoom = 20.0;

// The zoom in percent at which the page as displayed (its crop box turned
// by its rotation) fits a width x height area.
double FitZoom(const host::PDDoc& doc, int width, int height)
{
    try {
        host::PDPage page = host::acquirePage(doc, kPreviewPage);
        // The default matrix applies the page's rotation, so a page turned 90 degrees has its
        // width and height swapped before fitting.
        const host::ASFixedRect box = host::fixedMatrixTransformRect(host::pageDefaultMatrix(page),
                                                                     host::pageBox(page, host::PageBox::Crop));
        host::releasePage(page);
        const double pageWidth = std::fabs(host::fixedToDouble(box.right) - host::fixedToDouble(box.left));
        const double pageHeight = std::fabs(host::fixedToDouble(box.top) - host::fixedToDouble(box.bottom));
        if (pageWidth <= 0 || pageHeight <= 0)
            return kUnreadablePageZoom;
        // Example: a 612 x 792 page in a 306 x 300 widget gives the smaller of 0.5 and 0.379, so
        // the zoom is 37.9 percent.
        return 100.0 * std::min(width / pageWidth, height / pageHeight);
    } catch (const host::HostError&) {
        return kUnreadablePageZoom;
    }
}

} // namespace

CPreviewWidget::CPreviewWidget(QWidget* parent) : QWidget(parent) {}

CPreviewWidget::~CPreviewWidget() = default;

void CPreviewWidget::paintEvent(QPaintEvent* event)
{
    event->ignore();
    if (mpPreviewDoc.isNull() || !host::isDocumentOpen(mpPreviewDoc))
        return;
    mPreviewZoom = FitZoom(mpPreviewDoc, width(), height());
    // A widget with no width or height gives zoom 0, and nothing is drawn.
    if (mPreviewZoom <= 0)
        return;
    QImage page;
    try {
        page = host::renderPage(mpPreviewDoc, kPreviewPage, mPreviewZoom / 100.0);
    } catch (const host::HostError&) {
        return;
    }
    QPoint at(0, 0);
    if (mCentred)
        at = QPoint(std::max(0, (width() - page.width()) / 2), std::max(0, (height() - page.height()) / 2));
    QPainter painter(this);
    painter.drawImage(at, page);
}
