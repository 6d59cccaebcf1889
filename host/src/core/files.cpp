/*
 * POSIX file helpers: converting text to paths, checking a file before it is replaced, a
 * stdio-backed ASFile, choosing a temporary folder, and atomic whole-file writes. Output checks
 * run in order: checkOutput calls replaceableFile, which follows a link to its target and refuses
 * folders and special files, and then calls whyNotWritable. writeFileAtomically makes the same two
 * checks, writes a hidden file beside the target, syncs it and renames it over the target. Reading
 * goes through openRegularForReading, so a pipe or device is refused before any byte is read.
 * Failures are raised through raise.
 */
#include "host/files.h"
#include "host/file_permissions.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "host/core.h"

namespace fs = std::filesystem;

namespace host {

// Returns 0 on success or an errno value. A write that returns 0 bytes is reported as ENOSPC so
// that the loop cannot spin, and an interrupted write is retried.
int writeAll(int descriptor, const void* data, size_t length)
{
    const auto* next = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t done = ::write(descriptor, next, length);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return done < 0 ? errno : ENOSPC;
        next += done;
        length -= static_cast<size_t>(done);
    }
    return 0;
}

std::string ASPathName::fileName() const { return fs::path(m_path).filename().string(); }
ASPathName ASPathName::folder() const { return ASPathName(fs::path(m_path).parent_path().string()); }

