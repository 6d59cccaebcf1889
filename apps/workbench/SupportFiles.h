// Files the plug-ins ship for the user's data folder (the user guide that
// Help opens), kept beside the plug-ins in AppData/ laid out as that folder.
// The workbench puts them in place at start-up, as an installer would: a
// file is copied when it is missing there or older than the shipped one.
#pragma once

#include <QString>

namespace workbench {

// The folder of the shipped files: AppData beside the plug-ins (the build's
// layout), else share/orvindale/AppData under the program's prefix (an
// installed one, whose plug-ins live in lib/orvindale/plugins).
QString shippedSupportFolder(const QString& pluginFolder, const QString& programFolder);
// Copies the files of `shippedFolder` into `dataFolder`. Answers how many
// files were copied.
int installSupportFiles(const QString& shippedFolder, const QString& dataFolder);
// The user's data folder (XDG_DATA_HOME).
QString userDataFolder();

} // namespace workbench
