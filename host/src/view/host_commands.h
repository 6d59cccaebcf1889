// The host's own menu items that the viewer model serves (internal).
#pragma once

namespace host {

class AVMenu;

// Cut, Copy, Paste, Delete and Select All, routed to the selection server
// of the front document's selection.
void addSelectionCommands(AVMenu* editMenu);

// The language-independent name of the submenu that holds one show/hide
// item per toolbar.
constexpr const char* ToolbarsMenuName = "Toolbars";

} // namespace host
