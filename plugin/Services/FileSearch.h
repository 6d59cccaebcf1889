// Finding the files of a folder by their suffix, without widgets (the
// search with a progress window is Services/Widgets/UOrvindaleUtilsFileSearch.h).
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>
#include <functional>

namespace UOrvindaleUtils {
// Told, for the folder's own entries, how many there are and which one is
// being looked at (first 0 and the count, before any).
using FileSearchProgress = std::function<void(int entry, int entries)>;

// Full paths of the files of `folder` whose suffix is one of `suffixes`
// (without regard to case), in name order, depth first when `recursive`.
// Symbolic links and hidden entries are never followed or listed.
QStringList SearchFilesInDir(QDir folder, const QStringList& suffixes, bool recursive,
                             const FileSearchProgress& progress = {});
} // namespace UOrvindaleUtils
