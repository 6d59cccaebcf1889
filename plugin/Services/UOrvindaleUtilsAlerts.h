// The host's alerts with a title, over the front document when there is one.
#pragma once

#include <QString>

namespace UOrvindaleUtils {
// Returns when the user closes the alert.
void AlertNoteWithTitle(const QString& title, const QString& message);
// With "Yes" and "No": true only for "Yes".
bool AlertConfirmWithTitle(const QString& title, const QString& message);
// Ends a menu item that did nothing, saying why: in the window a note; in
// an unattended run (--exec), where a note would pass unread and the run
// would end as done, the item fails with the message instead (it throws;
// the host turns what escapes from a menu item into the run's failure).
void EndWithNothingDone(const QString& title, const QString& message);
} // namespace UOrvindaleUtils
