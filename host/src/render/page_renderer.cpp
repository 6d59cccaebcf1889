/*
 * Draws document pages to images through the shared page reader. A PageRenderer opens PDF bytes
 * once as page images and then answers page counts and renders. renderPage on raw bytes builds a
 * new renderer, and so parses the document, on each call, while the PDDoc overloads reuse the
 * renderer currentRenderer keeps for the document until it changes.
 */
#include "host/render.h"

#include "host/core.h"
#include "pagereader/page_reader.h"
#include "poppler/document_snapshot.h"

namespace host {

struct PageRenderer::Document {
    std::shared_ptr<const std::string> bytes; // read by the images without a copy: must outlive them
    std::shared_ptr<pagereader::PageImages> images; // after the bytes: goes first
};

PageRenderer::PageRenderer(std::shared_ptr<const std::string> pdfBytes) : m_document(std::make_unique<Document>())
{
    if (!pdfBytes)
        raise(errors::BadParameter, "no document bytes");
    m_document->bytes = std::move(pdfBytes);
    // fromRawData wraps the bytes without copying, which is why m_document keeps them alive.
    open(QByteArray::fromRawData(m_document->bytes->data(), static_cast<qsizetype>(m_document->bytes->size())));
}

PageRenderer::PageRenderer(const QByteArray& pdfBytes) : m_document(std::make_unique<Document>()) { open(pdfBytes); }

void PageRenderer::open(const QByteArray& pdfBytes)
{
    // The same check as the word finder's, before the reader is asked.
    if (!pdfBytes.left(1024).contains("%PDF-"))
        raise(errors::PDDocOpen, "no PDF header");
    m_document->images = pagereader::reader().openImages(pdfBytes);
}

PageRenderer::~PageRenderer() = default;

int PageRenderer::pageCount() const { return pagereader::reader().imagesPageCount(*m_document->images); }

QImage PageRenderer::render(int pageIndex, double zoom, int rotation) const
{
    return pagereader::reader().renderPage(*m_document->images, pageIndex, zoom, rotation);
}

QImage renderPage(const QByteArray& pdfBytes, int pageIndex, double zoom, int rotation)
{
    // The renderer is dropped after this one page.
    return PageRenderer(pdfBytes).render(pageIndex, zoom, rotation);
}

std::shared_ptr<const PageRenderer> pageRendererFor(const PDDoc& doc) { return currentRenderer(doc); }

QImage renderPage(const PDDoc& doc, int pageIndex, double zoom, int rotation)
{
    return pageRendererFor(doc)->render(pageIndex, zoom, rotation);
}

} // namespace host
