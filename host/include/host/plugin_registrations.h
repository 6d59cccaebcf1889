// What plug-ins registered with the viewer (tools, selection servers,
// annotation handlers, action handlers, notifications, idle procedures, batch command
// handlers) or exported (function tables) points into their memory. Once
// they have unloaded, the host drops it all, so that nothing calls into a
// plug-in that is gone. The loader does this after the last plug-in's
// unload.
#pragma once

namespace host {

void forgetPluginRegistrations();

} // namespace host
