// Whether an action still leads somewhere ("good") or not ("dead"), and the
// deletion of the bookmarks whose actions are dead. The check never changes
// the document; it may open the files that actions name and, when the
// preference asks for it, ask each web address for its headers.
#pragma once

#include "host/actions.h"
#include "host/cos.h"
#include "host/outlines.h"
#include "host/pd.h"

// True when the action and every action chained under its /Next are good.
// A chain that comes back to an action already on it is dead.
bool ActionIsGood(const host::PDAction& action, const host::PDDoc& doc, bool allowNullAction);
// True when every action under the object's /Next is good.
bool CheckNextActionKey(const host::CosObj& actionObject, const host::PDDoc& doc);
// Whether a bead dictionary is well formed; with `checkThread` it must also
// name its thread.
bool BeadCosIsValidBead(const host::CosObj& bead, unsigned short checkThread);
// Deletes the dead bookmarks below `bookmark` (the bookmark too, unless it is
// the root), children first; the bookmark preferences decide what happens
// to the children of a dead bookmark. A bookmark without any action (one
// that only groups others) is not dead.
void DeleteDeadBoomarks(const host::PDBookmark& bookmark, const host::PDDoc& doc);
