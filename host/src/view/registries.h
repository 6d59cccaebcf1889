// Each registry's part of forgetPluginRegistrations (internal).
#pragma once

namespace host {

void forgetTools();
void forgetSelections();
void forgetIdleProcs();
void forgetNotifications();

} // namespace host
