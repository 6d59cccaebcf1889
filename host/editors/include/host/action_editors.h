// The viewer's editors for the host's action handlers: one dialog per action
// kind, modal over the active window, that edits the action dictionary in
// place when accepted (OK) and leaves it as it was when cancelled.
#pragma once

namespace host {

// Makes the built-in handlers' properties procedures show these dialogs
// (setActionEditorPresenter). Programs with a display call it once.
void installActionEditors();

} // namespace host
