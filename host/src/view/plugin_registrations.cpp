#include "host/plugin_registrations.h"

#include "annot_drawing.h"
#include "registries.h"

namespace host {

void forgetPluginRegistrations()
{
    forgetTools();
    forgetSelections();
    forgetIdleProcs();
    forgetNotifications();
    forgetAnnotHandlers();
}

} // namespace host
