#include "SettingsFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QAtomicInteger>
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

// The note on a settings file refused for `why`, the words after its name.
QString RefusalNote(const QString& path, const QString& why)
{
    return QStringLiteral("The settings file %1 %2: it is neither read nor written, and its settings have their "
                          "default values.")
        .arg(path, why);
}

QString Refusal(const QString& path, bool bounded)
{
    const QString why = WhyNotASettingsFile(path, bounded);
    return why.isEmpty() ? QString() : RefusalNote(path, why);
}

// Reads the settings file at `path` as it stands into `bytes`, with its
// permissions into `mode` (no file: no bytes, kNoMode). Empty when done,
// else the words that follow its name. The file is opened without waiting
// and without following a link, and what was opened is looked at: anything
// may have been put at its name since it was last looked at.
constexpr mode_t kNoMode = ~mode_t(0);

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
        return QStringLiteral("cannot be opened (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    }
    QFile in;
    struct stat status {};
    QString why;
    if (::fstat(handle, &status) != 0)
        why = QStringLiteral("cannot be looked at (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    else if (const QString wrong = WhyNotASettingsEntry(status); !wrong.isEmpty())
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

std::optional<QByteArray> SettingsFileBytes(const QString& path)
{
    QByteArray bytes;
    mode_t mode = 0;
    if (const QString why = ReadTheFile(path, bytes, mode); !why.isEmpty()) {
        NoteOnce(RefusalNote(path, why));
        return std::nullopt;
    }
    return bytes;
}

QVariantMap SettingsFileValues(const QByteArray& bytes)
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

bool ReadSettingsFile(const QString& path, SettingsFileContents& contents)
{
    const std::optional<QByteArray> bytes = SettingsFileBytes(path);
    if (!bytes)
        return false;
    if (*bytes != contents.bytes)
        contents = {*bytes, SettingsFileValues(*bytes)};
    return true;
}

namespace {

bool ChangeUnderLock(const QString& path, const std::function<bool(QSettings&)>& change,
                     SettingsFileContents* after)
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
    const QString copy = FreshCopyName(work, target.fileName());
    QByteArray bytes;
    mode_t mode = 0;
    if (const QString why = ReadTheFile(path, bytes, mode); !why.isEmpty())
        return notWritten(QStringLiteral("it ") + why);
    if (const QString why = WriteTheCopy(copy, bytes, mode); !why.isEmpty())
        return notWritten(why);
    std::optional<SettingsFileContents> held;
    {
        QSettings settings(copy, QSettings::IniFormat);
        const bool wanted = change(settings);
        if (wanted) {
            settings.sync();
            if (settings.status() != QSettings::NoError)
                return notWritten(QStringLiteral("its new contents could not be written beside it"));
        }
        if (QFile written(copy); after && written.open(QIODevice::ReadOnly))
            held = SettingsFileContents{written.readAll(), AllValues(settings)};
        if (!wanted) {
            if (held)
                *after = *held;
            return false;
        }
    }
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0)
        return notWritten(QString::fromLocal8Bit(std::strerror(errno)));
    if (held)
        *after = *held;
    return true;
}

} // namespace

bool ChangeSettingsFile(const QString& path, const std::function<bool(QSettings&)>& change,
                        SettingsFileContents* after)
{
    if (!SettingsFileUsable(path))
        return false;
    try {
        return ChangeUnderLock(path, change, after);
    } catch (const std::bad_alloc&) {
        // What the change held is let go by now: the note can be made.
        NoteOnce(QString::fromStdString(host::outOfMemoryMessage(
            "the program", "while it wrote the settings file " + path.toStdString(),
            "the settings of this run are not kept", host::OutOfMemoryAdvice)));
        return false;
    }
}
