#include "cos/copied_stream_bytes.h"

#include <algorithm>
#include <stdexcept>

#include <qpdf/Pipeline.hh>

namespace host::detail {
namespace {

// Small streams share chunks of this size; untouched capacity costs no
// memory until it is written.
constexpr size_t ChunkSize = size_t(1) << 20;
// The most room taken ahead for one stream: its /Length is the file's word,
// which a damaged file may put at terabytes; a longer stream grows its
// chunk as its bytes come.
constexpr size_t MostReservedAhead = size_t(64) << 20;

// Appends what it is given to a string.
class AppendTo : public Pipeline {
public:
    explicit AppendTo(std::string& bytes) : Pipeline("copied stream bytes", nullptr), m_bytes(bytes) {}
    void write(unsigned char const* data, size_t length) override
    {
        m_bytes.append(reinterpret_cast<const char*>(data), length);
    }
    void finish() override {}

private:
    std::string& m_bytes;
};

// The length the stream's dictionary gives, 0 when it gives none.
size_t announcedLength(QPDFObjectHandle stream)
{
    QPDFObjectHandle length = stream.getDict().getKey("/Length");
    if (!length.isInteger() || length.getIntValue() < 0)
        return 0;
    return static_cast<size_t>(length.getIntValue());
}

} // namespace

bool CopiedStreamBytes::take(QPDFObjectHandle source)
{
    const size_t expected = std::min(announcedLength(source), MostReservedAhead);
    if (m_chunks.empty() || m_chunks.back().capacity() - m_chunks.back().size() < expected) {
        m_chunks.emplace_back();
        m_chunks.back().reserve(std::max(ChunkSize, expected));
    }
    std::string& chunk = m_chunks.back();
    const size_t offset = chunk.size();
    bool read = false;
    try {
        AppendTo append(chunk);
        bool filtered = false;
        read = source.pipeStreamData(&append, &filtered, 0, qpdf_dl_none, true, false);
    } catch (const std::exception&) {
        read = false;
    }
    if (!read) {
        chunk.resize(offset);
        return false;
    }
    m_last = Slot{0, static_cast<uint32_t>(m_chunks.size() - 1), offset, chunk.size() - offset};
    return true;
}

void CopiedStreamBytes::giveLastTo(const QPDFObjGen& target)
{
    if (target.getObj() <= 0)
        throw std::logic_error("copied bytes given to a direct object");
    const auto number = static_cast<size_t>(target.getObj());
    if (m_slots.size() <= number)
        m_slots.resize(number + 1);
    m_slots[number] = m_last;
    m_slots[number].generation = target.getGen();
}

void CopiedStreamBytes::provideStreamData(QPDFObjGen const& og, Pipeline* pipeline)
{
    const auto number = static_cast<size_t>(og.getObj());
    if (og.getObj() <= 0 || number >= m_slots.size() || m_slots[number].generation != og.getGen())
        throw std::logic_error("no copied bytes for this stream");
    const Slot& slot = m_slots[number];
    const std::string& chunk = m_chunks[slot.chunk];
    pipeline->write(reinterpret_cast<const unsigned char*>(chunk.data()) + slot.offset, slot.length);
    pipeline->finish();
}

} // namespace host::detail
