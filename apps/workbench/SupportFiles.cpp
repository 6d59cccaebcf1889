#include "SupportFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace workbench {

QString shippedSupportFolder(const QString& pluginFolder, const QString& programFolder)
{
    const QString besidePlugins = pluginFolder + QStringLiteral("/AppData");
    if (QFileInfo(besidePlugins).isDir())
        return besidePlugins;
    return QDir::cleanPath(programFolder + QStringLiteral("/../share/orvindale/AppData"));
}

int installSupportFiles(const QString& shippedFolder, const QString& dataFolder)
{
    const QDir shipped(shippedFolder);
    if (!shipped.exists() || dataFolder.isEmpty())
        return 0;
    int copied = 0;
    QDirIterator files(shipped.path(), QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo source(files.next());
        const QString target = dataFolder + QLatin1Char('/') + shipped.relativeFilePath(source.filePath());
        const QFileInfo installed(target);
        if (installed.exists() && installed.lastModified() >= source.lastModified())
            continue;
        QDir().mkpath(installed.path());
        // Copied beside, then renamed over: a half-copied guide never shows.
        const QString partial = target + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(source.filePath(), partial))
            continue;
        QFile::remove(target);
        if (QFile::rename(partial, target))
            ++copied;
        else
            QFile::remove(partial);
    }
    return copied;
}

QString userDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

} // namespace workbench
