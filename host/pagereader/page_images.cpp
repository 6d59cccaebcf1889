/*
 * Renders pages of a PDF held in memory into images through poppler's Qt binding. The constructor
 * opens the document once, turns an unreadable or locked file into host errors, and switches
 * antialiasing on for every later render. render checks the page index, zoom and rotation, then
 * draws the page at 72 dpi times the zoom.
 */
#include "page_images.h"

#include <poppler-qt6.h>

#include "host/core.h"
#include "poppler_document.h"

namespace host::pagereader {

namespace {

constexpr double MaxZoom = 64;
constexpr double MaxPixels = 100e6;

Poppler::Page::Rotation popplerRotation(int rotation)
{
    if (rotation % 90 != 0)
        raise(errors::BadParameter, "a rotation of " + std::to_string(rotation) + " degrees is no quarter turn");
    // Maps any multiple of 90, negative ones included, to 0..3. For example, -90 gives -1 % 4 =
    // -1, plus 4 is 3, so Rotate270; 450 gives 5 % 4 = 1, so Rotate90.
    switch (((rotation / 90) % 4 + 4) % 4) {
    case 1: return Poppler::Page::Rotate90;
    case 2: return Poppler::Page::Rotate180;
    case 3: return Poppler::Page::Rotate270;
    default: return Poppler::Page::Rotate0;
    }
}

} // namespace

PageImages::PageImages(const QByteArray& bytes)
{
    // The same global set-up as the word finder's.
    ensurePopplerReady();
    m_document = Poppler::Document::loadFromData(bytes);
    if (!m_document)
        raise(errors::PDDocOpen, "not a readable PDF");
    if (m_document->isLocked())
        raise(errors::PDDocPassword, "the document needs a password");
    m_document->setRenderHint(Poppler::Document::Antialiasing, true);
    m_document->setRenderHint(Poppler::Document::TextAntialiasing, true);
}

PageImages::~PageImages() = default;

int PageImages::pageCount() const { return m_document->numPages(); }

QImage PageImages::render(int pageIndex, double zoom, int rotation) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        raise(errors::PDPageRange, "page index " + std::to_string(pageIndex) + " outside 0.." + std::to_string(pageCount() - 1));
    // The test is written as a negated range so that a NaN zoom, for which both comparisons are
    // false, is rejected too.
    if (!(zoom > 0 && zoom <= MaxZoom))
        raise(errors::BadParameter, "zoom " + std::to_string(zoom) + " outside (0, 64]");
    const Poppler::Page::Rotation turn = popplerRotation(rotation);
    std::unique_ptr<Poppler::Page> page = m_document->page(pageIndex);
    if (!page)
        raise(errors::PDBadObject, "page " + std::to_string(pageIndex) + " cannot be read");
    // pageSizeF is in points, so at 72*zoom dpi this is the image size in pixels. For example, a
    // 612x792 page at zoom 4 becomes 2448x3168, about 7.8 million pixels.
    const QSizeF size = page->pageSizeF() * zoom;
    if (size.width() * size.height() > MaxPixels)
        raise(errors::BadParameter, "the image would be larger than 100 million pixels");
    const double dpi = 72.0 * zoom;
    QImage image = page->renderToImage(dpi, dpi, -1, -1, -1, -1, turn);
    if (image.isNull())
        raise(errors::General, "page " + std::to_string(pageIndex) + " did not render");
    return image;
}

} // namespace host::pagereader
