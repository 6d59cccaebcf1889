// INI settings files read and changed so that no run loses what another
// wrote, and nothing put at a settings file's name holds a run.
//
// A settings file is read only when it is a regular file of a settings
// file's size, the user's own, at its own name: a pipe at the name would
// block every run that asks for a setting, a file of gigabytes would be read
// whole, and a link would have its target rewritten. It is opened without
// waiting and without following a link, then looked at through what was
// opened: nothing put at its name meanwhile is read instead.
//
// Each reading reads the file itself, never what this process read of it
// before (the settings class keeps a file it read and takes it again for one
// of the same name, size and time): another run may have changed it within
// one tick of the file system's clock, its size and time left as they were.
//
// A change takes the file's lock, the same name with ".lock" added, as every
// writer of these files does (settings_lock.h), and holds it while the file
// is read again, changed and put in place whole: a run beside it loses
// nothing it wrote meanwhile.
#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <functional>

class QSettings;
struct stat;

namespace host {

// An INI settings file larger than this is not read.
inline constexpr qint64 kMaxSettingsFileBytes = qint64(1) << 20;

// What an INI settings file held when it was read: its bytes, and its
// settings as the settings class reads them, under the class's names.
struct SettingsFileContents {
    QByteArray bytes;
    QVariantMap values;
};

// What is wrong with an entry, `status` as lstat or fstat gives it, for a
// settings file or its lock: the words that follow its name ("is a link",
// "is a folder", ...); empty when nothing is. `bounded`: a file larger than
// kMaxSettingsFileBytes is refused too.
QString whyNotASettingsEntry(const struct stat& status, bool bounded = true);

// The name of the lock of the settings file at `path` (settings_lock.h),
// which every writer of that file takes.
QString settingsLockName(const QString& path);

// Reads the INI settings file at `path` whole, as it stands now, into
// `bytes` (no file: no bytes). Empty when done; else why not, as the words
// that follow its name ("is a pipe", "is larger than 1 MB", ...), `bytes`
// then empty.
QString readSettingsFile(const QString& path, QByteArray& bytes);

// The settings an INI file of these bytes holds, read as the settings class
// reads its files (from a private copy under a name never used before).
QVariantMap settingsFileValues(const QByteArray& bytes);

// Changes the INI settings file at `path` under its lock. Once the lock is
// had, `change` is given the settings as the file then holds them and
// answers whether they are to be written; the file is then replaced by them
// in one step. `written` says whether it was. Answers why the file could not
// be written, as words that follow "is not written: "; empty when it was or
// `change` wanted nothing written. `after`, when given: what the file holds
// as the lock is let go, as it was written or, when `change` wrote nothing,
// as it was read under the lock; left as it was when the file was not read.
QString changeSettingsFile(const QString& path, const std::function<bool(QSettings&)>& change, bool& written,
                           SettingsFileContents* after = nullptr);

// Whether `note`, on a settings file, is given for the first time in this
// process: each is given once, however often the file is read.
bool firstSettingsNote(const QString& note);

} // namespace host
