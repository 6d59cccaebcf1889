// The function table through which the runner reaches the plug-in's merge,
// page marks and unattended dialogs.
#pragma once

#include "BatchFunctionTable.h"

namespace batchcli {

// The table the plug-in exports; null, after a message, when none is.
const BatchFunctionTable::Table* pluginTable();

} // namespace batchcli
