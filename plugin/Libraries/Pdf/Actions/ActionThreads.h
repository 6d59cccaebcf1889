// Thread actions: whether the article they name is there (or, as the
// reports judge them, whether their entries have the right shape).
#pragma once

#include "Libraries/Pdf/Actions/ActionResolver.h"

namespace actionresolver {

void JudgeThread(const host::PDAction& action, const host::PDDoc& doc, const ActionPolicy& policy,
                 ActionVerdict& verdict);

} // namespace actionresolver
