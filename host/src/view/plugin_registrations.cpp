#include "host/plugin_registrations.h"

#include "annot_drawing.h"
#include "batch/command_state.h"
#include "registries.h"

namespace host {

void forgetPluginRegistrations()
{
    forgetTools();
    forgetSelections();
    forgetIdleProcs();
    forgetNotifications();
    forgetAnnotHandlers();
    forgetCommandHandlers();
}

} // namespace host
