#include "host/render.h"

#include <poppler-qt6.h>

#include <cmath>

#include "host/core.h"
#include "poppler/document_snapshot.h"

namespace host {

namespace {

constexpr double MaxZoom = 64;
constexpr double MaxPixels = 100e6;

Poppler::Page::Rotation popplerRotation(int rotation)
{
    if (rotation % 90 != 0)
        raise(errors::BadParameter, "a rotation of " + std::to_string(rotation) + " degrees is no quarter turn");
    switch (((rotation / 90) % 4 + 4) % 4) {
    case 1: return Poppler::Page::Rotate90;
    case 2: return Poppler::Page::Rotate180;
    case 3: return Poppler::Page::Rotate270;
    default: return Poppler::Page::Rotate0;
    }
}

} // namespace

struct PageRenderer::Document {
    std::shared_ptr<const std::string> bytes; // read by poppler without a copy: must outlive it
    std::unique_ptr<Poppler::Document> poppler;
};

PageRenderer::PageRenderer(std::shared_ptr<const std::string> pdfBytes) : m_document(std::make_unique<Document>())
{
    if (!pdfBytes)
        raise(errors::BadParameter, "no document bytes");
    m_document->bytes = std::move(pdfBytes);
    open(QByteArray::fromRawData(m_document->bytes->data(), static_cast<qsizetype>(m_document->bytes->size())));
}

PageRenderer::PageRenderer(const QByteArray& pdfBytes) : m_document(std::make_unique<Document>()) { open(pdfBytes); }

void PageRenderer::open(const QByteArray& pdfBytes)
{
    // The same check, and the same global set-up, as the word finder's.
    if (!pdfBytes.left(1024).contains("%PDF-"))
        raise(errors::PDDocOpen, "no PDF header");
    ensurePopplerReady();
    m_document->poppler = Poppler::Document::loadFromData(pdfBytes);
    if (!m_document->poppler)
        raise(errors::PDDocOpen, "not a readable PDF");
    if (m_document->poppler->isLocked())
        raise(errors::PDDocPassword, "the document needs a password");
    m_document->poppler->setRenderHint(Poppler::Document::Antialiasing, true);
    m_document->poppler->setRenderHint(Poppler::Document::TextAntialiasing, true);
}

PageRenderer::~PageRenderer() = default;

int PageRenderer::pageCount() const { return m_document->poppler->numPages(); }

QImage PageRenderer::render(int pageIndex, double zoom, int rotation) const
{
    if (pageIndex < 0 || pageIndex >= pageCount())
        raise(errors::PDPageRange, "page index " + std::to_string(pageIndex) + " outside 0.." + std::to_string(pageCount() - 1));
    if (!(zoom > 0 && zoom <= MaxZoom))
        raise(errors::BadParameter, "zoom " + std::to_string(zoom) + " outside (0, 64]");
    const Poppler::Page::Rotation turn = popplerRotation(rotation);
    std::unique_ptr<Poppler::Page> page = m_document->poppler->page(pageIndex);
    if (!page)
        raise(errors::PDBadObject, "page " + std::to_string(pageIndex) + " cannot be read");
    const QSizeF size = page->pageSizeF() * zoom;
    if (size.width() * size.height() > MaxPixels)
        raise(errors::BadParameter, "the image would be larger than 100 million pixels");
    const double dpi = 72.0 * zoom;
    QImage image = page->renderToImage(dpi, dpi, -1, -1, -1, -1, turn);
    if (image.isNull())
        raise(errors::General, "page " + std::to_string(pageIndex) + " did not render");
    return image;
}

QImage renderPage(const QByteArray& pdfBytes, int pageIndex, double zoom, int rotation)
{
    return PageRenderer(pdfBytes).render(pageIndex, zoom, rotation);
}

std::shared_ptr<const PageRenderer> pageRendererFor(const PDDoc& doc) { return currentRenderer(doc); }

QImage renderPage(const PDDoc& doc, int pageIndex, double zoom, int rotation)
{
    return pageRendererFor(doc)->render(pageIndex, zoom, rotation);
}

} // namespace host
