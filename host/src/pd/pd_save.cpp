// Saving: always a full file, written beside the target and renamed into
// place, so that saving over the file qpdf still reads from is safe. A new
// file is renamed into place only while its name is free.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFWriter.hh>

#include "cos/cos_helpers.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using detail::openState;

void configure(QPDFWriter& writer, uint32_t flags)
{
    if (flags & saveflags::Linearized) {
        writer.setLinearization(true);
    } else if (!(flags & saveflags::RemoveUnreferenced)) {
        // Linearizing orders objects by their users, so it always drops the
        // unreferenced ones.
        writer.setPreserveUnreferencedObjects(true);
    }
}

// The end of the writer's pipeline: bytes gathered into large writes to a
// descriptor. qpdf hands over a few hundred bytes at a time and finishes its
// pipeline after every stream, which would flush a stdio file each time; here
// only flush() writes out what is left.
class FileOutput : public Pipeline {
public:
    static constexpr size_t Size = size_t(1) << 20;

    explicit FileOutput(int descriptor) : Pipeline("file output", nullptr), m_descriptor(descriptor), m_buffer(new unsigned char[Size]) {}

    void write(unsigned char const* data, size_t length) override
    {
        if (m_used + length > Size)
            flush();
        if (length >= Size) {
            writeOut(data, length);
            return;
        }
        std::memcpy(m_buffer.get() + m_used, data, length);
        m_used += length;
    }

    void finish() override {}

    void flush()
    {
        writeOut(m_buffer.get(), m_used);
        m_used = 0;
    }

private:
    void writeOut(unsigned char const* data, size_t length)
    {
        while (length > 0) {
            const ssize_t done = ::write(m_descriptor, data, length);
            if (done < 0 && errno == EINTR)
                continue;
            if (done <= 0)
                throw std::runtime_error(std::strerror(done < 0 ? errno : ENOSPC));
            data += done;
            length -= static_cast<size_t>(done);
        }
    }

    int m_descriptor;
    std::unique_ptr<unsigned char[]> m_buffer;
    size_t m_used = 0;
};

// The mode of the file at `path`; none when there is no file there.
std::optional<mode_t> existingMode(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return status.st_mode & 07777;
    return std::nullopt;
}

// The absolute path to save at; raises PDDocSave when it cannot be one.
fs::path checkedTarget(const ASPathName& path)
{
    if (path.isNull())
        raise(errors::PDDocSave, "no path");
    const fs::path target = fs::absolute(fs::path(path.path()));
    std::error_code error;
    if (!fs::is_directory(target.parent_path(), error))
        raise(errors::PDDocSave, target.parent_path().string() + " is not a folder");
    return target;
}

// Creates a file of a new name made from `pattern` (its last six characters
// are replaced) with `mode` less the umask; answers its descriptor and sets
// `pattern` to its name.
int createTemporary(std::string& pattern, mode_t mode)
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937_64 random{std::random_device{}()};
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

// Writes the document into a new temporary file beside `target`, with the
// mode `keptMode` of the file it replaces, or for a new file what the umask
// allows; answers its path. Nothing is left behind when writing fails.
std::string writeBeside(QPDF& qpdf, const fs::path& target, uint32_t flags, std::optional<mode_t> keptMode)
{
    // A new file is created with its final mode at once. Replacing a file
    // keeps that file's mode, which the umask may narrow at creation: the
    // copy stays private until it is written and then gets the mode.
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".saving-XXXXXX")).string();
    const int descriptor = createTemporary(temporary, keptMode ? 0600 : 0666);
    if (descriptor < 0)
        raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
    try {
        // The writer gets the descriptor just made: opening the file again
        // would truncate it, which makes some file systems flush it to disk
        // at once when it is closed.
        bool written = false;
        try {
            FileOutput output(descriptor);
            QPDFWriter writer(qpdf);
            writer.setOutputPipeline(&output);
            configure(writer, flags);
            writer.write();
            // The last buffered bytes reach the file only now: a full disk
            // shows here.
            output.flush();
            written = !keptMode || ::fchmod(descriptor, *keptMode) == 0;
        } catch (...) {
            ::close(descriptor);
            throw;
        }
        if (::close(descriptor) != 0 || !written)
            raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
    } catch (const std::exception& failure) {
        ::unlink(temporary.c_str());
        if (const auto* hostError = dynamic_cast<const HostError*>(&failure))
            throw *hostError;
        raise(errors::PDDocSave, target.string() + ": " + failure.what());
    }
    return temporary;
}

void bindAfterSave(detail::DocState& state, const fs::path& target, SaveMode mode)
{
    if (mode == SaveMode::SaveAs) {
        state.path = target.string();
        state.flags &= ~(docflags::NeedsSave | docflags::RequiresFullSave);
        state.notify(DocNotification{DocEvent::DidSave, -1, state.path});
    }
}

} // namespace

void saveDocument(const PDDoc& doc, const ASPathName& path, uint32_t flags, SaveMode mode)
{
    auto& state = openState(doc);
    QPDF& qpdf = state.document();
    const fs::path target = checkedTarget(path);
    std::error_code error;
    if (fs::is_directory(target, error))
        raise(errors::PDDocSave, target.string() + " is a folder");
    const std::string temporary = writeBeside(qpdf, target, flags, existingMode(target.string()));
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        raise(errors::PDDocSave, target.string() + ": " + reason);
    }
    bindAfterSave(state, target, mode);
}

bool saveDocumentAsNewFile(const PDDoc& doc, const ASPathName& path, uint32_t flags, SaveMode mode)
{
    auto& state = openState(doc);
    QPDF& qpdf = state.document();
    const fs::path target = checkedTarget(path);
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0)
        return false;
    const std::string temporary = writeBeside(qpdf, target, flags, std::nullopt);
    bool placed = false;
    try {
        placed = renameWithoutReplacing(ASPathName(temporary), ASPathName(target.string()));
    } catch (const HostError& failure) {
        ::unlink(temporary.c_str());
        raise(errors::PDDocSave, failure.what());
    }
    if (!placed) {
        ::unlink(temporary.c_str());
        return false;
    }
    bindAfterSave(state, target, mode);
    return true;
}

std::string saveDocumentToMemory(const PDDoc& doc, uint32_t flags)
{
    QPDF& qpdf = openState(doc).document();
    return detail::translateErrors(errors::PDDocSave, [&] {
        QPDFWriter writer(qpdf);
        writer.setOutputMemory();
        configure(writer, flags);
        writer.write();
        std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        return std::string(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
    });
}

} // namespace host
