// The one way every menu item, submenu and toolbar button of the plug-in is
// made: from a row of the menu tables.
#pragma once

#include "Services/MenuEntries.h"

namespace host {
class AVMenu;
class AVMenuItem;
class AVToolBar;
class AVToolButton;
} // namespace host

// Adds the entry at the end of `parent`: its icon, the item, its
// procedures, and for an entry that carries a submenu the new submenu with
// its own entries. A submenu none of whose entries belongs to a built module
// is disabled, unless `filledLater` says that items are added to it
// afterwards. Answers the item, or null when the entry is not for this
// host's version.
host::AVMenuItem* AddMenuEntry(host::AVMenu* parent, const MenuEntry& entry, bool filledLater = false);

// Adds a module's button to the end of `toolbar` (null: no toolbar, no
// button is made) with its title as name, help text and label.
// `dropDown` (may be null) is the menu the button drops down.
host::AVToolButton* AddToolbarButton(host::AVToolBar* toolbar, const ToolbarButtonEntry& button,
                                     host::AVMenu* dropDown);

// Adds a button of a module's own toolbar to the end of `toolbar`.
host::AVToolButton* AddModuleToolbarButton(host::AVToolBar* toolbar, const ModuleToolbarButton& button);

// Whether an entry is made on this host.
bool IsForThisHost(const MenuEntry& entry);
