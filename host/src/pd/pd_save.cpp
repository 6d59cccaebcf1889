// Saving: always a full file, written beside the target and renamed into
// place, so that saving over the file qpdf still reads from is safe.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFWriter.hh>

#include "pd/pd_state.h"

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

// A temporary file beside `target`, closed; answers its path.
std::string makeTemporaryBeside(const fs::path& target)
{
    std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".saving-XXXXXX")).string();
    const int descriptor = ::mkstemp(pattern.data());
    if (descriptor < 0)
        raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
    ::close(descriptor);
    return pattern;
}

} // namespace

void saveDocument(const PDDoc& doc, const ASPathName& path, uint32_t flags, SaveMode mode)
{
    auto& state = openState(doc);
    QPDF& qpdf = state.document();
    if (path.isNull())
        raise(errors::PDDocSave, "no path");
    const fs::path target = fs::absolute(fs::path(path.path()));
    std::error_code error;
    if (!fs::is_directory(target.parent_path(), error))
        raise(errors::PDDocSave, target.parent_path().string() + " is not a folder");
    if (fs::is_directory(target, error))
        raise(errors::PDDocSave, target.string() + " is a folder");

    const std::string temporary = makeTemporaryBeside(target);
    try {
        QPDFWriter writer(qpdf, temporary.c_str());
        configure(writer, flags);
        writer.write();
        if (::chmod(temporary.c_str(), fileMode(target.string())) != 0)
            raise(errors::PDDocSave, std::strerror(errno));
        if (::rename(temporary.c_str(), target.c_str()) != 0)
            raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
    } catch (const std::exception& failure) {
        ::unlink(temporary.c_str());
        if (const auto* hostError = dynamic_cast<const HostError*>(&failure))
            throw *hostError;
        raise(errors::PDDocSave, target.string() + ": " + failure.what());
    }

    if (mode == SaveMode::SaveAs) {
        state.path = target.string();
        state.flags &= ~(docflags::NeedsSave | docflags::RequiresFullSave);
        state.notify(DocNotification{DocEvent::DidSave, -1, state.path});
    }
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
