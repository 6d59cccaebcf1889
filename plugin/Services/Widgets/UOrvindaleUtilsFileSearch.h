// Finding the files of a folder by their suffix.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

class QProgressDialog;

namespace UOrvindaleUtils {
// Full paths of the files of `folder` whose suffix is one of `suffixes`
// (without regard to case), in name order, depth first when `recursive`.
// Symbolic links and hidden entries are never followed or listed.
QStringList SearchFilesInDir(QDir folder, QStringList suffixes, bool recursive, QProgressDialog* progress);
} // namespace UOrvindaleUtils
