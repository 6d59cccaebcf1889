// The question the profile manager asks when this window and another both
// changed the same fields of one stamp, each to its own value: which of
// the two values each of those fields keeps. Asked through the host's
// alerts, so that the workbench shows it and a script can answer it.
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

} // namespace stampconflicts