ASPathName pathFromText(std::string_view text, PathSpecType type)
{
    std::string path(text);
    if (type == PathSpecType::FileUrl || path.rfind("file://", 0) == 0) {
        path = path.substr(path.rfind("file://", 0) == 0 ? 7 : 0);
        std::string decoded;
        for (size_t i = 0; i < path.size(); ++i) {
            if (path[i] == '%' && i + 2 < path.size() && std::isxdigit(static_cast<unsigned char>(path[i + 1]))
                && std::isxdigit(static_cast<unsigned char>(path[i + 2]))) {
                decoded += static_cast<char>(std::stoi(path.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else {
                decoded += path[i];
            }
        }
        path = decoded;
    }
    return ASPathName(path);
}

std::string relativePath(const ASPathName& base, const ASPathName& target)
{
    // Both made absolute first: a relative path and an absolute one (or two
    // relative ones that climb differently) are still related.
    const fs::path from = fs::absolute(fs::path(base.path())).lexically_normal().parent_path();
    const fs::path to = fs::absolute(fs::path(target.path())).lexically_normal();
    fs::path relative = to.lexically_relative(from);
    // lexically_relative gives an empty path when the two share no root, so the absolute target is
    // used instead.
    if (relative.empty())
        relative = to;
    return relative.generic_string();
}

// Returns the path to write to, or an empty string with problem set. A link is followed so that
// its target is replaced and the link stays. A dangling link makes canonical fail and is refused.
std::string replaceableFile(const std::string& path, std::string& problem)
{
    std::error_code error;
    fs::path resolved(path);
    if (fs::is_symlink(fs::symlink_status(resolved, error))) {
        resolved = fs::canonical(resolved, error);
        if (error) {
            problem = path + " is a link that leads to no file; not writing there";
            return {};
        }
    }
    // A missing file passes through: its status is "not found", which is neither a folder nor an
    // existing non-regular entry.
    const fs::file_status status = fs::status(resolved, error);
    if (fs::is_directory(status)) {
        problem = resolved.string() + " is a folder";
        return {};
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        problem = resolved.string() + " is not a regular file; not writing over it";
        return {};
    }
    return resolved.string();
}

// With SIGXFSZ ignored, a write past RLIMIT_FSIZE fails with EFBIG instead of ending the process.
void failWritesPastFileSizeLimit() { std::signal(SIGXFSZ, SIG_IGN); }

std::string whyNotWritable(const std::string& path)
{
    struct stat status {};
    // Only an existing regular file is judged. A missing path or a special file gives an empty
    // answer here.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    // Picks the one permission class the kernel applies: owner if the effective uid matches,
    // otherwise group if the file's gid is the effective or a supplementary group, otherwise
    // other.
    mode_t bit = S_IWOTH;
    if (status.st_uid == ::geteuid()) {
        bit = S_IWUSR;
    } else {
        bool inGroup = status.st_gid == ::getegid();
        // Called with 0, getgroups only reports how many supplementary groups there are, and that
        // count sizes the vector.
        const int count = ::getgroups(0, nullptr);
        if (!inGroup && count > 0) {
            std::vector<gid_t> groups(static_cast<size_t>(count));
            const int listed = ::getgroups(count, groups.data());
            for (int i = 0; i < listed && !inGroup; ++i)
                inGroup = groups[static_cast<size_t>(i)] == status.st_gid;
        }
        if (inGroup)
            bit = S_IWGRP;
    }
    // access is asked as well, because a mode bit can allow writing while something else, such as
    // a read-only mount, forbids it.
    if (!(status.st_mode & bit) || ::access(path.c_str(), W_OK) != 0)
        return path + " is read-only for you; not writing over it";
    return {};
}

// The checks run in order: a name is given, its folder exists, the entry is replaceable, and then
// the existing-file policy. ReplacePdf refuses an existing file that does not look like PDF. Any
// policy other than Keep also needs write permission. Keep only records that the name is taken.
OutputCheck checkOutput(const std::string& path, ExistingOutput existing)
{
    OutputCheck check;
    if (path.empty()) {
        check.refusal = "no file is named";
        return check;
    }
    std::error_code error;
    const fs::path folder = fs::absolute(fs::path(path), error).parent_path();
    if (!fs::is_directory(folder, error)) {
        check.refusal = folder.string() + " is not a folder";
        return check;
    }
    check.target = replaceableFile(path, check.refusal);
    if (check.target.empty())
        return check;
    check.taken = fs::exists(fs::symlink_status(check.target, error));
    if (check.taken && existing == ExistingOutput::ReplacePdf && !startsLikePdf(ASPathName(check.target)))
        check.refusal = check.target + " exists and is not a PDF document; not writing over it";
    else if (check.taken && existing != ExistingOutput::Keep)
        check.refusal = whyNotWritable(check.target);
    return check;
}

namespace {

// Opens a regular file for reading. Anything else (a pipe that would block
// until someone writes, a device, a folder) is refused before a byte is
// read.
std::FILE* openRegularForReading(const ASPathName& path)
{
    // O_NONBLOCK stops open from waiting on a FIFO that has no writer. The flag is cleared again
    // once fstat has shown a regular file.
    const int descriptor = ::open(path.path().c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        raise(errno == ENOENT ? errors::FileNotFound : errors::FileOpen, path.path() + ": " + std::strerror(errno));
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        raise(errors::FileOpen, path.path() + ": not a regular file");
    }
    ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    // Once fdopen succeeds, the FILE owns the descriptor. Only on failure is it closed by hand
    // here.
    std::FILE* handle = ::fdopen(descriptor, "rb");
    if (!handle) {
        const std::string reason = std::strerror(errno);
        ::close(descriptor);
        raise(errors::FileOpen, path.path() + ": " + reason);
    }
    return handle;
}

} // namespace

std::unique_ptr<ASFile> ASFile::open(const ASPathName& path, FileMode mode)
{
    // Read mode goes through the regular-file check. The other modes use fopen directly.
    if (mode == FileMode::Read)
        return std::unique_ptr<ASFile>(new ASFile(openRegularForReading(path), path));
    const char* flags = mode == FileMode::Write ? "wb" : "r+b";
    std::FILE* handle = std::fopen(path.path().c_str(), flags);
    // When ReadWrite cannot open with "r+b", it retries with "w+b", which creates the file.
    if (!handle && mode == FileMode::ReadWrite)
        handle = std::fopen(path.path().c_str(), "w+b");
    if (!handle)
        raise(errno == ENOENT ? errors::FileNotFound : errors::FileOpen, path.path() + ": " + std::strerror(errno));
    return std::unique_ptr<ASFile>(new ASFile(handle, path));
}

// fclose also closes the underlying descriptor.
ASFile::~ASFile() { std::fclose(m_handle); }

int64_t ASFile::size() const
{
    struct stat info;
    if (fstat(fileno(m_handle), &info) != 0)
        raise(errors::FileRead, m_path.path());
    return info.st_size;
}

size_t ASFile::read(void* buffer, size_t count)
{
    const size_t done = std::fread(buffer, 1, count, m_handle);
    // A short count with no stream error means end of file, so the caller gets fewer bytes and no
    // exception.
    if (done < count && std::ferror(m_handle))
        raise(errors::FileRead, m_path.path());
    return done;
}

size_t ASFile::write(const void* buffer, size_t count)
{
    const size_t done = std::fwrite(buffer, 1, count, m_handle);
    if (done < count)
        raise(errors::FileWrite, m_path.path());
    return done;
}

void ASFile::seek(int64_t position)
{
    if (fseeko(m_handle, position, SEEK_SET) != 0)
        raise(errors::FileRead, m_path.path());
}

int64_t ASFile::position() const { return ftello(m_handle); }

void ASFile::flush()
{
    if (std::fflush(m_handle) != 0)
        raise(errors::FileWrite, m_path.path());
}

bool fileExists(const ASPathName& path)
{
    std::error_code error;
    return fs::is_regular_file(path.path(), error);
}

std::string whyNotARegularFile(const ASPathName& path)
{
    struct stat status {};
    if (path.isNull() || ::stat(path.path().c_str(), &status) != 0)
        return "does not exist";
    return whyNotARegularFile(status);
}

std::string whyNotARegularFile(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return "is a folder";
    if (!S_ISREG(status.st_mode))
        return "is not a regular file but a device, a pipe or a socket";
    return {};
}

// Looks for "%PDF-" anywhere in the first 1024 bytes, not only at offset 0.
bool startsLikePdf(const ASPathName& path)
{
    constexpr size_t kHeaderWindow = 1024;
    if (!fileExists(path))
        return false;
    std::FILE* file = std::fopen(path.path().c_str(), "rb");
    if (!file)
        return false;
    char start[kHeaderWindow];
    const size_t read = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    return std::string_view(start, read).find("%PDF-") != std::string_view::npos;
}

int64_t fileSize(const ASPathName& path)
{
    std::error_code error;
    const auto size = fs::file_size(path.path(), error);
    // Every failure, a permission error included, is raised as FileNotFound.
    if (error)
        raise(errors::FileNotFound, path.path());
    return static_cast<int64_t>(size);
}

std::string readWholeFile(const ASPathName& path)
{
    auto file = ASFile::open(path, FileMode::Read);
    std::string bytes;
    bytes.resize(static_cast<size_t>(file->size()));
    // The buffer is sized once from the file's size and then cut to what was really read. Bytes
    // added after the size was taken are not read.
    bytes.resize(file->read(bytes.data(), bytes.size()));
    return bytes;
}

namespace {

// Why `folder` cannot take temporary files, in words that follow its name
// ("is missing", "is not a folder", "cannot be written into"); empty when
// it can.
std::string whyNoTemporaryFolder(const std::string& folder)
{
    struct stat info;
    if (::stat(folder.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? "is missing" : std::string("cannot be reached: ") + std::strerror(errno);
    if (!S_ISDIR(info.st_mode))
        return "is not a folder";
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        return "cannot be written into";
    return {};
}

// `folder` without the separators it ends with (the root stays "/").
std::string withoutTrailingSeparators(std::string folder)
{
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

} // namespace

// Order: TMPDIR when it is set, non-empty and usable, otherwise the fallback. When both fail, the
// message names both. For example, TMPDIR "tmp/" with the current folder /home/u gives
// "/home/u/tmp".
std::string detail::temporaryFolder(const char* named, const std::string& fallback)
{
    std::string problem;
    if (named && *named) {
        std::error_code error;
        // A relative TMPDIR is taken from the current folder now, so that
        // the names made in it stay right wherever the run goes next.
        const fs::path absolute = fs::absolute(fs::path(named), error);
        // If the path cannot be made absolute, the text is used as given. Trailing slashes are
        // removed either way.
        const std::string folder = withoutTrailingSeparators(error ? std::string(named) : absolute.string());
        const std::string why = whyNoTemporaryFolder(folder);
        if (why.empty())
            return folder;
        problem = "the temporary folder \"" + folder + "\" (TMPDIR) " + why;
    }
    const std::string why = whyNoTemporaryFolder(fallback);
    if (why.empty())
        return fallback;
    // problem is empty only when TMPDIR was unset or empty, so the message then names the fallback
    // alone.
    if (problem.empty())
        raise(errors::FileOpen, "the temporary folder \"" + fallback + "\" " + why);
    raise(errors::FileOpen, problem + ", and \"" + fallback + "\" " + why);
}

std::string temporaryFolder() { return detail::temporaryFolder(std::getenv("TMPDIR"), "/tmp"); }

void writeFileAtomically(const ASPathName& path, std::string_view bytes)
{
    std::string problem;
    const fs::path target(replaceableFile(path.path(), problem));
    if (target.empty())
        raise(errors::FileWrite, problem);
    if (const std::string refusal = whyNotWritable(target.string()); !refusal.empty())
        raise(errors::FileWrite, refusal);
    // The temporary file is made in the target's own folder so that the final rename stays on one
    // file system and replaces the target in one step.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkstemp replaces the XXXXXX in place and creates the file with mode 0600. fchmod below
    // widens it to 0644.
    const int descriptor = mkstemp(pattern.data());
    if (descriptor < 0)
        raise(errors::FileWrite, path.path() + ": " + std::strerror(errno));
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t done = ::write(descriptor, bytes.data() + written, bytes.size() - written);
        if (done <= 0) {
            ::close(descriptor);
            ::unlink(pattern.c_str());
            raise(errors::FileWrite, path.path());
        }
        written += static_cast<size_t>(done);
    }
    fchmod(descriptor, 0644);
    // fsync comes before the rename so the target's name never points at data that is not yet on
    // disk. On any failure the temporary file is removed and the target is left untouched.
    if (::fsync(descriptor) != 0 || ::close(descriptor) != 0 || std::rename(pattern.c_str(), target.c_str()) != 0) {
        ::unlink(pattern.c_str());
        raise(errors::FileWrite, path.path());
    }
}

} // namespace host
