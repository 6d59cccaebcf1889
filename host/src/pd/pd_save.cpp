// Saving: always a full file, written beside the target and renamed into
// place (an encrypted one read back first), so that saving over the file qpdf still reads from is safe. A new
// file is renamed into place only while its name is free. Only a regular
// file is ever replaced: a link is followed to the file it leads to, and a
// file with several hard links is rewritten in place so that every name
// keeps it.
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <pthread.h>
#include <random>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <qpdf/Buffer.hh>
#include <qpdf/Pipeline.hh>
#include <qpdf/QPDFWriter.hh>

#include "cos/cos_helpers.h"
#include "host/file_permissions.h"
#include "host/view_progress.h"
#include "pd/save_files.h"
#include "pd/source_file.h"

namespace host {
namespace {

namespace fs = std::filesystem;
using detail::createTemporary;
using detail::FileOutput;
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

// qpdf reads a document whose encryption dictionary (RC4, V 2 or 3) has no
// usable /Length with a key length of its own choice, but its writer makes
// the key again from /Length as written: streams saved with that key would
// decode nowhere. The dictionary is made to say the length the document was
// read with, which keeps the key.
void settleEncryptionKeyLength(QPDF& qpdf)
{
    QPDFObjectHandle encrypt = qpdf.getTrailer().getKey("/Encrypt");
    if (!qpdf.isEncrypted() || !encrypt.isDictionary())
        return;
    QPDFObjectHandle version = encrypt.getKey("/V");
    if (!version.isInteger() || version.getIntValue() < 2 || version.getIntValue() > 3)
        return;
    const auto bits = static_cast<long long>(qpdf.getEncryptionKey().size() * 8);
    QPDFObjectHandle length = encrypt.getKey("/Length");
    if (bits > 0 && !(length.isInteger() && length.getIntValue() == bits))
        encrypt.replaceKey("/Length", QPDFObjectHandle::newInteger(bits));
}

// The decoded content of the first page, the way `qpdf` reads it; empty
// when there is none.
std::string firstPageContent(QPDF& qpdf)
{
    std::vector<QPDFObjectHandle> pages = qpdf.getAllPages();
    if (pages.empty())
        return {};
    std::string content;
    for (QPDFObjectHandle stream : pages.front().getPageContents())
        if (stream.isStream()) {
            std::shared_ptr<Buffer> data = stream.getStreamData(qpdf_dl_generalized);
            content.append(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        }
    return content;
}

// An encrypted document is written with a key made again from its
// passwords (RC4 and AES-128): the copy is read back before it is kept, and
// fails the save when its first page does not decode as the document's.
void checkEncryptedCopy(QPDF& source, const std::function<void(QPDF&)>& readCopy)
{
    QPDFObjectHandle version = source.getTrailer().getKey("/Encrypt").getKey("/V");
    if (!source.isEncrypted() || (version.isInteger() && version.getIntValue() >= 5))
        return;
    std::string expected;
    try {
        expected = firstPageContent(source);
    } catch (const std::exception&) {
        return; // what the document cannot decode, the copy need not either
    }
    QPDF copy;
    copy.setSuppressWarnings(true);
    std::string found;
    try {
        readCopy(copy);
        found = firstPageContent(copy);
    } catch (const std::exception& failure) {
        raise(errors::PDDocSave, std::string("the encrypted copy cannot be read back: ") + exceptionMessage(failure));
    }
    if (found != expected)
        raise(errors::PDDocSave, "the encrypted copy does not decode as the document does");
}

// Whether the document was read from a file that packs objects into object
// streams.
bool readWithObjectStreams(QPDF& qpdf)
{
    for (const auto& [object, entry] : qpdf.getXRefTable())
        if (entry.getType() == 2)
            return true;
    return false;
}

// How deep a depth-first walk from the trailer goes through the objects,
// the way linearizing walks them (by recursion, one level per reference).
size_t referenceDepth(QPDF& qpdf)
{
    struct Level {
        std::vector<QPDFObjectHandle> children;
        size_t next = 0;
    };
    std::set<QPDFObjGen> seen;
    std::vector<Level> stack;
    size_t deepest = 0;
    const auto enter = [&](QPDFObjectHandle object) {
        if (object.isIndirect() && !seen.insert(object.getObjGen()).second)
            return;
        Level level;
        if (object.isStream())
            object = object.getDict();
        if (object.isArray())
            level.children = object.getArrayAsVector();
        else if (object.isDictionary())
            for (auto& [key, value] : object.getDictAsMap())
                level.children.push_back(value);
        stack.push_back(std::move(level));
        deepest = std::max(deepest, stack.size());
    };
    enter(qpdf.getTrailer());
    while (!stack.empty()) {
        Level& top = stack.back();
        if (top.next == top.children.size()) {
            stack.pop_back();
            continue;
        }
        enter(top.children[top.next++]);
    }
    return deepest;
}

// Runs `work` on a thread whose stack holds `bytes`, and waits for it;
// what it raises is raised here.
void runWithStack(size_t bytes, const std::function<void()>& work)
{
    struct Job {
        const std::function<void()>* work;
        std::exception_ptr failure;
    } job{&work, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, bytes);
    pthread_t thread;
    const int started = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            auto* running = static_cast<Job*>(argument);
            try {
                (*running->work)();
            } catch (...) {
                running->failure = std::current_exception();
            }
            return nullptr;
        },
        &job);
    pthread_attr_destroy(&attributes);
    if (started != 0)
        raise(errors::PDDocSave, std::string("no thread to write on: ") + std::strerror(started));
    pthread_join(thread, nullptr);
    if (job.failure)
        std::rethrow_exception(job.failure);
}

// Linearizing recurses once per level of references: a long chain (a
// hundred thousand sibling bookmarks) would overflow the caller's stack. It
// runs on a stack sized for the depth the document has.
constexpr size_t kStackPerLevel = 2048;
constexpr size_t kBaseStack = size_t(8) << 20;
constexpr size_t kDeepestLinearized = 2'000'000;
// What the writer needs besides its levels of references.
constexpr size_t kStackMargin = size_t(4) << 20;

// The lowest address the calling thread's stack may grow to; 0 when that
// cannot be told. A stack does not move while its thread lives, so each
// thread asks once: for the main thread the C library answers by reading
// and parsing /proc/self/maps, which a split of a large document into
// linearized files would otherwise do for every file it writes.
uintptr_t stackBottom()
{
    thread_local const uintptr_t bottom = [] {
        pthread_attr_t attributes;
        if (pthread_getattr_np(pthread_self(), &attributes) != 0)
            return uintptr_t(0);
        void* lowest = nullptr;
        size_t size = 0;
        const int read = pthread_attr_getstack(&attributes, &lowest, &size);
        pthread_attr_destroy(&attributes);
        return read == 0 ? reinterpret_cast<uintptr_t>(lowest) : uintptr_t(0);
    }();
    return bottom;
}

// How many bytes of the calling thread's stack are below this frame; none
// when that cannot be told.
size_t stackLeft()
{
    const uintptr_t bottom = stackBottom();
    if (bottom == 0)
        return 0;
    const char here = 0;
    const auto position = reinterpret_cast<uintptr_t>(&here);
    return position > bottom ? position - bottom : 0;
}

void writeWithEnoughStack(QPDF& qpdf, uint32_t flags, const std::function<void()>& write)
{
    if (!(flags & saveflags::Linearized)) {
        write();
        return;
    }
    const size_t depth = referenceDepth(qpdf);
    if (depth > kDeepestLinearized)
        raise(errors::PDDocSave, "its objects are nested " + std::to_string(depth) + " deep, too deep to linearize");
    // Most documents are shallow: they are written on the caller's own stack
    // when it has room to spare, since a thread of its own for every file
    // costs more than the writing of a small one.
    if (depth * kStackPerLevel + kStackMargin <= stackLeft()) {
        write();
        return;
    }
    runWithStack(kBaseStack + depth * kStackPerLevel, write);
}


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

// Writes the document into a new temporary file beside `target`, with the
// mode `keptMode` of the file it replaces, or for a new file what the umask
// allows; answers its path. Nothing is left behind when writing fails.
std::string writeBeside(QPDF& qpdf, const fs::path& target, uint32_t flags, std::optional<mode_t> keptMode)
{
    // A new file is created with its final mode at once. Replacing a file
    // keeps that file's mode, which the umask may narrow at creation: the
    // copy stays private until it is written and then gets the mode.
    std::string temporary = detail::temporaryPatternBeside(target.string());
    const int descriptor = createTemporary(temporary, keptMode ? 0600 : 0666);
    if (descriptor < 0)
        raise(errors::PDDocSave, target.string() + ": " + std::strerror(errno));
    try {
        // The writer gets the descriptor just made: opening the file again
        // would truncate it, which makes some file systems flush it to disk
        // at once when it is closed.
        bool written = false;
        try {
            // A save that gives way to a stop hears it at each megabyte.
            FileOutput output(descriptor, (flags & saveflags::AbandonedOnStop) ? std::function<bool()>(cancelRequested)
                                                                              : std::function<bool()>());
            writeWithEnoughStack(qpdf, flags, [&] {
                settleEncryptionKeyLength(qpdf);
                QPDFWriter writer(qpdf);
                writer.setOutputPipeline(&output);
                configure(writer, flags);
                // A file that came with object streams is written with them,
                // its new objects packed too: links and bookmarks added by
                // the thousand would otherwise double its size.
                if (readWithObjectStreams(qpdf))
                    writer.setObjectStreamMode(qpdf_o_generate);
                writer.write();
            });
            // The last buffered bytes reach the file only now: a full disk
            // shows here.
            output.flush();
            checkEncryptedCopy(qpdf, [&](QPDF& copy) {
                copy.processFile(temporary.c_str(), qpdf.getTrimmedUserPassword().c_str());
            });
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
        // Memory that ran out (also zlib's, in the writer's compression) is
        // no fault of the file or its folder.
        if (isOutOfMemory(failure))
            raise(errors::OutOfMemory);
        raise(errors::PDDocSave, target.string() + ": " + failure.what());
    }
    return temporary;
}

// Where saving at `target` writes (see replaceableFile and whyNotWritable).
fs::path resolvedTarget(const fs::path& target)
{
    std::string problem;
    const std::string resolved = replaceableFile(target.string(), problem);
    if (resolved.empty())
        raise(errors::PDDocSave, problem);
    // Renaming over a file needs only the folder's permission: a file the
    // user may not write is refused here.
    if (const std::string refusal = whyNotWritable(resolved); !refusal.empty())
        raise(errors::PDDocSave, refusal);
    return fs::path(resolved);
}

bool hasOtherHardLinks(const fs::path& target)
{
    struct stat status {};
    return ::lstat(target.c_str(), &status) == 0 && S_ISREG(status.st_mode) && status.st_nlink > 1;
}

// Before the file the document reads from is rewritten in place: the
// streams' bytes are taken into memory, so the document reads nothing from
// the old file afterwards.
void detachFromSourceFile(QPDF& qpdf)
{
    for (QPDFObjectHandle object : qpdf.getAllObjects()) {
        if (!object.isStream())
            continue;
        QPDFObjectHandle dict = object.getDict();
        object.replaceStreamData(object.getRawStreamData(), dict.getKey("/Filter"), dict.getKey("/DecodeParms"));
    }
}

// Copies the finished temporary file over the content of `target`, whose
// inode (and so every hard link to it) stays; removes the temporary file.
void copyInPlace(const std::string& temporary, const fs::path& target)
{
    const auto fail = [&](const std::string& reason) {
        ::unlink(temporary.c_str());
        raise(errors::PDDocSave, target.string() + ": " + reason);
    };
    const int from = ::open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0)
        fail(std::strerror(errno));
    const int to = ::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    if (to < 0) {
        const std::string reason = std::strerror(errno);
        ::close(from);
        fail(reason);
    }
    // The room for the new content is taken before a byte of the old one
    // is overwritten: a full disk fails here and leaves the file whole.
    struct stat written {};
    int reserved = ::fstat(from, &written) == 0 ? ::posix_fallocate(to, 0, written.st_size) : errno;
    if (reserved == EOPNOTSUPP || reserved == EINVAL)
        reserved = 0;
    if (reserved != 0) {
        ::close(to);
        ::close(from);
        fail(std::strerror(reserved));
    }
    std::string failure;
    unsigned char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(from, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            failure = std::strerror(errno);
            break;
        }
        if (const int error = writeAll(to, buffer, static_cast<size_t>(got))) {
            failure = std::strerror(error);
            break;
        }
    }
    if (failure.empty() && ::ftruncate(to, written.st_size) != 0)
        failure = std::strerror(errno);
    if (failure.empty() && ::fsync(to) != 0)
        failure = std::strerror(errno);
    if (::close(to) != 0 && failure.empty())
        failure = std::strerror(errno);
    ::close(from);
    if (!failure.empty())
        fail(failure);
    ::unlink(temporary.c_str());
}

