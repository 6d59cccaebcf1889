/*
 * Caches rendered page images of one document, keyed by page number, at one zoom at a time. Before
 * each lookup, image compares the document's change count with the one recorded by startOver; when
 * they differ, it empties the cache and makes a new renderer.
 */
#include "PageImages.h"

#include <cmath>

#include "host/core.h"

namespace workbench {
namespace {

// Images kept at one zoom before the oldest pages are dropped.
constexpr size_t kKeptImages = 16;

} // namespace

PageImages::PageImages(host::PDDoc doc) : m_doc(std::move(doc)) {}

PageImages::~PageImages() = default;

bool PageImages::isStale() const
{
    return !host::isDocumentOpen(m_doc) || host::documentChangeCount(m_doc) != m_revision;
}

void PageImages::startOver()
{
    m_images.clear();
    m_renderer.reset();
    m_revision = host::documentChangeCount(m_doc);
    try {
        m_renderer = host::pageRendererFor(m_doc);
    } catch (const host::HostError&) {
        // Nothing to draw the pages from: they stay blank.
    }
}

QImage PageImages::image(int page, double zoom, QSize shown)
{
    if (!host::isDocumentOpen(m_doc))
        return {};
    if (isStale())
        startOver();
    if (zoom != m_zoom) {
        m_images.clear();
        m_zoom = zoom;
    }
    auto found = m_images.find(page);
    if (found != m_images.end())
        return found->second;
    if (!m_renderer)
        return {};
    QImage made;
    try {
        const double pixels = double(shown.width()) * shown.height();
        // Example: a page shown 8000 by 10000 pixels is 80e6 pixels, so scale is the square root
        // of 0.5, about 0.71, and the render comes out near 40e6 pixels.
        const double scale = pixels > PixelLimit ? std::sqrt(PixelLimit / pixels) : 1.0;
        made = m_renderer->render(page, zoom * scale);
    } catch (const host::HostError&) {
        // A failed render is not cached, so the page is tried again at the next paint.
        return {};
    }
    // The map is ordered by page number, so the lowest-numbered page's image is the one dropped.
    if (m_images.size() >= kKeptImages)
        m_images.erase(m_images.begin());
    m_images[page] = made;
    return made;
}

} // namespace workbench
