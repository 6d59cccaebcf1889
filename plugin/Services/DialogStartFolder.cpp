/*
 * Picks where a file dialog opens, falling back to the home folder.
 */
#include "DialogStartFolder.h"

#include <QDir>
#include <QFileInfo>

QString DialogStartFolder(const QString& rememberedFolder)
{
    return QFileInfo(rememberedFolder).isDir() ? rememberedFolder : QDir::homePath();
}
