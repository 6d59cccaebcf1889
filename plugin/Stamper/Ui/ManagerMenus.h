// The procedures of the stamp menu's items that open the profile manager:
// "Manage Stamps" and the "Stamps" toolbar button.
#pragma once

#include "host/cabinet.h"

namespace USCallbacks {

// Runs the profile manager modally in interactive mode.
void SToolExec(void* data);
// Always enabled: profiles can be kept without a document open.
bool SToolEnabled(void* data);

} // namespace USCallbacks

// The profile manager in command mode as the batch command's dialog.
bool PickProfileForCommand(host::ASCab& params);
