#include "host/plugin_registrations.h"

#include "registries.h"

namespace host {

void forgetPluginRegistrations()
{
    forgetTools();
    forgetSelections();
    forgetIdleProcs();
    forgetNotifications();
}

} // namespace host
