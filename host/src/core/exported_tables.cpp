/*
 * Keeps a process-wide registry from a name to a function table's address and version.
 * exportFunctionTable adds an entry or replaces one, importFunctionTable hands the address out
 * only when the stored version is at least the minimum asked for, and forgetExportedTables empties
 * the registry.
 */
#include "host/exported_tables.h"

#include <map>
#include <string>

#include "core/exported_tables.h"

namespace host {
namespace {

struct ExportedTable {
    Version version;
    const void* table;
};

std::map<std::string, ExportedTable, std::less<>>& tables()
{
    // The transparent comparator std::less<> lets find take a string_view without building a
    // std::string.
    static std::map<std::string, ExportedTable, std::less<>> exported;
    return exported;
}

} // namespace

void exportFunctionTable(std::string_view name, Version version, const void* table)
{
    if (name.empty() || !table)
        raise(errors::BadParameter, "a function table needs a name and an address");
    // Exporting under a name that is already taken replaces the earlier table and its version.
    tables()[std::string(name)] = {version, table};
}

const void* importFunctionTable(std::string_view name, Version minimumVersion)
{
    const auto found = tables().find(name);
    // An unknown name and a version below the minimum both give nullptr, so a caller cannot tell
    // which one happened.
    if (found == tables().end() || found->second.version < minimumVersion)
        return nullptr;
    return found->second.table;
}

void forgetExportedTables()
{
    tables().clear();
}

} // namespace host
