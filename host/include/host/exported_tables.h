// Function tables that plug-ins export for other plug-ins and for the
// programs over the host (orvindale-batch), during the export step of their
// start-up.
//
// The host keeps the table's address, name and version; the table stays in
// the plug-in's memory. Once plug-ins have unloaded the host forgets every
// exported table, so nothing calls into a plug-in that is gone.
#pragma once

#include <string_view>

#include "host/core.h"

namespace host {

// A second export under the same name replaces the first.
void exportFunctionTable(std::string_view name, Version version, const void* table);
// The table exported under `name` at `minimumVersion` or newer; null when
// none is.
const void* importFunctionTable(std::string_view name, Version minimumVersion);

} // namespace host
