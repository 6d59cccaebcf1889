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

} // namespace workbench
