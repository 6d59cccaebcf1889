/*
 * Reads and writes INI files for tests through QSettings, always on a copy under a fresh name, so
 * the settings class has nothing of its own kept for that name. Reading copies the file into a
 * temporary folder and lists every key there. Writing edits a copy beside the target and renames
 * it over the target. modifiedAt and setModifiedAt wrap stat and utimensat, with nanosecond times.
 */
#include "IniFiles.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>

namespace testsupport {
namespace {

// A copy of the file at `path` (empty when there is none) in `folder`,
// under a name this process has not used before.
QString FreshCopy(const QTemporaryDir& folder, const QString& path)
{
    // Atomic and never reset, so copies made in any thread get distinct names: 1.ini, 2.ini and so
    // on.
    static QAtomicInteger<quint64> copies;
    const QString copy = folder.filePath(QString::number(++copies) + ".ini");
    QFile out(copy);
    if (!out.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write " + copy.toStdString());
    QFile in(path);
    // A missing source leaves the copy empty, which gives no keys.
    if (in.open(QIODevice::ReadOnly))
        out.write(in.readAll());
    return copy;
}

} // namespace

QVariantMap iniValues(const QString& path)
{
    const QTemporaryDir folder;
    const QSettings settings(FreshCopy(folder, path), QSettings::IniFormat);
    QVariantMap values;
    for (const QString& key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

void setIniValues(const QString& path, const QVariantMap& values)
{
    // Beside the file, so that it is put in place by a rename.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The temporary folder sits in the target's own folder, so the rename stays within one file
    // system.
    const QTemporaryDir folder(QFileInfo(path).absolutePath() + "/.test-XXXXXX");
    const QString copy = FreshCopy(folder, path);
    {
        QSettings settings(copy, QSettings::IniFormat);
        for (auto each = values.cbegin(); each != values.cend(); ++each)
            settings.setValue(each.key(), each.value());
    }
    if (::rename(QFile::encodeName(copy).constData(), QFile::encodeName(path).constData()) != 0)
        throw std::runtime_error("cannot replace " + path.toStdString());
}

timespec modifiedAt(const QString& path)
{
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        throw std::runtime_error("cannot look at " + path.toStdString());
    return status.st_mtim;
}

void setModifiedAt(const QString& path, const timespec& time)
{
    // UTIME_OMIT leaves the access time alone; only the modification time is set.
    const timespec times[2] = {{0, UTIME_OMIT}, time};
    if (::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) != 0)
        throw std::runtime_error("cannot set the time of " + path.toStdString());
}

} // namespace testsupport
