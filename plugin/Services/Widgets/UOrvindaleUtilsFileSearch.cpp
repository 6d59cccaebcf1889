#include "UOrvindaleUtilsFileSearch.h"

#include <QFileInfo>
#include <QProgressDialog>

#include "Services/UOrvindaleUtilsFolders.h"

QStringList UOrvindaleUtils::SearchFilesInDir(QDir folder, QStringList suffixes, bool recursive,
                                              QProgressDialog* progress)
{
    folder.setSorting(QDir::Name);
    folder.setFilter(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    const QStringList entries = folder.entryList();
    if (progress)
        progress->setMaximum(entries.size());

    QStringList found;
    for (int counter = 0; counter < entries.size(); ++counter) {
        if (progress)
            progress->setValue(counter);
        const QFileInfo entry(folder.absolutePath() + QLatin1Char('/') + entries[counter]);
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            if (recursive)
                found += SearchFilesInDir(QDir(entry.filePath()), suffixes, recursive, nullptr);
            continue;
        }
        if (suffixes.contains(entry.suffix(), Qt::CaseInsensitive))
            found += ForwardSlashes(folder.absolutePath() + QLatin1Char('/') + entry.fileName());
    }
    return found;
}
