// Icons for menu items and toolbar buttons, made from image data.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>

namespace host {

class ASStream;

// The data formats an icon can be made from.
enum IconDataFormat : int {
    IconDataPNG = 3,
};

// One image of an icon: the stream its bytes are read from.
struct AVIconData {
    ASStream* stream = nullptr;
    uint16_t reserved = 0;
};

// An icon lives until the process ends, so a handle never dangles.
class AVIcon {
public:
    const QImage& image() const { return m_image; }
    int width() const { return m_image.width(); }
    int height() const { return m_image.height(); }

private:
    friend AVIcon* iconBundleNew(int, const AVIconData*, size_t);
    AVIcon() = default;
    QImage m_image;
};

// Reads the first record's stream to its end and decodes it. Null when the
// format is not one this host reads, there is no record or stream, or the
// bytes are not an image of that format.
AVIcon* iconBundleNew(int format, const AVIconData* records, size_t count);

} // namespace host
