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

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/Buffer.hh>
#include <qpdf/BufferInputSource.hh>
#include <qpdf/FileInputSource.hh>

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
        auto file = std::make_shared<FileInputSource>();
        file->setFilename(path.c_str());
        return file;
    }
    auto buffer = std::make_unique<Buffer>(static_cast<size_t>(size));
    errno = 0;
    if (!readWhole(fd.get(), buffer->getBuffer(), buffer->getSize()))
        raise(errors::PDDocOpen, path + ": " + (errno ? std::strerror(errno) : "the file changed while it was read"));
    return std::make_shared<BufferInputSource>(path, buffer.release(), true);
}

bool inputInMemory(const InputSource& input)
{
    return dynamic_cast<const FileInputSource*>(&input) == nullptr;
}

std::shared_ptr<InputSource> memoryDocumentInput(const std::string& name, std::shared_ptr<const std::string> bytes)
{
    return std::make_shared<OwningMemoryInput>(name, std::move(bytes));
}

} // namespace detail
} // namespace host
