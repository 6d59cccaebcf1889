// The questions the profile manager asks about another window's changes to
// a stamp this window changed too: when both changed the same fields, each
// to its own value, which of the two values each of those fields keeps;
// when the other deleted or renamed it, whether it is added back. Asked
// through the host's alerts, so that the workbench shows them and a script
// can answer them.
#pragma once

#include <QString>
#include <string>
#include <vector>

namespace stampconflicts {

// The name the stamp dialogs show for a stamp's key ("Text", "Rotation",
// ...); the key itself for one they do not show.
QString FieldName(const std::string& key);

// The question's text for the stamp named `stamp` and the fields `keys`.
QString Question(const QString& stamp, const std::vector<std::string>& keys);

// Asks it; true when this window's values are to be kept ("Keep Mine"),
// false for the other window's ("Keep Theirs").
bool KeepMine(const QString& title, const QString& stamp, const std::vector<std::string>& keys);

// What a window says of the stamp `stamp` of the profile `profile` that
// another window deleted or renamed: the two cannot be told apart, as a
// profile knows its stamps by their names alone.
QString Gone(const QString& stamp, const QString& profile);

// Asks whether the stamp, changed in this window while another deleted or
// renamed it, is added back with this window's changes; true for "Yes".
bool AddBack(const QString& title, const QString& stamp, const QString& profile);

} // namespace stampconflicts
