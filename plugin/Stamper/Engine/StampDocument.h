// Whether the front document may be stamped, and taking back the stamps
// recorded for a document.
#pragma once

#include <cstdint>

#include "host/view_types.h"

namespace USUtils {

// True when there is a front document whose permissions allow printing,
// changing it and changing its annotations (0x04, 0x08, 0x20).
bool CheckEnabled();

// Whether the document has stamps to take back.
bool UndoAvailable(host::AVDoc* doc);
// Takes back every stamp recorded for the document since its records were
// last cleared (they are cleared when it is saved), newest first, with the
// watch cursor and progress; then clears the records. Answers how many
// insertions it took back.
int UndoStamps(host::AVDoc* doc);
// Takes back, without progress, the newest records until `keep` remain
// (what a cancelled run added). Answers how many it took back.
int TakeBackDownTo(host::AVDoc* doc, int32_t keep);

} // namespace USUtils
