// Pages drawn into images by poppler's Qt binding.
#pragma once

#include <QByteArray>
#include <QImage>
#include <memory>

namespace Poppler {
class Document;
}

namespace host::pagereader {

class PageImages {
public:
    // Raises PDDocPassword when the document needs a password, PDDocOpen
    // when the bytes are no readable PDF. `bytes` may share its data with
    // the caller's, who keeps it alive.
    explicit PageImages(const QByteArray& bytes);
    ~PageImages();
    PageImages(const PageImages&) = delete;
    PageImages& operator=(const PageImages&) = delete;

    int pageCount() const;
    // See PageRenderer::render.
    QImage render(int pageIndex, double zoom, int rotation) const;

private:
    std::unique_ptr<Poppler::Document> m_document;
};

} // namespace host::pagereader
