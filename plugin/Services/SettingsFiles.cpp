#include "SettingsFiles.h"

#include <QFile>
#include <QLockFile>
#include <QMutex>
#include <QSet>
#include <sys/stat.h>
#include <unistd.h>

#include "LockWait.h"
#include "UOrvindaleUtilsAlerts.h"
#include "host/files.h"
#include "host/view_progress.h"

namespace {

// Why the entry at `path` is not one a settings file may be: the words that
// follow its name. Empty when it is, or when nothing is there. The entry
// itself is looked at, never what a link leads to. `bounded`: a file larger
// than kMaxSettingsFileBytes is refused too.
QString WhyNotASettingsFile(const QString& path, bool bounded = true)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("is a link");
    if (!S_ISREG(status.st_mode))
        return QString::fromStdString(host::whyNotARegularFile(host::ASPathName(path.toStdString())));
    if (status.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user");
    if (bounded && status.st_size > kMaxSettingsFileBytes)
        return QStringLiteral("is larger than %1 MB").arg(kMaxSettingsFileBytes >> 20);
    return {};
}

// Shows `note` unless this process has shown it already.
void NoteOnce(const QString& note)
{
    static QMutex guard;
    static QSet<QString> told;
    {
        const QMutexLocker lock(&guard);
        if (told.contains(note))
            return;
        told.insert(note);
    }
    UOrvindaleUtils::AlertNoteWithTitle(QStringLiteral("Settings"), note);
}

// Why the lock at `lockPath` cannot be had now; empty once it is free. The
// lock is let go again at once: the settings class takes it itself to
// write, and a run that holds a lock waits on it without end.
QString WhyTheLockIsNotFree(const QString& lockPath)
{
    QLockFile lock(lockPath);
    const std::function<bool()> stop = lockwait::StopFromNowOn(host::cancelRequested);
    // Any other failure than a lock held (a folder that may not be
    // written) is the settings class's to meet: it gives up at once.
    const lockwait::Outcome waited = lockwait::Wait(
        [&lock] {
            if (lock.tryLock(0)) {
                lock.unlock();
                return lockwait::Attempt::Taken;
            }
            return lock.error() == QLockFile::LockFailedError ? lockwait::Attempt::Held : lockwait::Attempt::Failed;
        },
        stop, kSettingsLockWaitSeconds);
    if (waited == lockwait::Outcome::Stopped)
        return QStringLiteral("the run was stopped while it waited for the lock %1").arg(lockPath);
    if (waited == lockwait::Outcome::TimedOut)
        return QStringLiteral("its lock %1 is held by another run and was not let go within %2 seconds")
            .arg(lockPath)
            .arg(kSettingsLockWaitSeconds);
    return {};
}

QString Refusal(const QString& path, bool bounded)
{
    const QString why = WhyNotASettingsFile(path, bounded);
    if (why.isEmpty())
        return {};
    return QStringLiteral("The settings file %1 %2: it is neither read nor written, and its settings have their "
                          "default values.")
        .arg(path, why);
}

bool Usable(const QString& path, bool bounded)
{
    const QString refusal = Refusal(path, bounded);
    if (refusal.isEmpty())
        return true;
    NoteOnce(refusal);
    return false;
}

} // namespace

QString SettingsFileRefusal(const QString& path) { return Refusal(path, true); }

bool SettingsFileUsable(const QString& path) { return Usable(path, true); }

bool SettingsCabinetUsable(const QString& path) { return Usable(path, false); }

bool SettingsFileWritable(const QString& path)
{
    if (!SettingsFileUsable(path))
        return false;
    const QString lockPath = path + QStringLiteral(".lock");
    QString why = WhyNotASettingsFile(lockPath);
    if (!why.isEmpty())
        why = QStringLiteral("its lock %1 %2").arg(lockPath, why);
    else
        why = WhyTheLockIsNotFree(lockPath);
    if (why.isEmpty())
        return true;
    NoteOnce(QStringLiteral("The settings file %1 is not written: %2. The settings of this run are not kept.")
                 .arg(path, why));
    return false;
}
