// The exported tables' part of forgetPluginRegistrations (internal).
#pragma once

namespace host {

void forgetExportedTables();

} // namespace host
