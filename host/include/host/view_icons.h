// Icons for menu items and toolbar buttons, made from image data.
#pragma once

#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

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

// An icon lives until the process ends, so a handle never dangles. Its
// picture is decoded when it is first asked for, that is when a window
// shows it: a program without windows never decodes one.
class AVIcon {
public:
    // Null when the bytes behind a sound header do not decode.
    const QImage& image() const;
    int width() const { return m_width; }
    int height() const { return m_height; }

private:
    friend AVIcon* iconBundleNew(int, const AVIconData*, size_t);
    AVIcon() = default;
    std::string m_bytes;
    int m_width = 0;
    int m_height = 0;
    mutable bool m_decoded = false;
    mutable QImage m_image;
};

// Reads the first record's stream to its end and checks its header. Null
// when the format is not one this host reads, there is no record or
// stream, or the bytes do not begin as an image of that format.
AVIcon* iconBundleNew(int format, const AVIconData* records, size_t count);

} // namespace host
