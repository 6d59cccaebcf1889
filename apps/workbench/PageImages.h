// The page images of one document at one zoom, made by the host's renderer
// from the document as it is now, and made again once it changes.
#pragma once

#include <QImage>
#include <cstdint>
#include <map>
#include <memory>

#include "host/pd.h"
#include "host/render.h"

namespace workbench {

class PageImages {
public:
    explicit PageImages(host::PDDoc doc);
    ~PageImages();

    // The page at `zoom`, where it shows `shown` pixels large. Past
    // PixelLimit pixels it is rendered smaller (the caller scales it up). A
    // page that cannot be rendered answers a null image.
    QImage image(int page, double zoom, QSize shown);

    static constexpr double PixelLimit = 40e6;

private:
    bool isStale() const;
    void startOver();

    host::PDDoc m_doc;
    uint64_t m_revision = UINT64_MAX;
    std::shared_ptr<const host::PageRenderer> m_renderer;
    double m_zoom = 0;
    std::map<int, QImage> m_images;
};

} // namespace workbench
