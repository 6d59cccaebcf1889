// Folders and paths of the user's files: the application-data tree, the
// folder tokens of stored paths, the last-visited folders of the file dialogs
// and the file search.
#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

class QProgressDialog;

namespace UOrvindaleUtils {

// ---- Folders of the application-data tree --------------------------------
// Every getter of a folder creates it (one level) when it is missing and
// returns the path even when creating it failed.

// The user's data folder that holds "Tolvek/PDF Orvindale"; no trailing "/".
QString GetAppDataFolder();
// Creates "Tolvek" and "Tolvek/PDF Orvindale".
void SetupAppDataFolders();
QString GetSettingsFolder();
QString GetStamperProfilesFolder();
// "Reports/Action Reports"; makes "Reports" first.
QString GetReportsFolder();
// "Reports/App Log"; makes "Reports" first.
QString GetAppLogFolder();

// ---- Names and stored paths -------------------------------------------------

// True when the name holds none of / \ ? % * : | " < >.
bool CheckForIlegalPathChars(const QString& name);
// Puts "#STAMPER_PLUGIN_FOLDER#" or "#PROGRAMDATA_FOLDER#" in place of the
// current folder or the application-data folder.
QString SetRelativePath(QString path);
// Expands both tokens again.
QString GetRelativePath(QString path);

// ---- Last-visited folders of the file dialogs -----------------------------

// The folder stored under the key, or the user's Desktop folder.
QString GetLastVisitedLocation(const QString& key);
// Stores the folder that holds `path` (a chosen file, or a chosen folder
// whose parent is then stored).
void SaveLastVisitedLocation(const QString& key, const QString& path);

// ---- File search ----------------------------------------------------------

// Full paths of the files of `folder` whose suffix is one of `suffixes`
// (without regard to case), in name order, depth first when `recursive`.
// Symbolic links and hidden entries are never followed or listed.
QStringList SearchFilesInDir(QDir folder, QStringList suffixes, bool recursive, QProgressDialog* progress);

} // namespace UOrvindaleUtils
