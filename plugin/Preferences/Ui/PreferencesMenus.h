// The items the plug-in puts into the host's "Prefs" and "AboutExtensions"
// menus: each runs its dialog modally and deletes it when it closes.
#pragma once

namespace UOrvindaleUtils {
void OpenPrefsExec(void* clientData);
void OpenAboutExec(void* clientData);
} // namespace UOrvindaleUtils
