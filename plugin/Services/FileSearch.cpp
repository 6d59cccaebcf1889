/*
 * Walks a folder's entries in name order, keeping files by suffix and descending into subfolders
 * when asked.
 */
#include "Services/FileSearch.h"

#include <QFileInfo>

#include "Services/UOrvindaleUtilsFolders.h"

QStringList UOrvindaleUtils::SearchFilesInDir(QDir folder, const QStringList& suffixes, bool recursive,
                                              const FileSearchProgress& progress)
{
    folder.setSorting(QDir::Name);
    folder.setFilter(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    const QStringList entries = folder.entryList();
    if (progress)
        progress(0, static_cast<int>(entries.size()));

    QStringList found;
    for (int counter = 0; counter < entries.size(); ++counter) {
        if (progress)
            progress(counter, static_cast<int>(entries.size()));
        const QFileInfo entry(folder.absolutePath() + QLatin1Char('/') + entries[counter]);
        // Links are skipped before the folder test, so a link to a folder is never descended into.
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (recursive)
                found += SearchFilesInDir(QDir(entry.filePath()), suffixes, recursive);
            continue;
        }
        // suffix() is what follows the last dot, so "a.tar.gz" matches "gz" but not "tar.gz".
        if (suffixes.contains(entry.suffix(), Qt::CaseInsensitive))
            found += ForwardSlashes(folder.absolutePath() + QLatin1Char('/') + entry.fileName());
    }
    return found;
}
