// The lock of a settings file: the file's name with ".lock" added, a file
// naming the process, the program and the machine that hold it, as the
// settings class (QLockFile) writes and reads it, so that this system's runs
// and any program writing these files through that class keep out of each
// other's way.
//
// Nothing at the lock's name is ever opened in a way that could wait: the
// lock is made only where nothing stands (a pipe put there is never opened
// to write), and what stands there already is looked at first and opened,
// when it is a regular file, without waiting. A lock left by a run that
// ended without letting it go (its process gone, or held longer than the
// settings class allows) is taken over, as that class does.
//
// A lock this thread holds already is had at once, and stays held until the
// one that took it first lets it go: a run that holds a settings file's
// lock while it reads or writes that file together with another (so that
// runs beside it see both in one state) changes the file under the lock it
// holds.
#pragma once

#include <QByteArray>
#include <QString>

namespace host {

class SettingsLock {
public:
    SettingsLock() = default;
    // Lets the lock go, when it is still the one this took.
    ~SettingsLock();
    SettingsLock(const SettingsLock&) = delete;
    SettingsLock& operator=(const SettingsLock&) = delete;

    // Takes the lock at `lockPath`, waiting a few seconds
    // (lockwait::kSeconds, lock_wait.h) for a run that holds it. Empty once taken;
    // otherwise why not, as words that follow "its lock" or stand alone
    // ("the run was stopped while it waited for the lock ..."). A stop asked
    // for while it waits ends the wait; one asked for before it began does
    // not (a run cancelled before it ended still keeps its settings).
    QString Take(const QString& lockPath);

private:
    void Release();

    int mHandle = -1;
    QByteArray mPath;
};

} // namespace host
