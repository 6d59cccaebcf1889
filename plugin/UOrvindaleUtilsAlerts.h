// The host's alerts with a title, over the front document when there is one.
#pragma once

#include <QString>

namespace UOrvindaleUtils {
// Returns when the user closes the alert.
void AlertNoteWithTitle(const QString& title, const QString& message);
// With "Yes" and "No": true only for "Yes".
bool AlertConfirmWithTitle(const QString& title, const QString& message);
} // namespace UOrvindaleUtils
