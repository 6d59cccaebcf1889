// Thread actions: whether the article they name is there, in this document
// or in the file the action names, with a well-formed first bead.
#pragma once

#include "Libraries/Pdf/Actions/ActionResolver.h"

namespace actionresolver {

void JudgeThread(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                 ActionVerdict& verdict);

} // namespace actionresolver
