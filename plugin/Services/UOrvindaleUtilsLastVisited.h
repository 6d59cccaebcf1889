// The last-visited folders of the file dialogs, kept under a key each in the
// settings folder.
#pragma once

#include <QString>

namespace UOrvindaleUtils {
// The folder stored under the key, or the user's Desktop folder.
QString GetLastVisitedLocation(const QString& key);
// Stores the folder that holds `path` (a chosen file, or a chosen folder
// whose parent is then stored).
void SaveLastVisitedLocation(const QString& key, const QString& path);
} // namespace UOrvindaleUtils
