#include "host/settings_lock.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QSysInfo>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "host/lock_wait.h"
#include "host/settings_files.h"
#include "host/view_progress.h"

namespace host {
namespace {

// How old a lock may be before it counts as left behind, whoever holds it:
// the settings class's own bound.
constexpr qint64 kStaleLockMilliseconds = 30 * 1000;
// A lock file says a few short lines; more is not read.
constexpr qsizetype kLockContentsRead = 4096;

// The name of the program a process runs, as the settings class writes it
// into a lock ("/ERROR/" for a process that is gone, as it answers then).
QString ProgramOf(qint64 pid)
{
    const QByteArray link = "/proc/" + QByteArray::number(pid) + "/exe";
    char target[4096];
    const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
    if (length <= 0)
        return QStringLiteral("/ERROR/");
    QByteArray path(target, length);
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    return QFileInfo(QFile::decodeName(path)).fileName();
}

QByteArray LockContents()
{
    const qint64 pid = ::getpid();
    return QByteArray::number(pid) + '\n' + ProgramOf(pid).toUtf8() + '\n' + QSysInfo::machineHostName().toUtf8() +
           '\n' + QSysInfo::machineUniqueId() + '\n' + QSysInfo::bootUniqueId() + '\n';
}

// Whether the lock whose file is open as `handle` (a regular file, `status`)
// was left behind: the process it names, on this machine, is gone or runs
// another program, or it is older than the settings class lets a lock be.
bool LeftBehind(int handle, const struct stat& status)
{
    QByteArray contents(kLockContentsRead, Qt::Uninitialized);
    const ssize_t got = ::pread(handle, contents.data(), contents.size(), 0);
    contents.truncate(got > 0 ? got : 0);
    const QList<QByteArray> lines = contents.split('\n');
    bool whole = false;
    const qint64 pid = lines.value(0).toLongLong(&whole);
    const QString program = QString::fromUtf8(lines.value(1));
    const QString machine = QString::fromUtf8(lines.value(2));
    if (whole && pid > 0 && (machine.isEmpty() || machine == QSysInfo::machineHostName())) {
        const bool running = ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
        if (!running || (!program.isEmpty() && ProgramOf(pid) != program))
            return true;
    }
    const qint64 modified = qint64(status.st_mtim.tv_sec) * 1000 + status.st_mtim.tv_nsec / 1000000;
    return qAbs(QDateTime::currentMSecsSinceEpoch() - modified) > kStaleLockMilliseconds;
}

// What the system said of the call that just failed.
QString SystemSays() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Whether `path` still names the file `status` describes.
bool StillNamed(const QByteArray& path, const struct stat& status)
{
    struct stat now {};
    return ::lstat(path.constData(), &now) == 0 && now.st_dev == status.st_dev && now.st_ino == status.st_ino;
}

// The locks this thread holds, by their names made absolute.
QSet<QByteArray>& HeldByThisThread()
{
    thread_local QSet<QByteArray> held;
    return held;
}

QByteArray AbsoluteName(const QString& lockPath) { return QFile::encodeName(QFileInfo(lockPath).absoluteFilePath()); }

} // namespace

SettingsLock::~SettingsLock() { Release(); }

void SettingsLock::Release()
{
    if (mHandle < 0)
        return;
    HeldByThisThread().remove(mPath);
    // Only the lock this made is removed: whatever was put at its name
    // meanwhile is someone else's.
    struct stat mine {};
    if (::fstat(mHandle, &mine) == 0 && StillNamed(mPath, mine))
        ::unlink(mPath.constData());
    ::close(mHandle);
    mHandle = -1;
}

QString SettingsLock::Take(const QString& lockPath)
{
    Release();
    const QByteArray path = AbsoluteName(lockPath);
    // Held by an outer lock of this thread, which lets it go.
    if (HeldByThisThread().contains(path))
        return {};
    QString why;
    // One try: made where nothing stood, or what stands there looked at.
    const auto attempt = [&]() -> lockwait::Attempt {
        // O_EXCL: nothing that stands at the name is opened.
        const int made = ::open(path.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (made >= 0) {
            mHandle = made;
            mPath = path;
            // As the settings class holds it, so that its stale-lock check
            // cannot take it from this run.
            ::flock(made, LOCK_EX | LOCK_NB);
            const QByteArray contents = LockContents();
            if (::write(made, contents.constData(), size_t(contents.size())) != ssize_t(contents.size())) {
                why = QStringLiteral("its lock %1 cannot be written: %2").arg(lockPath, SystemSays());
                Release();
                return lockwait::Attempt::Failed;
            }
            return lockwait::Attempt::Taken;
        }
        if (errno != EEXIST) {
            why = QStringLiteral("its lock %1 cannot be made: %2").arg(lockPath, SystemSays());
            return lockwait::Attempt::Failed;
        }
        struct stat named {};
        if (::lstat(path.constData(), &named) != 0)
            return lockwait::Attempt::Held; // let go meanwhile: tried again
        if (const QString wrong = whyNotASettingsEntry(named); !wrong.isEmpty()) {
            why = QStringLiteral("its lock %1 %2").arg(lockPath, wrong);
            return lockwait::Attempt::Failed;
        }
        // A pipe put there since is opened without waiting, and then seen
        // for what it is.
        const int handle = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (handle < 0) {
            if (errno == ENOENT)
                return lockwait::Attempt::Held;
            why = QStringLiteral("its lock %1 cannot be read: %2").arg(lockPath, SystemSays());
            return lockwait::Attempt::Failed;
        }
        // Held, or let go or taken over meanwhile: tried again after the
        // wait's step (one that cannot be looked at now, too).
        lockwait::Attempt answer = lockwait::Attempt::Held;
        struct stat status {};
        if (::fstat(handle, &status) == 0) {
            if (const QString wrong = whyNotASettingsEntry(status); !wrong.isEmpty()) {
                why = QStringLiteral("its lock %1 %2").arg(lockPath, wrong);
                answer = lockwait::Attempt::Failed;
            } else if (LeftBehind(handle, status) && ::flock(handle, LOCK_EX | LOCK_NB) == 0
                       && StillNamed(path, status)) {
                // Nobody holds it (a holder keeps it locked): taken over,
                // and made anew at the next try.
                ::unlink(path.constData());
            }
        }
        ::close(handle);
        return answer;
    };

    const lockwait::Outcome waited =
        lockwait::Wait(attempt, lockwait::StopFromNowOn(cancelRequested), lockwait::kSeconds);
    switch (waited) {
    case lockwait::Outcome::Taken:
        HeldByThisThread().insert(path);
        return {};
    case lockwait::Outcome::Failed:
        return why;
    case lockwait::Outcome::Stopped:
        return QStringLiteral("the run was stopped while it waited for the lock %1").arg(lockPath);
    case lockwait::Outcome::TimedOut:
        break;
    }
    return QStringLiteral("its lock %1 is held by another run and was not let go within %2 seconds")
        .arg(lockPath)
        .arg(lockwait::kSeconds);
}

} // namespace host
