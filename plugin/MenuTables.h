// The plug-in's menus and toolbars as data: every item, submenu, separator
// and button with its title, language-independent name, icon, modifier
// flags and the names of its procedures. The set-up functions build the
// host's menus from these tables, and the tests read the same tables.
#pragma once

#include <cstdint>
#include <span>

#include "MenuProcedures.h"

// One entry of a menu: an item, a separator (titled "-") or an item that
// carries a submenu of its own.
struct MenuEntry {
    const char* title;
    const char* name;
    const char* icon = nullptr; // PNG resource name; null: no icon
    MenuProcedureNames procedures;
    unsigned flags = 0;
    const char* submenuName = nullptr; // set: the item carries a new submenu
    std::span<const MenuEntry> submenuEntries;
    // Set: only hosts whose major version is at most this get the entry.
    int16_t upToViewerMajor = 0;

    bool isSeparator() const;
};

// The toolbar button of a module on the plug-in's toolbar; its title is
// also its name, help text and label.
struct ToolbarButtonEntry {
    const char* title;
    const char* icon;
    MenuProcedureNames procedures; // execute and enable only
};

// What one module puts into the plug-in's submenu and toolbar. The button
// of a module whose entry carries a submenu drops that submenu down.
struct ModuleMenu {
    MenuEntry entry;
    ToolbarButtonEntry button;
};

// A button of the dead-link toolbar.
struct DeadLinkButtonEntry {
    const char* name;
    const char* icon;
    const char* helpText;
    const char* label;
    MenuProcedureNames procedures; // execute and enable only
};

// An item the plug-in puts into one of the host's own menus.
struct HostMenuEntry {
    const char* hostMenu;
    MenuEntry entry;
};

namespace menutables {

// The plug-in's submenu under the host's "Extensions" menu.
extern const HostMenuEntry kMainMenu;
constexpr const char* kMainMenuName = "Tolvek::OrvindaleMainMenuIName";

// The plug-in's toolbar.
constexpr const char* kToolbarName = "Tolvek::OrvindaleMainToolbarIName";
constexpr const char* kToolbarTitle = "Tolvek PDF Orvindale 11";

extern const ModuleMenu kSplitMerge;
extern const ModuleMenu kStamps;
extern const ModuleMenu kBookmarks;
extern const ModuleMenu kLinks;
extern const ModuleMenu kTableOfContents;
extern const ModuleMenu kImposition;
extern const ModuleMenu kMailMerge;

// The modules in the order start-up sets them up: the order of the
// plug-in's submenu and toolbar.
extern const std::span<const ModuleMenu* const> kModulesInOrder;

// The dead-link toolbar.
constexpr const char* kDeadLinkToolbarName = "ZEMO:VezaviDeadLinkToolbar";
constexpr const char* kDeadLinkToolbarTitle = "Dead Link Toolbar";
extern const std::span<const DeadLinkButtonEntry> kDeadLinkButtons;

// The items in the host's own menus.
extern const HostMenuEntry kPrefsItem;
extern const HostMenuEntry kAboutItem;
extern const HostMenuEntry kUserGuideItem;

} // namespace menutables
