// Finding the files of a folder by their suffix, with a progress window.
#pragma once

#include "Services/FileSearch.h"

class QProgressDialog;

namespace UOrvindaleUtils {
// SearchFilesInDir (Services/FileSearch.h), the window (when given) showing
// how far it got through the folder's own entries.
QStringList SearchFilesInDir(QDir folder, QStringList suffixes, bool recursive, QProgressDialog* progress);
} // namespace UOrvindaleUtils
