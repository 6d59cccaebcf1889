// How the window runs anything that calls into the plug-in (a menu item, a
// toolbar button, a tool event): refused while the viewer is in a modal
// state, with the cancel request cleared first, and the window brought up
// to date afterwards.
#pragma once

#include <functional>

namespace workbench {

using CommandRunner = std::function<void(const std::function<void()>& command)>;

} // namespace workbench
