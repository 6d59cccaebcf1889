// Whether the plug-in runs unattended (the batch runner's --exec): dialogs
// are then accepted without being shown and alerts that would pass unread
// fail the run instead. Set by the modal-dialog convention.
#pragma once

namespace unattendedrun {
bool Active();
void SetActive(bool active);
} // namespace unattendedrun
