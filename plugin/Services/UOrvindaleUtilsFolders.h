// The application-data folder tree and the names and stored paths of the
// user's files.
#pragma once

#include <QString>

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
// The path with every backslash made a forward slash.
QString ForwardSlashes(QString path);

} // namespace UOrvindaleUtils
