#include "host/view_icons.h"

#include <array>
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

} // namespace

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
    QImage image;
    if (!image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()), "PNG"))
        return nullptr;
    static auto* icons = new std::deque<std::unique_ptr<AVIcon>>;
    icons->push_back(std::unique_ptr<AVIcon>(new AVIcon));
    icons->back()->m_image = std::move(image);
    return icons->back().get();
}

} // namespace host
