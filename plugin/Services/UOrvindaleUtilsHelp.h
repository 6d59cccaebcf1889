// The user guide, opened from the host's own Help menu.
#pragma once

namespace UOrvindaleUtils {
// Opens the user guide of the application-data folder in a viewer window.
void OpenHelpExec(void* clientData);
} // namespace UOrvindaleUtils
