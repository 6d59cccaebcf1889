// The INI files of the settings folder (the preferences, the user's media
// sizes, the last-visited folders) are read only when each is a regular
// file of a settings file's size: a pipe at the name would block every run
// that asks for a setting, and a file of gigabytes would be read whole.
// A file refused is neither read nor written; its settings are the
// defaults, and the user is told once.
#pragma once

#include <QString>
#include <QtGlobal>

// A settings file larger than this is not read.
inline constexpr qint64 kMaxSettingsFileBytes = qint64(1) << 20;

// Why the settings file at `path` is not read, as a sentence for the user;
// empty when it may be read, or when there is none (its settings are the
// defaults then, nothing to say).
QString SettingsFileRefusal(const QString& path);

// Whether the settings file at `path` may be read and written. When it may
// not, the refusal is shown as a note, once per file in a process.
bool SettingsFileUsable(const QString& path);
