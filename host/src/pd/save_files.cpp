/*
 * Saves a finished file by way of a temporary beside the target: a name pattern is built,
 * createTemporary opens a fresh file from it exclusively, FileOutput gathers qpdf's small writes
 * into large ones, and the placing calls rename it to the target only while no file of that name
 * exists. A rename that fails removes the temporary and raises PDDocSave. A name already taken
 * keeps the temporary only through tryPlacingWithoutReplacing.
 */
#include "pd/save_files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <unistd.h>

#include "host/core.h"
#include "host/files.h"
#include "host/text.h"

namespace host::detail {

namespace fs = std::filesystem;

bool tryPlacingWithoutReplacing(const std::string& temporary, const std::string& target)
{
    try {
        return renameWithoutReplacing(ASPathName(temporary), ASPathName(target));
    } catch (const HostError& failure) {
        ::unlink(temporary.c_str());
        raise(errors::PDDocSave, failure.what());
    }
}

bool placeWithoutReplacing(const std::string& temporary, const std::string& target)
{
    const bool placed = tryPlacingWithoutReplacing(temporary, target);
    if (!placed)
        ::unlink(temporary.c_str());
    return placed;
}

std::string temporaryPatternBeside(const std::string& target)
{
    // File systems take names of at most 255 bytes.
    static constexpr size_t kLongestName = 255;
    static const std::string kTail = ".saving-XXXXXX";
    const fs::path path(target);
    const std::string name = path.filename().string();
    // With the 14-byte tail the name is cut to at most 255 - 1 - 14 = 240 bytes, so "." + 240 + 14
    // bytes gives exactly 255.
    return (path.parent_path() / ("." + utf8Prefix(name, kLongestName - 1 - kTail.size()) + kTail)).string();
}

int createTemporary(std::string& pattern, mode_t mode)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
    // O_EXCL never opens an existing file, so only a name collision (EEXIST) draws new letters;
    // any other failure returns -1 at once with errno set by open. After 100 collisions errno is
    // set to EEXIST.
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (size_t index = pattern.size() - 6; index < pattern.size(); ++index)
            pattern[index] = Letters[random() % (sizeof(Letters) - 1)];
        const int descriptor = ::open(pattern.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (descriptor >= 0 || errno != EEXIST)
            return descriptor;
    }
    errno = EEXIST;
    return -1;
}

FileOutput::FileOutput(int descriptor, std::function<bool()> stopped)
    : Pipeline("file output", nullptr), m_descriptor(descriptor), m_stopped(std::move(stopped)),
      m_buffer(new unsigned char[Size])
{
}

void FileOutput::write(unsigned char const* data, size_t length)
{
    // An empty stream's buffer may have no bytes at all, not even an
    // address: nothing is written.
    if (length == 0)
        return;
    // Buffered bytes go out first so that the order is kept. With 1000 bytes held and 1 MiB
    // arriving, the 1000 are written and the 1 MiB then goes straight to the descriptor.
    if (m_used + length > Size)
        flush();
    if (length >= Size) {
        writeOut(data, length);
        return;
    }
    std::memcpy(m_buffer.get() + m_used, data, length);
    m_used += length;
}

void FileOutput::flush()
{
    writeOut(m_buffer.get(), m_used);
    m_used = 0;
}

void FileOutput::writeOut(unsigned char const* data, size_t length)
{
    // Asked before every write, including the one a flush makes of an empty buffer.
    if (m_stopped && m_stopped())
        raise(errors::ViewCancelled, "stopped while the file was written");
    if (const int error = writeAll(m_descriptor, data, length))
        throw std::runtime_error(std::strerror(error));
}

} // namespace host::detail
