// The INI files of the settings folder (the preferences, the user's media
// sizes, the last-visited folders) are read only when each is a regular
// file of a settings file's size, the user's own, at its own name: a pipe
// at the name would block every run that asks for a setting, a file of
// gigabytes would be read whole, and a link would have its target (a file
// elsewhere, maybe another user's, or a new file where a dangling link
// points) rewritten. A file refused is neither read nor written; its
// settings are the defaults, and the user is told once. The file is opened
// without waiting and without following a link, then looked at through
// what was opened: nothing put at its name meanwhile is read instead.
//
// Each reading reads the file itself, never what this process read of it
// before: another run may have changed it within one tick of the file
// system's clock, its size and time left as they were.
//
// Writing takes the file's lock, the same name with ".lock" added, as every
// writer of these files does (host/settings_lock.h), and holds it while the
// file is read again, changed and put in place: a run beside it loses
// nothing it wrote meanwhile. The lock name is held to the same rule, nothing there is
// opened in a way that could wait, and the wait for a lock another run
// holds is bounded: a lock that cannot be taken in time, or a stop asked
// for meanwhile, leaves the file as it was, with a note.
#pragma once

#include <QByteArray>
#include <QString>
#include <functional>
#include <optional>

#include "host/settings_files.h"

class QSettings;

using host::kMaxSettingsFileBytes;

// Why the settings file at `path` is not read, as a sentence for the user;
// empty when it may be read, or when there is none (its settings are the
// defaults then, nothing to say).
QString SettingsFileRefusal(const QString& path);

// Whether the settings file at `path` may be read and written. When it may
// not, the refusal is shown as a note, once per file in a process.
bool SettingsFileUsable(const QString& path);

// The same for a settings cabinet (a named settings cabinet, the last-used
// imposition settings), whatever its size: the cabinet reader keeps to the
// bounds of its format, and a cabinet may hold as much as its dialog keeps
// (a tree of thousands of bookmarks), which must be read back and rewritten.
bool SettingsCabinetUsable(const QString& path);

using host::SettingsFileContents;

// The bytes of the INI settings file at `path` as they stand now: empty
// when there is no file; none when it is refused (a note says why, once).
std::optional<QByteArray> SettingsFileBytes(const QString& path);

// Reads the INI settings file at `path` again into `contents`: its values
// are read anew only when its bytes differ from those read before. False,
// `contents` left as they were, when the file is refused (with a note).
bool ReadSettingsFile(const QString& path, SettingsFileContents& contents);

// Changes the settings file at `path` under its lock. Once the lock is had,
// `change` is given the settings as the file then holds them (another run
// may have written it since this one read it) and answers whether they are
// to be written; the file is then replaced by them at once, as the settings
// class writes its INI files. Answers whether the file was written. When it
// may not be (the file or its lock is refused, the lock is held past the
// wait, the run is stopped while it waits), a note says why (once for each
// reason in a process) and the file stays as it was. Within a lock this
// thread holds on it already (host/settings_lock.h), the file is changed
// under that lock.
// `after`, when given: what the file holds as the lock is let go, as it was
// written or, when `change` wrote nothing, as it was read under the lock;
// left as it was when the file was not read.
bool ChangeSettingsFile(const QString& path, const std::function<bool(QSettings&)>& change,
                        SettingsFileContents* after = nullptr);
