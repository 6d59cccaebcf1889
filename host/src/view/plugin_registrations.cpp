/*
 * Clears the plugin-supplied registries in one call: tools, selections, idle procedures,
 * notifications, action, annotation and command handlers, and exported tables.
 */
#include "host/plugin_registrations.h"

#include "annot_drawing.h"
#include "core/command_state.h"
#include "core/exported_tables.h"
#include "registries.h"

namespace host {

void forgetPluginRegistrations()
{
    forgetTools();
    forgetSelections();
    forgetIdleProcs();
    forgetNotifications();
    forgetActionHandlers();
    forgetAnnotHandlers();
    forgetCommandHandlers();
    forgetExportedTables();
}

} // namespace host