// writeBeside, the temporary kept only while the files the document reads
// from are as they were opened.
std::string writeBesideWhole(detail::DocState& state, const fs::path& target, uint32_t flags,
                             std::optional<mode_t> mode)
{
    const std::string temporary = writeBeside(state.document(), target, flags, mode);
    try {
        detail::requireSourceFileUnchanged(state);
        if ((flags & saveflags::AbandonedOnStop) && cancelRequested())
            raise(errors::ViewCancelled, "stopped before " + target.string() + " was written");
    } catch (...) {
        ::unlink(temporary.c_str());
        throw;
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
    const fs::path named = checkedTarget(path);
    const fs::path target = resolvedTarget(named);
    std::error_code error;
    if (fs::is_directory(target, error))
        raise(errors::PDDocSave, target.string() + " is a folder");
    if (hasOtherHardLinks(target)) {
        if (!state.path.empty() && fs::equivalent(state.path, target, error))
            detail::translateErrors(errors::PDDocSave, [&] {
                detachFromSourceFile(qpdf);
                state.detachStreamsReadingThisFile();
            });
        const std::string whole = writeBesideWhole(state, target, flags, existingMode(target.string()));
        // The file is rewritten in place: the document no longer reads from
        // it (detached above when it is its own).
        if (!state.path.empty() && fs::equivalent(state.path, target, error))
            state.forgetSourceFile();
        copyInPlace(whole, target);
        bindAfterSave(state, named, mode);
        return;
    }
    const std::string temporary = writeBesideWhole(state, target, flags, existingMode(target.string()));
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        ::unlink(temporary.c_str());
        raise(errors::PDDocSave, target.string() + ": " + reason);
    }
    bindAfterSave(state, named, mode);
}

