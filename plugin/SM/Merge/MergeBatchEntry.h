// The merges behind the exported function table (MergeFunctionTable.h):
// the list merge written to a file, and the control-file merge, each run on
// the host's progress monitor and answered as result lines.
#pragma once

#include <string>
#include <vector>

#include "SM/Merge/MergeFunctionTable.h"

namespace MergeBatchEntry {

host::FileResult MergeFiles(const std::vector<MergeFunctionTable::Input>& inputs, const std::string& output);
std::vector<host::FileResult> MergeControlFile(const std::string& controlFile);

// Exports the table; called at the plug-in's export step.
void ExportMergeFunctionTable();

} // namespace MergeBatchEntry
