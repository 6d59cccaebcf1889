// Stamping the front document with a profile, whether it may be stamped,
// and taking back the stamps recorded for a document.
#pragma once

#include <string>
#include <vector>

#include "host/cabinet.h"
#include "host/view_types.h"

namespace USUtils {

// True when there is a front document whose permissions allow printing,
// changing it and changing its annotations (0x04, 0x08, 0x20).
bool CheckEnabled();

// How stamping the front document ended.
struct FrontStamping {
    bool stamped = false;
    // A stamp could not be put on (the ones after it were left out), the
    // run was cancelled, or nothing could be stamped at all.
    bool stopped = false;
    bool cancelled = false;
    // Nothing was stamped: no front document, or its security forbids
    // changes.
    bool refused = false;
    // Why it failed; empty when it did not.
    std::string error;
    // What the user was told of a run that went on (StampRun::notes).
    std::vector<std::string> notes;
};

// The road of the Stamp Document items and of the manager's Stamp button:
// applies the profile (ProfileRun::Apply) to the front document, or to a
// new document holding a copy of its pages when "S:WriteToNewFile" is on,
// with the watch cursor, progress, the stamp log and undo records. A
// document whose security forbids changes is refused. A run the user
// cancels takes back what it added (a new document is closed again), so
// nothing is left half stamped. What the user should know of a run that
// went on (characters no font has, a missing font, a log not written) is
// said in one note. The caller clears the stamp-abort flag before (a
// Cancel pressed as the run starts stops it).
FrontStamping StampFrontDocument(const host::ASCab& profile, const std::string& profileName);

// Whether the document has stamps to take back.
bool UndoAvailable(host::AVDoc* doc);
// Takes back every stamp recorded for the document since its records were
// last cleared (they are cleared when it is saved), newest first, with the
// watch cursor and progress; then clears the records. Answers how many
// insertions it took back.
int UndoStamps(host::AVDoc* doc);

} // namespace USUtils
