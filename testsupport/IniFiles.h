// INI settings files read and written for a test through the settings
// class, never through what the class keeps of a file it read before: it
// takes a file of the same name, size and time as unchanged, though another
// writer may have changed it within one tick of the file system's clock.
// Each reading and writing goes through a copy under a name not used before.
#pragma once

#include <QString>
#include <QVariantMap>
#include <ctime>

namespace testsupport {

// Every key of the INI file at `path` (none when there is no file).
QVariantMap iniValues(const QString& path);

// Sets `values` in the INI file at `path`, made when missing, its other keys
// kept; the file is replaced in one step.
void setIniValues(const QString& path, const QVariantMap& values);

// The modification time of the file at `path`, and a setter: a change made
// within one tick of the file system's clock is made so by setting the
// file's time back to what it was before, whatever the file system.
timespec modifiedAt(const QString& path);
void setModifiedAt(const QString& path, const timespec& time);

} // namespace testsupport
