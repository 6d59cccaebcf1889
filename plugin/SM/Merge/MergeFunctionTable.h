// The merge as a function table that the plug-in exports, so that a program
// over the host without a screen (orvindale-batch) runs the same merges as
// the merge dialog. Its alerts go to the host as the dialog's do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/batch_sequence.h"
#include "host/core.h"

namespace MergeFunctionTable {

inline constexpr const char* kName = "Tolvek::OrvindaleMerge";
inline constexpr host::Version kVersion = host::makeVersion(1, 0);

struct Input {
    std::string path;
    // A page choice as the merge options dialog takes it: "all" (or empty),
    // "even", "odd", "first", "last", or page-range text such as "1-3",
    // "5-3" or "1-2,5".
    std::string pages;
};

struct Table {
    uint32_t size = sizeof(Table);
    // Merges the inputs in order into one document and writes it to
    // `output` (never over one of the inputs). The result names `output`.
    host::FileResult (*mergeFiles)(const std::vector<Input>& inputs, const std::string& output) = nullptr;
    // Runs a control file: one result per output it names, then one under
    // the control file's own path for pages that belong to no output, or
    // for a run that wrote nothing at all.
    std::vector<host::FileResult> (*mergeControlFile)(const std::string& controlFile) = nullptr;
};

} // namespace MergeFunctionTable
