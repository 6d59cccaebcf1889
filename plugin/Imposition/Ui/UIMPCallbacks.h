// The "Imposition" menu item and toolbar button, in the window and run
// unattended by --exec: the dialog fills the settings, the imposition run
// (Engine/ImpositionRun.h) imposes the front document, and the new
// document is shown in a new window; the settings of a run the engine
// accepted become the dialog's last-used ones.
#pragma once

namespace UIMPCallbacks {
void ImpositionExec(void* clientData);
// A front document whose permissions allow changes.
bool ImpositionEnabled(void* clientData);
} // namespace UIMPCallbacks
