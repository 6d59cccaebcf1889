// Saving: always a full file, written beside the target and renamed into
// place, so that saving over the file qpdf still reads from is safe. A new
// file is renamed into place only while its name is free.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/Buffer.hh>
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

// The mode the new file gets: the old file's, or what the umask allows.
mode_t fileMode(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0)
        return status.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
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

// Writes the document into a new temporary file beside `target`, with the
// mode the file at `target` is to have; answers its path. Nothing is left
// behind when writing fails.
std::string writeBeside(QPDF& qpdf, const fs::path& target, uint32_t flags)
{
    std::string temporary = (target.parent_path() / ("." + target.filename().string() + ".saving-XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
    try {
        // The writer gets the descriptor just made: opening the file again
        // would truncate it, which makes some file systems flush it to disk
        // at once when it is closed.
        std::FILE* file = ::fdopen(descriptor, "wb");
        if (!file) {
            ::close(descriptor);
            raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
        }
        bool written = false;
        try {
            QPDFWriter writer(qpdf);
            writer.setOutputFile(temporary.c_str(), file, false);
            configure(writer, flags);
            writer.write();
            // The last buffered bytes reach the file only now: a full disk
            // shows here.
            written = std::fflush(file) == 0 && !std::ferror(file);
        } catch (...) {
            std::fclose(file);
            throw;
        }
        if (std::fclose(file) != 0 || !written)
            raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
        if (::chmod(temporary.c_str(), fileMode(target.string())) != 0)
            raise(errors::PDDocSave, std::strerror(errno));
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
    const std::string temporary = writeBeside(qpdf, target, flags);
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
    const std::string temporary = writeBeside(qpdf, target, flags);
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