bool saveDocumentAsNewFile(const PDDoc& doc, const ASPathName& path, uint32_t flags, SaveMode mode)
{
    auto& state = openState(doc);
    const fs::path target = checkedTarget(path);
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0)
        return false;
    const std::string temporary = writeBesideWhole(state, target, flags, std::nullopt);
    if (!detail::placeWithoutReplacing(temporary, target.string()))
        return false;
    bindAfterSave(state, target, mode);
    return true;
}

std::string saveDocumentToMemory(const PDDoc& doc, uint32_t flags)
{
    QPDF& qpdf = openState(doc).document();
    return detail::translateErrors(errors::PDDocSave, [&] {
        std::string bytes;
        writeWithEnoughStack(qpdf, flags, [&] {
            settleEncryptionKeyLength(qpdf);
            QPDFWriter writer(qpdf);
            writer.setOutputMemory();
            configure(writer, flags);
            writer.write();
            std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
            bytes.assign(reinterpret_cast<const char*>(buffer->getBuffer()), buffer->getSize());
        });
        if (!(flags & saveflags::ReadInProcess))
            checkEncryptedCopy(qpdf, [&](QPDF& copy) {
                copy.processMemoryFile("saved copy", bytes.data(), bytes.size(),
                                       qpdf.getTrimmedUserPassword().c_str());
            });
        return bytes;
    });
}

} // namespace host
