// Renaming that never replaces an entry, with fallbacks for file systems
// that lack the atomic way.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "host/core.h"
#include "host/files.h"

namespace host {
namespace detail {
namespace {

// Taken means the target name already exists. Unsupported means this way cannot work here, so the
// next way is tried.
enum class Outcome { Done, Taken, Unsupported };

[[noreturn]] void fail(const ASPathName& to)
{
    raise(errors::FileWrite, to.path() + ": " + std::strerror(errno));
}

Outcome renameNoReplace(const ASPathName& from, const ASPathName& to)
{
    // renameat2 with RENAME_NOREPLACE moves the file atomically and fails with EEXIST instead of
    // replacing an existing entry.
    if (::renameat2(AT_FDCWD, from.path().c_str(), AT_FDCWD, to.path().c_str(), RENAME_NOREPLACE) == 0)
        return Outcome::Done;
    if (errno == EEXIST)
        return Outcome::Taken;
    if (errno == EINVAL || errno == ENOSYS || errno == ENOTSUP || errno == EOPNOTSUPP)
        return Outcome::Unsupported;
    // fail always raises and is marked noreturn, so no return statement follows.
    fail(to);
}

Outcome linkThenRemove(const ASPathName& from, const ASPathName& to)
{
    // link refuses an existing name with EEXIST, which gives the no-replace rule on file systems
    // without renameat2.
    if (::link(from.path().c_str(), to.path().c_str()) != 0) {
        if (errno == EEXIST)
            return Outcome::Taken;
        if (errno == EPERM || errno == ENOSYS || errno == ENOTSUP || errno == EOPNOTSUPP)
            return Outcome::Unsupported;
        fail(to);
    }
    // The file has its name; a second name left behind would only be untidy.
    ::unlink(from.path().c_str());
    return Outcome::Done;
}

Outcome createThenRenameOver(const ASPathName& from, const ASPathName& to)
{
    // O_CREAT | O_EXCL claims the name only if no entry has it. The rename that follows then
    // replaces only this empty placeholder.
    const int descriptor = ::open(to.path().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        if (errno == EEXIST)
            return Outcome::Taken;
        fail(to);
    }
    ::close(descriptor);
    // Only the empty file just made is replaced.
    if (::rename(from.path().c_str(), to.path().c_str()) != 0) {
        // errno is saved before unlink can change it, so fail reports why the rename failed.
        const int error = errno;
        ::unlink(to.path().c_str());
        errno = error;
        fail(to);
    }
    return Outcome::Done;
}

} // namespace

// Tries the ways in order, starting from first cast to an index into ways. Done gives true, Taken
// gives false, and Unsupported moves on to the next way. If every way is unsupported, an error is
// raised.
bool renameWithoutReplacing(const ASPathName& from, const ASPathName& to, NoReplaceWay first)
{
    using Way = Outcome (*)(const ASPathName&, const ASPathName&);
    constexpr Way ways[] = {renameNoReplace, linkThenRemove, createThenRenameOver};
    for (size_t way = static_cast<size_t>(first); way < std::size(ways); ++way) {
        switch (ways[way](from, to)) {
        case Outcome::Done:
            return true;
        case Outcome::Taken:
            return false;
        case Outcome::Unsupported:
            break;
        }
    }
    raise(errors::FileWrite, to.path() + ": the file system cannot create the file");
}

} // namespace detail

bool renameWithoutReplacing(const ASPathName& from, const ASPathName& to)
{
    return detail::renameWithoutReplacing(from, to, detail::NoReplaceWay::Rename);
}

} // namespace host
