// Editing an action with the host's action handler for its kind: the
// calling order every dialog of the plug-in follows (link action editor,
// bookmark dialogs, stamp actions).
#pragma once

#include <string_view>

#include "host/actions.h"
#include "host/core.h"
#include "host/pd.h"
#include "host/view_types.h"

namespace hostaction {

// The message shown when a kind edited by the host is chosen and no window
// shows the document.
inline constexpr const char* kNoViewMessage = "Please open a source file to work with actions.";

// Whether the host has an editor for actions of `type` in `doc`.
bool HostCanEdit(std::string_view type, const host::PDDoc& doc);

// Runs the host's handler of `type` on `action`, in the window `view`:
// unless the kind is "Launch", the handler fills the action's dictionary
// with defaults; then its extended editor (when its record has one) or its
// basic editor lets the user change the dictionary in place. True when an
// editor ran and the user accepted it; false when the host has no handler
// or editor for the kind, or the user cancelled. Host errors reach the
// caller.
bool EditWithHostHandler(host::ASAtom type, host::PDAction& action, host::AVDoc* view);

} // namespace hostaction
