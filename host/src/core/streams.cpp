/*
 * Provides ASStream over memory and files: read streams over a byte view, write streams that
 * append to a caller's string, and file streams over ASFile. The base read and write turn item
 * counts into byte counts and back, so a trailing partial item is consumed but not counted.
 */
#include <algorithm>
#include <cstring>

#include "host/core.h"
#include "host/files.h"

namespace host {
namespace {

class MemoryReadStream : public ASStream {
public:
    MemoryReadStream(std::string_view bytes, bool keepCopy)
    {
        // With keepCopy the bytes are copied into m_copy and viewed there, so the caller's buffer
        // may go away; otherwise that buffer must outlive the stream.
        if (keepCopy) {
            m_copy.assign(bytes);
            m_bytes = m_copy;
        } else {
            m_bytes = bytes;
        }
    }
    size_t readBytes(void* buffer, size_t count) override
    {
        // Clamped to what is left: at position 8 of 10 bytes, asking for 5 copies and returns 2.
        const size_t available = std::min(count, m_bytes.size() - m_position);
        std::memcpy(buffer, m_bytes.data() + m_position, available);
        m_position += available;
        return available;
    }
    size_t writeBytes(const void*, size_t) override { raise(errors::FileWrite, "read-only stream"); }
    bool atEnd() const override { return m_position >= m_bytes.size(); }

private:
    std::string m_copy;
    std::string_view m_bytes;
    size_t m_position = 0;
};

class MemoryWriteStream : public ASStream {
public:
    explicit MemoryWriteStream(std::string& target) : m_target(target) {}
    size_t readBytes(void*, size_t) override { raise(errors::FileRead, "write-only stream"); }
    size_t writeBytes(const void* buffer, size_t count) override
    {
        m_target.append(static_cast<const char*>(buffer), count);
        return count;
    }
    // Written bytes are never read back, so this stream always reports that it is at its end.
    bool atEnd() const override { return true; }

private:
    std::string& m_target;
};

class FileStream : public ASStream {
public:
    FileStream(const ASPathName& path, FileMode mode) : m_file(ASFile::open(path, mode)) {}
    size_t readBytes(void* buffer, size_t count) override
    {
        const size_t done = m_file->read(buffer, count);
        // A short read marks the end; a full read leaves it unmarked even when the file has just
        // run out.
        m_atEnd = done < count;
        return done;
    }
    size_t writeBytes(const void* buffer, size_t count) override { return m_file->write(buffer, count); }
    bool atEnd() const override { return m_atEnd; }

private:
    std::unique_ptr<ASFile> m_file;
    bool m_atEnd = false;
};

} // namespace

size_t ASStream::read(void* buffer, size_t itemSize, size_t count)
{
    if (itemSize == 0 || count == 0)
        return 0;
    // For example, 10 bytes read with itemSize 4 returns 2, and the 2 leftover bytes are not
    // counted.
    return readBytes(buffer, itemSize * count) / itemSize;
}

size_t ASStream::write(const void* buffer, size_t itemSize, size_t count)
{
    if (itemSize == 0 || count == 0)
        return 0;
    return writeBytes(buffer, itemSize * count) / itemSize;
}

std::unique_ptr<ASStream> memoryReadStream(std::string_view bytes, bool keepCopy)
{
    return std::make_unique<MemoryReadStream>(bytes, keepCopy);
}
std::unique_ptr<ASStream> memoryWriteStream(std::string& target) { return std::make_unique<MemoryWriteStream>(target); }
std::unique_ptr<ASStream> fileReadStream(const ASPathName& path) { return std::make_unique<FileStream>(path, FileMode::Read); }
std::unique_ptr<ASStream> fileWriteStream(const ASPathName& path) { return std::make_unique<FileStream>(path, FileMode::Write); }

} // namespace host
