// The Stamps menu's procedures: stamping the front document with a profile
// of the "Stamp Document" submenu, Undo, and viewing and clearing the stamp
// log; and the filling of the "Stamp Document" submenu with one item per
// profile file.
#pragma once

#include <QString>

namespace USCallbacks {
void SStampDocument(void* profilePath);
bool SStampEnabled(void* profilePath);
void SUndoExec(void*);
bool SUndoEnabled(void*);
void SViewLogExec(void*);
bool SViewLogEnabled(void*);
void SClearLogExec(void*);
bool SClearLogEnabled(void*);
} // namespace USCallbacks

namespace USAppLog {
// One line of the stamp module's activity in the application log.
void Report(const char* operation, const char* status);
} // namespace USAppLog

namespace USProfilesMenu {
inline constexpr const char* kSubmenuName = "Tolvek::StamperStampDocMenuIName";
// Empties the "Stamp Document" submenu and adds one item per profile file
// of the profiles folder, in name order.
void RefreshStampDocMenuItems();
// The text without any space.
QString RemoveSpaces(QString text);
} // namespace USProfilesMenu
