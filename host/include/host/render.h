// Page images, for previews and the workbench's page view.
#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>
#include <string>

namespace host {

class PDDoc;

// Renders the pages of one PDF. Opening parses the file once.
class PageRenderer {
public:
    // Raises PDDocPassword when the document needs a password, PDDocOpen
    // when the bytes are no readable PDF.
    explicit PageRenderer(const QByteArray& pdfBytes);
    explicit PageRenderer(std::shared_ptr<const std::string> pdfBytes);
    ~PageRenderer();
    PageRenderer(const PageRenderer&) = delete;
    PageRenderer& operator=(const PageRenderer&) = delete;

    int pageCount() const;
    // The page's crop box as it shows (after its /Rotate), at `zoom` (1 is
    // 72 pixels per inch), turned clockwise by a further `rotation` degrees
    // (a multiple of 90, negative allowed). Raises PDPageRange for a page
    // outside the document, BadParameter for another rotation, a zoom
    // outside (0, 64] or an image of more than 100 million pixels.
    QImage render(int pageIndex, double zoom, int rotation = 0) const;

private:
    void open(const QByteArray& pdfBytes);

    struct Document;
    std::unique_ptr<Document> m_document;
};

// One page rendered from the bytes of a PDF (see PageRenderer::render).
QImage renderPage(const QByteArray& pdfBytes, int pageIndex, double zoom, int rotation = 0);
// The renderer of an open document as it is now: the document is written
// out, and read again, only when its change counter moved since the last
// call (the word finder reads the same bytes); the same renderer serves
// every call until the next change. Raises PDBadObject for a closed
// document, PDDocOpen when its bytes cannot be read back.
std::shared_ptr<const PageRenderer> pageRendererFor(const PDDoc& doc);
// One page of an open document as it is now (see pageRendererFor).
QImage renderPage(const PDDoc& doc, int pageIndex, double zoom, int rotation = 0);

} // namespace host
