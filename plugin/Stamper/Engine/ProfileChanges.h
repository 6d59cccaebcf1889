// One window's changes to a stamp profile, put into the profile as it
// stands on disk, so that two managers open on the same profile (two
// windows) keep each other's saved changes: a save never writes back the
// copy a manager read when it opened.
//
// A window knows its stamps by the names they had when it last read or
// wrote the file (names are unique within a profile). What it changes is
// taken over stamp by stamp: a stamp it edited or renamed gives the file's
// stamp of that name the fields it changed (those that differ from the
// stamp as the window last read or wrote it), each other field staying as
// the file has it; a stamp it added, moved or pasted goes right
// after the stamp it follows in the window (first when it follows none); a
// stamp it deleted leaves the file. Every other stamp of the file stays as
// the file has it, another window's changes among them. A stamp the file
// holds no more under its name but under a name the window did not know,
// all its other fields as the window last read them (or only filled in
// there where the window's copy lacks them), was renamed by the other
// window and is that stamp still. A stamp the other window deleted (or
// renamed and changed, which the file cannot tell from a delete, as a
// stamp is known by its name alone) stays deleted unless this one changed
// it and the user, asked, has it added back (GoneAnswer); a stamp that
// comes in under a name the file holds for another stamp takes a free
// "Copy of" name.
//
// A field this window changed that another window changed too, to another
// value, since this one last read the stamp is a conflict: it is not
// decided here but answered by the user (FieldAnswers), and the profile is
// not written while a conflict stands unanswered.
#pragma once

#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/cabinet.h"

namespace profilechanges {

// What the user answered for the fields of a stamp that this window and
// another both changed: the other window's values as the file held them
// when the user was asked (an answer holds only while the file still holds
// that value), and the fields whose value from this window is kept (for
// the rest the other window's stays).
struct FieldAnswers {
    host::ASCab theirs;
    std::set<std::string> asked;
    std::set<std::string> mine;
};

// What the user answered for a stamp this window changed that the file no
// longer holds: another window deleted or renamed it.
enum class GoneAnswer {
    NotAsked,
    // It comes back, as this window holds it.
    AddBack,
    // It stays as the other window left it; this window's change is lost.
    LeaveOut,
};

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
    // The stamp as the file held it when the window last read or wrote it
    // (null for a stamp new to the profile): what it changed is what
    // differs from this.
    const host::ASCab* base = nullptr;
    // The user's answers to conflicts over its fields; null for none yet.
    const FieldAnswers* answers = nullptr;
    // What its stamp dialog showed when it opened, as an untouched OK
    // writes it (null when no dialog changed it): a field `base` lacks that
    // holds the value shown was only filled in, and goes into the file
    // only where the file lacks it too; a field the file holds with the
    // value shown was not changed there.
    const host::ASCab* shown = nullptr;
    // Whether it comes back should the file no longer hold it.
    GoneAnswer whenGone = GoneAnswer::NotAsked;
};

// A field of a window's stamp that the file holds with another value, set
// by another window since this one last read it, and that this window
// changed too.
struct FieldConflict {
    int window = -1; // the index of the window's stamp
    std::string key;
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
// stamps now, in its order. The fields in conflict that no answer decides
// are added to `conflicts` (each stamp's then keeps the file's value); the
// index of each window's stamp that it changed or placed, that the file no
// longer holds and that no answer brings back to `gone` (it is left out).
std::vector<MergedStamp> Merge(const host::ASCab& file, const std::vector<std::string>& known,
                               const std::vector<WindowStamp>& window, std::vector<FieldConflict>& conflicts,
                               std::vector<int>& gone);

// How a profile file may be missing when it is to be changed.
enum class Missing {
    // A profile new to the folder: written as one without stamps.
    StartsEmpty,
    // A profile the window read or wrote before: another window renamed or
    // deleted it, and it is never written again under that name.
    IsGone,
};

// Changes the profile file at `path` under its lock (the same name with
// ".lock" added, host/settings_lock.h): `change` is given the profile as
// the file holds it now and answers the profile to write, or null to write
// nothing. Answers what was written; null, with why in `error`, when the
// lock could not be had, the file could not be read (a damaged profile is
// not written over) or the new one not written; null with `gone` set (and
// no error) when the file is missing and `missing` says it is gone; null
// without an error when `change` answered null.
std::unique_ptr<host::ASCab> ChangeProfileFile(
    const QString& path, Missing missing,
    const std::function<std::unique_ptr<host::ASCab>(const host::ASCab&)>& change, bool& gone, std::string& error);

// `name` when `taken` says no stamp has it, else the first free of "Copy of
// <name>", "Copy of <name>1", "Copy of <name>2", ...
std::string FreeStampName(const std::string& name, const std::function<bool(const std::string&)>& taken);

// A profile cabinet of these stamps, in order.
std::unique_ptr<host::ASCab> ProfileOf(const std::vector<MergedStamp>& stamps);

} // namespace profilechanges
