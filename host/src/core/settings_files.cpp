#include "host/settings_files.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "host/files.h"
#include "host/settings_lock.h"

namespace host {
namespace {

// The permissions of a file that is not there.
constexpr mode_t kNoMode = ~mode_t(0);

// What the system said of the call that just failed.
QString SystemSays() { return QString::fromLocal8Bit(std::strerror(errno)); }

// readSettingsFile, with the file's permissions into `mode` (no file:
// kNoMode).
QString ReadTheFile(const QString& path, QByteArray& bytes, mode_t& mode)
{
    bytes.clear();
    mode = kNoMode;
    const int handle =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        if (errno == ENOENT)
            return {};
        if (errno == ELOOP)
            return QStringLiteral("is a link");
        return QStringLiteral("cannot be opened (%1)").arg(SystemSays());
    }
    QFile in;
    struct stat status {};
    QString why;
    if (::fstat(handle, &status) != 0)
        why = QStringLiteral("cannot be looked at (%1)").arg(SystemSays());
    else if (const QString wrong = whyNotASettingsEntry(status); !wrong.isEmpty())
        why = wrong;
    else if (!in.open(handle, QIODevice::ReadOnly))
        why = QStringLiteral("cannot be read (%1)").arg(in.errorString());
    if (why.isEmpty()) {
        bytes = in.read(kMaxSettingsFileBytes + 1);
        if (bytes.size() > kMaxSettingsFileBytes)
            why = QStringLiteral("is larger than %1 MB").arg(kMaxSettingsFileBytes >> 20);
        else if (in.error() != QFileDevice::NoError)
            why = QStringLiteral("cannot be read (%1)").arg(in.errorString());
        mode = status.st_mode & 07777;
    }
    in.close();
    ::close(handle);
    if (!why.isEmpty())
        bytes.clear();
    return why;
}

// A name for a private copy of the settings file `name` in `folder`, never
// given before in this process: the settings class keeps what it read of a
// file by its name, and takes it again for a file of the same name, size and
// time without reading it.
QString FreshCopyName(const QTemporaryDir& folder, const QString& name)
{
    static QAtomicInteger<quint64> copies;
    return folder.filePath(QString::number(++copies) + QLatin1Char('-') + name);
}

// Writes `bytes` to `copy` with permissions `mode` (kNoMode: those a new
// file is given). Empty when done, else why not.
QString WriteTheCopy(const QString& copy, const QByteArray& bytes, mode_t mode)
{
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.flush())
        return out.errorString();
    if (mode != kNoMode)
        ::fchmod(out.handle(), mode);
    return {};
}

QVariantMap AllValues(const QSettings& settings)
{
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

} // namespace

QString whyNotASettingsEntry(const struct stat& status, bool bounded)
{
    if (S_ISLNK(status.st_mode))
        return QStringLiteral("is a link");
    if (!S_ISREG(status.st_mode))
        return QString::fromStdString(whyNotARegularFile(status));
    if (status.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user");
    if (bounded && status.st_size > kMaxSettingsFileBytes)
        return QStringLiteral("is larger than %1 MB").arg(kMaxSettingsFileBytes >> 20);
    return {};
}

QString settingsLockName(const QString& path) { return path + QStringLiteral(".lock"); }

QString readSettingsFile(const QString& path, QByteArray& bytes)
{
    mode_t mode = 0;
    return ReadTheFile(path, bytes, mode);
}

QVariantMap settingsFileValues(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {};
    // What the last few files read held, kept by their bytes: a store made
    // for each setting asked for reads the file, not the values anew.
    static QMutex guard;
    static QHash<QByteArray, QVariantMap> known;
    {
        const QMutexLocker lock(&guard);
        if (const auto found = known.constFind(bytes); found != known.cend())
            return *found;
    }
    // The settings class reads files only: these bytes are read from a
    // copy of this run's own.
    const QTemporaryDir work;
    if (!work.isValid())
        return {};
    const QString copy = FreshCopyName(work, QStringLiteral("settings.ini"));
    if (!WriteTheCopy(copy, bytes, kNoMode).isEmpty())
        return {};
    const QVariantMap values = AllValues(QSettings(copy, QSettings::IniFormat));
    const QMutexLocker lock(&guard);
    if (known.size() >= 8)
        known.clear();
    known.insert(bytes, values);
    return values;
}

QString changeSettingsFile(const QString& path, const std::function<bool(QSettings&)>& change, bool& written,
                           SettingsFileContents* after)
{
    written = false;
    // Its folder is made when missing, as the settings class makes it.
    const QFileInfo target(path);
    QDir().mkpath(target.absolutePath());
    SettingsLock lock;
    if (const QString why = lock.Take(settingsLockName(path)); !why.isEmpty())
        return why;
    // The file as it stands now, changed in a folder of this run's own (the
    // settings class takes its own lock there, beside the copy), then put
    // in place in one step.
    QTemporaryDir work(target.absolutePath() + QStringLiteral("/.") + target.fileName() +
                       QStringLiteral(".writing-XXXXXX"));
    if (!work.isValid())
        return QStringLiteral("a file beside it cannot be made: %1").arg(work.errorString());
    const QString copy = FreshCopyName(work, target.fileName());
    QByteArray bytes;
    mode_t mode = 0;
    if (const QString why = ReadTheFile(path, bytes, mode); !why.isEmpty())
        return QStringLiteral("it ") + why;
    if (const QString why = WriteTheCopy(copy, bytes, mode); !why.isEmpty())
        return why;
    std::optional<SettingsFileContents> held;
    {
        QSettings settings(copy, QSettings::IniFormat);
        const bool wanted = change(settings);
        if (wanted) {
            settings.sync();
            if (settings.status() != QSettings::NoError)
                return QStringLiteral("its new contents could not be written beside it");
        }
        if (QFile stored(copy); after && stored.open(QIODevice::ReadOnly))
            held = SettingsFileContents{stored.readAll(), AllValues(settings)};
        if (!wanted) {
            if (held)
                *after = *held;
            return {};
        }
    }
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0)
        return SystemSays();
    written = true;
    if (held)
        *after = *held;
    return {};
}

bool firstSettingsNote(const QString& note)
{
    static QMutex guard;
    static QSet<QString> told;
    const QMutexLocker lock(&guard);
    if (told.contains(note))
        return false;
    told.insert(note);
    return true;
}

} // namespace host
