// Each registry's part of forgetPluginRegistrations (internal).
#pragma once

namespace host {

void forgetTools();
void forgetSelections();
void forgetIdleProcs();
void forgetNotifications();
void forgetActionHandlers();

} // namespace host
