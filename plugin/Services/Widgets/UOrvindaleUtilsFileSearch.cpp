/*
 * Runs SearchFilesInDir with a progress window if one is given. Each reported entry sets the
 * window's maximum to the entry count and its value to the entry. Without a window it passes a
 * default FileSearchProgress.
 */
#include "UOrvindaleUtilsFileSearch.h"

#include <QProgressDialog>

QStringList UOrvindaleUtils::SearchFilesInDir(QDir folder, QStringList suffixes, bool recursive,
                                              QProgressDialog* progress)
{
    if (!progress)
        return SearchFilesInDir(std::move(folder), suffixes, recursive, FileSearchProgress());
    return SearchFilesInDir(std::move(folder), suffixes, recursive, [progress](int entry, int entries) {
        progress->setMaximum(entries);
        progress->setValue(entry);
    });
}
