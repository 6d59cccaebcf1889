// Stamping the front document with a profile, whether it may be stamped,
// and taking back what the last stamping of a document added.
#pragma once

#include "host/view_types.h"

class CProfile;

namespace USUtils {

// True when there is a front document whose permissions allow printing,
// changing it and changing its annotations (0x04, 0x08, 0x20).
bool CheckEnabled();

// Applies the profile to the front document (to a new document holding a
// copy of its pages when "S:WriteToNewFile" is on), with progress, the
// stamp log and undo records. A run the user cancels takes back what it
// added, so the document is as it was. False without a front document,
// when the profile cannot be read, a stamp failed, or the run was
// cancelled.
bool ApplyStamp(CProfile* profile);

// Whether the document has a stamping to take back.
bool UndoAvailable(host::AVDoc* doc);
// Takes back everything the last stamping of the document added, newest
// first, with progress. Answers how many insertions it took back.
int UndoLastStamping(host::AVDoc* doc);

} // namespace USUtils
