// One window's changes to a stamp profile, put into the profile as it
// stands on disk, so that two managers open on the same profile (two
// windows) keep each other's saved changes: a save never writes back the
// copy a manager read when it opened.
//
// A window knows its stamps by the names they had when it last read or
// wrote the file (names are unique within a profile). What it changes is
// taken over stamp by stamp: a stamp it edited or renamed replaces the
// file's stamp of that name; a stamp it added, moved or pasted goes right
// after the stamp it follows in the window (first when it follows none); a
// stamp it deleted leaves the file. Every other stamp of the file stays as
// the file has it, another window's changes among them. A stamp the other
// window deleted stays deleted unless this one changed it; a stamp that
// comes in under a name the file holds for another stamp takes a free
// "Copy of" name.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/cabinet.h"

namespace profilechanges {

// A stamp as the window holds it.
struct WindowStamp {
    // Its name when the window last read or wrote the file; empty for a
    // stamp new to the profile (added, pasted, dropped in from another).
    std::string knownName;
    // Edited or renamed since.
    bool changed = false;
    // Put at its place by the window since (moved up or down, or within
    // the profile by drag and drop).
    bool placed = false;
    // What the stamp holds now.
    const host::ASCab* cabinet = nullptr;
};

// The stamps of the file after the change: each with the index of the
// window's stamp it came from, -1 for one the window did not hold or left
// as the file has it.
struct MergedStamp {
    std::unique_ptr<host::ASCab> cabinet;
    int fromWindow = -1;
};

// Puts the window's changes into `file`'s stamps. `known`: the names of the
// profile's stamps when the window last read or wrote it; `window`: its
// stamps now, in its order.
std::vector<MergedStamp> Merge(const host::ASCab& file, const std::vector<std::string>& known,
                               const std::vector<WindowStamp>& window);

// Changes the profile file at `path` under its lock (the same name with
// ".lock" added, host/settings_lock.h): `change` is given the profile as
// the file holds it now (one without stamps when there is no file) and
// answers the profile to write. Answers what was written; null, with why in
// `error`, when the lock could not be had, the file could not be read (a
// damaged profile is not written over) or the new one not written.
std::unique_ptr<host::ASCab> ChangeProfileFile(
    const QString& path, const std::function<std::unique_ptr<host::ASCab>(const host::ASCab&)>& change,
    std::string& error);

// `name` when `taken` says no stamp has it, else the first free of "Copy of
// <name>", "Copy of <name>1", "Copy of <name>2", ...
std::string FreeStampName(const std::string& name, const std::function<bool(const std::string&)>& taken);

// A profile cabinet of these stamps, in order.
std::unique_ptr<host::ASCab> ProfileOf(const std::vector<MergedStamp>& stamps);

} // namespace profilechanges
