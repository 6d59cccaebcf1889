// Reading a document's file: in one piece into memory below a size limit.
//
// qpdf's file input seeks and reads a few bytes for every token, so a
// document read from its file costs a system call or two per token (a
// merge of 300 small files made some 170,000 of them). Read whole, the file
// costs one read and qpdf parses it from memory. The limit keeps a very
// large input from taking its whole size in memory: above it the file is
// read as needed, as before. The bytes are read, not mapped, so a file that
// another program shortens while it is open cannot crash the reader.
#include "pd/pd_input.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>

#include "host/pd.h"

namespace host {
namespace {

constexpr uint64_t DefaultMemoryReadLimit = uint64_t(64) << 20;

// The default, or what ORVINDALE_MEMORY_READ_LIMIT (bytes) says.
uint64_t initialLimit()
{
    const char* text = std::getenv("ORVINDALE_MEMORY_READ_LIMIT");
    if (!text || !*text)
        return DefaultMemoryReadLimit;
    uint64_t value = 0;
    const char* end = text + std::strlen(text);
    const auto [rest, error] = std::from_chars(text, end, value);
    return error == std::errc() && rest == end ? value : DefaultMemoryReadLimit;
}

std::atomic<uint64_t>& limit()
{
    static std::atomic<uint64_t> value{initialLimit()};
    return value;
}

class Descriptor {
public:
    explicit Descriptor(int fd) : m_fd(fd) {}
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

[[noreturn]] void failOpen(const std::string& path)
{
    if (errno == ENOENT || errno == ENOTDIR)
        raise(errors::FileNotFound, path);
    raise(errors::PDDocOpen, path + ": " + std::strerror(errno));
}

// Reads `size` bytes; false when the file ended early or reading failed.
bool readWhole(int fd, unsigned char* into, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(fd, into + done, size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// qpdf's own buffer input with the bytes it reads from.
class OwningMemoryInput : public InputSource {
public:
    OwningMemoryInput(const std::string& name, std::shared_ptr<const std::string> bytes)
        : m_bytes(std::move(bytes)),
          m_buffer(reinterpret_cast<unsigned char*>(const_cast<char*>(m_bytes->data())), m_bytes->size()),
          m_input(name, &m_buffer, false)
    {
    }
    qpdf_offset_t findAndSkipNextEOL() override { return follow(m_input.findAndSkipNextEOL()); }
    std::string const& getName() const override { return m_input.getName(); }
    qpdf_offset_t tell() override { return m_input.tell(); }
    void seek(qpdf_offset_t offset, int whence) override { m_input.seek(offset, whence); }
    void rewind() override { m_input.rewind(); }
    size_t read(char* buffer, size_t length) override { return follow(m_input.read(buffer, length)); }
    void unreadCh(char ch) override { m_input.unreadCh(ch); }

private:
    template <typename T>
    T follow(T result)
    {
        setLastOffset(m_input.getLastOffset());
        return result;
    }

    std::shared_ptr<const std::string> m_bytes;
    Buffer m_buffer; // wraps m_bytes without copying them
    BufferInputSource m_input;
};

// A file above the memory read limit, read as qpdf asks through a few
// blocks kept from the last reads. qpdf seeks before nearly every object and
// every cross-reference entry it reads; through stdio each seek dropped the
// buffer and read it again, so that opening a large file read its bytes
// about five times over. Here a seek costs nothing, and a block is read
// again only when it has left the few kept: a walk through the file (its
// cross-reference table, its pages in order) reads each byte about once.
// The descriptor stays open, so a file renamed or deleted meanwhile is
// still the one read; a file changed meanwhile is read as it is now.
class BlockFileInput : public InputSource {
public:
    BlockFileInput(const std::string& name, int fd, const struct stat& status)
        : m_name(name), m_fd(fd), m_size(static_cast<uint64_t>(status.st_size)), m_changed(status.st_mtim)
    {
    }
    ~BlockFileInput() override { ::close(m_fd); }
    BlockFileInput(const BlockFileInput&) = delete;
    BlockFileInput& operator=(const BlockFileInput&) = delete;

    qpdf_offset_t findAndSkipNextEOL() override
    {
        followFile();
        while (m_position < m_size) {
            const Block& block = blockAt(m_position);
            const size_t from = static_cast<size_t>(m_position - block.start);
            const char* begin = block.bytes.data() + from;
            const char* end = block.bytes.data() + block.bytes.size();
            const char* eol = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
            if (eol == end) {
                m_position = block.start + block.bytes.size();
                continue;
            }
            const qpdf_offset_t found = static_cast<qpdf_offset_t>(m_position + (eol - begin));
            m_position = static_cast<uint64_t>(found);
            // Past every \r and \n that follow.
            for (char c = 0; m_position < m_size && ((c = byteAt(m_position)) == '\r' || c == '\n');)
                ++m_position;
            return found;
        }
        return static_cast<qpdf_offset_t>(m_position);
    }
    std::string const& getName() const override { return m_name; }
    qpdf_offset_t tell() override { return static_cast<qpdf_offset_t>(m_position); }
    void seek(qpdf_offset_t offset, int whence) override
    {
        const qpdf_offset_t base = whence == SEEK_SET   ? 0
                                   : whence == SEEK_CUR ? static_cast<qpdf_offset_t>(m_position)
                                                        : static_cast<qpdf_offset_t>(m_size);
        if (offset < 0 && base + offset < 0)
            throw std::runtime_error(m_name + ": seek before the beginning of the file");
        m_position = static_cast<uint64_t>(base + offset);
    }
    void rewind() override { m_position = 0; }
    size_t read(char* buffer, size_t length) override
    {
        setLastOffset(static_cast<qpdf_offset_t>(m_position));
        followFile();
        if (m_position >= m_size || length == 0)
            return 0;
        length = static_cast<size_t>(std::min<uint64_t>(length, m_size - m_position));
        if (length >= kBlockSize) {
            // A long stream is read straight into place, keeping the blocks.
            const size_t got = readAt(buffer, length, m_position);
            m_position += got;
            return got;
        }
        size_t done = 0;
        while (done < length) {
            const Block& block = blockAt(m_position);
            const size_t from = static_cast<size_t>(m_position - block.start);
            if (from >= block.bytes.size())
                break;
            const size_t part = std::min(length - done, block.bytes.size() - from);
            std::memcpy(buffer + done, block.bytes.data() + from, part);
            done += part;
            m_position += part;
        }
        return done;
    }
    void unreadCh(char) override
    {
        if (m_position > 0)
            --m_position;
    }

private:
    // A block costs what a stdio buffer refill did; the kept ones are a
    // megabyte at most.
    static constexpr size_t kBlockSize = 16 * 1024;
    static constexpr size_t kBlocksKept = 64;

    struct Block {
        uint64_t start = 0;
        std::string bytes;
    };

    // The file is read as it is now: when another program changed it, the
    // kept blocks are dropped (a file shortened then reads short).
    void followFile()
    {
        struct stat now {};
        if (::fstat(m_fd, &now) != 0)
            return;
        if (static_cast<uint64_t>(now.st_size) == m_size && now.st_mtim.tv_sec == m_changed.tv_sec
            && now.st_mtim.tv_nsec == m_changed.tv_nsec)
            return;
        m_size = static_cast<uint64_t>(now.st_size);
        m_changed = now.st_mtim;
        m_blocks.clear();
    }

    size_t readAt(char* into, size_t length, uint64_t offset)
    {
        size_t done = 0;
        while (done < length) {
            const ssize_t got = ::pread(m_fd, into + done, length - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                throw std::runtime_error(m_name + ": " + std::strerror(errno));
            if (got == 0)
                break;
            done += static_cast<size_t>(got);
        }
        return done;
    }

    // The block holding `offset`, read when it is not kept; the one used
    // longest ago makes room.
    const Block& blockAt(uint64_t offset)
    {
        const uint64_t start = offset / kBlockSize * kBlockSize;
        for (size_t i = 0; i < m_blocks.size(); ++i)
            if (m_blocks[i].start == start) {
                std::rotate(m_blocks.begin(), m_blocks.begin() + static_cast<std::ptrdiff_t>(i),
                            m_blocks.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return m_blocks.front();
            }
        Block block;
        block.start = start;
        block.bytes.resize(static_cast<size_t>(std::min<uint64_t>(kBlockSize, m_size - std::min(m_size, start))));
        block.bytes.resize(readAt(block.bytes.data(), block.bytes.size(), start));
        if (m_blocks.size() == kBlocksKept)
            m_blocks.pop_back();
        m_blocks.insert(m_blocks.begin(), std::move(block));
        return m_blocks.front();
    }

    char byteAt(uint64_t offset)
    {
        const Block& block = blockAt(offset);
        const size_t from = static_cast<size_t>(offset - block.start);
        return from < block.bytes.size() ? block.bytes[from] : '\0';
    }

    std::string m_name;
    int m_fd;
    uint64_t m_size;
    struct timespec m_changed;
    uint64_t m_position = 0;
    // The one used last first.
    std::vector<Block> m_blocks;
};

} // namespace

uint64_t memoryReadLimit()
{
    return limit().load();
}

void setMemoryReadLimit(uint64_t bytes)
{
    limit().store(bytes);
}

namespace detail {

std::shared_ptr<InputSource> openDocumentInput(const std::string& path)
{
    // Without O_NONBLOCK opening a FIFO would wait for a writer.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        failOpen(path);
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0)
        failOpen(path);
    // A FIFO or a device would block the reader or never end.
    if (!S_ISREG(status.st_mode))
        raise(errors::PDDocOpen, path + " is not a regular file");
    const auto size = static_cast<uint64_t>(status.st_size);
    if (size > memoryReadLimit()) {
        const int kept = ::fcntl(fd.get(), F_DUPFD_CLOEXEC, 0);
        if (kept < 0)
            failOpen(path);
        return std::make_shared<BlockFileInput>(path, kept, status);
    }
    auto buffer = std::make_unique<Buffer>(static_cast<size_t>(size));
    errno = 0;
    if (!readWhole(fd.get(), buffer->getBuffer(), buffer->getSize()))
        raise(errors::PDDocOpen, path + ": " + (errno ? std::strerror(errno) : "the file changed while it was read"));
    return std::make_shared<BufferInputSource>(path, buffer.release(), true);
}

bool inputInMemory(const InputSource& input)
{
    return dynamic_cast<const BlockFileInput*>(&input) == nullptr;
}

std::shared_ptr<InputSource> memoryDocumentInput(const std::string& name, std::shared_ptr<const std::string> bytes)
{
    return std::make_shared<OwningMemoryInput>(name, std::move(bytes));
}

} // namespace detail
} // namespace host
