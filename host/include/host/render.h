// Page images, for previews and the workbench's page view.
#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

namespace host {

class PDDoc;

// Renders the pages of one PDF. Opening parses the file once.
class PageRenderer {
public:
    // Raises PDDocPassword when the document needs a password, PDDocOpen
    // when the bytes are no readable PDF.
    explicit PageRenderer(const QByteArray& pdfBytes);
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
    struct Document;
    std::unique_ptr<Document> m_document;
};

// One page rendered from the bytes of a PDF (see PageRenderer::render).
QImage renderPage(const QByteArray& pdfBytes, int pageIndex, double zoom, int rotation = 0);
// One page of an open document as it is now: the document is written out
// only when it changed since it was last read (the word finder reads the
// same bytes).
QImage renderPage(const PDDoc& doc, int pageIndex, double zoom, int rotation = 0);

} // namespace host
