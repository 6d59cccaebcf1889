// The plug-in's exported function table (Exports/BatchFunctionTable.h).
#pragma once

// Exports the table; called at the plug-in's export step.
void ExportBatchFunctionTable();
