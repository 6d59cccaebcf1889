// Host menu titles and shortcuts in Qt's terms.
#pragma once

#include <QKeySequence>
#include <QString>
#include <string>

namespace workbench {

// A host title as a Qt action text: an ampersand stays an ampersand instead
// of marking a mnemonic.
QString actionText(const std::string& title);

// A host shortcut: the key with the modifiers its flags name; the command
// key (Ctrl here) is implied unless the flags say it is not. No key, no
// shortcut.
QKeySequence shortcutOf(char key, unsigned flags);

// The platform's keys for the host's own Edit items that have none of
// their own (Cut, Copy, Paste, Select All); none for other items. Delete
// gets none: that key goes to the active tool.
QKeySequence standardShortcutOf(const std::string& itemName);

} // namespace workbench
