#include "SupportFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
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
        // Written into a file of its own beside the target and renamed over
        // it in one step: workbenches that start together with one data
        // folder never write into each other's copy, and a reader finds the
        // old file or the whole new one, never none or half of one.
        QFile in(source.filePath());
        QSaveFile out(target);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly))
            continue;
        bool written = true;
        while (written && !in.atEnd()) {
            const QByteArray chunk = in.read(1 << 20);
            written = !chunk.isEmpty() && out.write(chunk) == chunk.size();
        }
        if (written && out.commit())
            ++copied;
        else
            out.cancelWriting();
    }
    return copied;
}

QString userDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation); }

} // namespace workbench
