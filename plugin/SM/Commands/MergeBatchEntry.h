// The merges behind the plug-in's exported function table:
// the list merge written to a file, and the control-file merge, each run on
// the host's progress monitor and answered as result lines.
#pragma once

#include <string>
#include <vector>

#include "Exports/BatchFunctionTable.h"

namespace MergeBatchEntry {

host::FileResult MergeFiles(const std::vector<BatchFunctionTable::MergeInput>& inputs, const std::string& output);
std::vector<host::FileResult> MergeControlFile(const std::string& controlFile);

} // namespace MergeBatchEntry
