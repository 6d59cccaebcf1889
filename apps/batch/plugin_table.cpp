/*
 * Looks up the plug-in's exported batch function table by name and version, and reports on
 * standard error when no plug-in offers it.
 */
#include "plugin_table.h"

#include <cstdio>

#include "host/exported_tables.h"

namespace batchcli {

const BatchFunctionTable::Table* pluginTable()
{
    const auto* table = static_cast<const BatchFunctionTable::Table*>(
        host::importFunctionTable(BatchFunctionTable::kName, BatchFunctionTable::kVersion));
    if (!table)
        std::fprintf(stderr, "orvindale-batch: no plug-in offers %s\n", BatchFunctionTable::kName);
    return table;
}

} // namespace batchcli
