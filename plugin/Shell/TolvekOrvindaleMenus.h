// The plug-in's submenu and toolbar, and what start-up calls to put each
// module's menus and buttons into the host.
#pragma once

#include "Services/ModuleFace.h"

namespace host {
class AVMenu;
class AVToolBar;
} // namespace host

// The plug-in's submenu under "Extensions", made on the first call.
host::AVMenu* GetTolvekOrvindaleMenu();
// The plug-in's toolbar, made and positioned on the first call; null when
// the host cannot make it.
host::AVToolBar* GetTolvekOrvindaleToolbar();

// The module's entry in the plug-in's submenu, its toolbar button and its
// own toolbars, then the face's `menuMade`.
void SetupModuleMenus(const ModuleFace& face);

// An item in one of the host's own menus; left out when the host has no
// menu of that name.
void AddToHostMenu(const HostMenuEntry& hostEntry);
