// Split, merge and page marks, as the shell sees them.
#pragma once

#include "Exports/BatchFunctionTable.h"
#include "Services/ModuleFace.h"

extern const ModuleFace kSMModule;

// What programs over the host call directly: merge, merge control files
// and page-mark sequences (see Exports/BatchFunctionTable.h).
namespace smmodule {
void FillBatchFunctionTable(BatchFunctionTable::Table& table);
} // namespace smmodule
