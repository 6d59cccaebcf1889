#include "host/view_icons.h"

#include <array>
#include <cstring>
#include <deque>
#include <memory>
#include <string>

#include "host/core.h"
#include "host/files.h"

namespace host {
namespace {

// Icons are small; a stream that runs on beyond this is not one.
constexpr size_t kMaxIconBytes = 16 * 1024 * 1024;

bool readAll(ASStream& stream, std::string& bytes)
{
    std::array<char, 8192> buffer;
    while (!stream.atEnd()) {
        const size_t count = stream.readBytes(buffer.data(), buffer.size());
        if (count == 0)
            break;
        bytes.append(buffer.data(), count);
        if (bytes.size() > kMaxIconBytes)
            return false;
    }
    return true;
}

// The size a PNG file's header gives: the signature, then the IHDR chunk
// with width and height as big-endian 32-bit numbers. False when the bytes
// do not begin that way or a side is 0 or beyond what an image may be.
bool pngSize(const std::string& bytes, int& width, int& height)
{
    static constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    static constexpr char kHeaderChunk[] = {0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0
        || std::memcmp(bytes.data() + 8, kHeaderChunk, 8) != 0)
        return false;
    const auto number = [&bytes](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i)
            value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    constexpr uint32_t kLargestSide = 0x7FFFFFFF;
    const uint32_t w = number(16);
    const uint32_t h = number(20);
    if (w == 0 || h == 0 || w > kLargestSide || h > kLargestSide)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

} // namespace

const QImage& AVIcon::image() const
{
    if (!m_decoded) {
        m_decoded = true;
        m_image.loadFromData(reinterpret_cast<const uchar*>(m_bytes.data()), static_cast<int>(m_bytes.size()), "PNG");
    }
    return m_image;
}

AVIcon* iconBundleNew(int format, const AVIconData* records, size_t count)
{
    if (format != IconDataPNG || !records || count == 0 || !records[0].stream)
        return nullptr;
    std::string bytes;
    try {
        if (!readAll(*records[0].stream, bytes) || bytes.empty())
            return nullptr;
    } catch (const HostError&) {
        return nullptr;
    }
    int width = 0;
    int height = 0;
    if (!pngSize(bytes, width, height))
        return nullptr;
    static auto* icons = new std::deque<std::unique_ptr<AVIcon>>;
    icons->push_back(std::unique_ptr<AVIcon>(new AVIcon));
    AVIcon& icon = *icons->back();
    icon.m_bytes = std::move(bytes);
    icon.m_width = width;
    icon.m_height = height;
    return &icon;
}

} // namespace host
