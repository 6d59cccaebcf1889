// What a contents run that did its work tells the user besides: the entries
// drawn with a character no installed font has.
#pragma once

#include "Libraries/Corvale/Run/RunResult.h"

namespace toc {

// One note with the run's messages; nothing when it has none.
void ShowContentsNotes(const run::Result& result);

} // namespace toc
