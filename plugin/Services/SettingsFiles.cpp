#include "SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

#include "SettingsLock.h"
#include "UOrvindaleUtilsAlerts.h"
#include "host/core.h"
#include "host/files.h"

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
    return WhyNotASettingsEntry(status, bounded);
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

QString Refusal(const QString& path, bool bounded)
{
    const QString why = WhyNotASettingsFile(path, bounded);
    if (why.isEmpty())
        return {};
    return QStringLiteral("The settings file %1 %2: it is neither read nor written, and its settings have their "
                          "default values.")
        .arg(path, why);
}

// Copies the settings file at `path`, as it is under its lock, to `copy`
// with its permissions (none there: an empty copy). Empty when done, else
// why not. The file is opened without waiting and without following a link:
// it is looked at again, as anything may have been put at its name since.
QString CopyOfTheFile(const QString& path, const QString& copy)
{
    QFile out(copy);
    const int handle =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        if (errno == ENOENT)
            return out.open(QIODevice::WriteOnly) ? QString() : out.errorString();
        return QString::fromLocal8Bit(std::strerror(errno));
    }
    QFile in;
    struct stat status {};
    QString why;
    if (::fstat(handle, &status) != 0)
        why = QString::fromLocal8Bit(std::strerror(errno));
    else if (const QString wrong = WhyNotASettingsEntry(status); !wrong.isEmpty())
        why = QStringLiteral("it ") + wrong;
    else if (!in.open(handle, QIODevice::ReadOnly))
        why = in.errorString();
    if (why.isEmpty()) {
        const QByteArray bytes = in.read(kMaxSettingsFileBytes + 1);
        if (bytes.size() > kMaxSettingsFileBytes)
            why = QStringLiteral("it is larger than %1 MB").arg(kMaxSettingsFileBytes >> 20);
        else if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
            why = out.errorString();
        else
            ::fchmod(out.handle(), status.st_mode & 07777);
    }
    in.close();
    ::close(handle);
    return why;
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

QString WhyNotASettingsEntry(const struct stat& status, bool bounded)
{
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("is a link");
    if (!S_ISREG(status.st_mode))
        return QString::fromStdString(host::whyNotARegularFile(status));
    if (status.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user");
    if (bounded && status.st_size > kMaxSettingsFileBytes)
        return QStringLiteral("is larger than %1 MB").arg(kMaxSettingsFileBytes >> 20);
    return {};
}

QString SettingsLockName(const QString& path) { return path + QStringLiteral(".lock"); }

namespace {

bool ChangeUnderLock(const QString& path, const std::function<bool(QSettings&)>& change)
{
    const auto notWritten = [&](const QString& why) {
        NoteOnce(QStringLiteral("The settings file %1 is not written: %2. The settings of this run are not kept.")
                     .arg(path, why));
        return false;
    };
    // Its folder is made when missing, as the settings class makes it.
    const QFileInfo target(path);
    QDir().mkpath(target.absolutePath());
    SettingsLock lock;
    if (const QString why = lock.Take(SettingsLockName(path)); !why.isEmpty())
        return notWritten(why);
    // The file as it stands now, changed in a folder of this run's own (the
    // settings class takes its own lock there, beside the copy), then put
    // in place in one step.
    QTemporaryDir work(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                       QStringLiteral(".writing-XXXXXX"));
    if (!work.isValid())
        return notWritten(QStringLiteral("a file beside it cannot be made: %1").arg(work.errorString()));
    const QString copy = work.filePath(target.fileName());
    if (const QString why = CopyOfTheFile(path, copy); !why.isEmpty())
        return notWritten(why);
    {
        QSettings settings(copy, QSettings::IniFormat);
        if (!change(settings))
            return false;
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return notWritten(QStringLiteral("its new contents could not be written beside it"));
    }
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0)
        return notWritten(QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

} // namespace

bool ChangeSettingsFile(const QString& path, const std::function<bool(QSettings&)>& change)
{
    if (!SettingsFileUsable(path))
        return false;
    try {
        return ChangeUnderLock(path, change);
    } catch (const std::bad_alloc&) {
        // What the change held is let go by now: the note can be made.
        NoteOnce(QString::fromStdString(host::outOfMemoryMessage(
            "the program", "while it wrote the settings file " + path.toStdString(),
            "the settings of this run are not kept", host::OutOfMemoryAdvice)));
        return false;
    }
}
