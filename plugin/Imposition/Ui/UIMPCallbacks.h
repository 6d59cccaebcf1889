// The "Imposition" menu item and toolbar button: the dialog, then the
// engine on the front document, then the imposed document in a new window.
#pragma once

namespace UIMPCallbacks {
void ImpositionExec(void* clientData);
// A front document whose permissions allow changes.
bool ImpositionEnabled(void* clientData);
} // namespace UIMPCallbacks
