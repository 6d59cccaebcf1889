// The rows of the plug-in's menus and toolbars: every item, submenu,
// separator and button with its title, language-independent name, icon,
// modifier flags and the names of its procedures. Each module writes its
// own rows in its face; the shell builds the host's menus from them, and
// the tests read the same rows.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "host/menus.h"

// The names of an item's procedures; null where it has none.
struct MenuProcedureNames {
    const char* execute = nullptr;
    const char* enable = nullptr;
    const char* marked = nullptr;
};

// One built procedure under its name. Execute procedures fill `execute`;
// enable and check-mark procedures fill `test`.
struct BuiltMenuProcedure {
    const char* name;
    host::AVExecuteProc execute;
    host::AVComputeEnabledProc test;
};

// What an item or button is given. An item whose named procedures are not
// all built gets no execute or check-mark procedure and is disabled by
// ModuleNotBuiltEnabled; an item that names none keeps the host's defaults.
struct MenuProcedures {
    host::AVExecuteProc execute = nullptr;
    host::AVComputeEnabledProc enable = nullptr;
    host::AVComputeMarkedProc marked = nullptr;
};

// The procedures of an item among those `built`.
MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names, std::span<const BuiltMenuProcedure> built);

// The enable procedure of every item whose module is not built yet.
bool ModuleNotBuiltEnabled(void* clientData);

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

    bool isSeparator() const { return std::string_view(title) == "-"; }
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

// A button of a toolbar a module owns.
struct ModuleToolbarButton {
    const char* name;
    const char* icon;
    const char* helpText;
    const char* label;
    MenuProcedureNames procedures; // execute and enable only
};

// A toolbar of a module's own, beside the plug-in's toolbar.
struct ModuleToolbar {
    const char* name;
    const char* title;
    std::span<const ModuleToolbarButton> buttons;
};

// An item the plug-in puts into one of the host's own menus.
struct HostMenuEntry {
    const char* hostMenu;
    MenuEntry entry;
};

// How the tables write their rows.
namespace menurows {

// The modifier flags the plug-in's submenus and some items carry.
constexpr unsigned kFlags2 = 2;

constexpr MenuEntry Item(const char* title, const char* name, const char* icon, const char* execute,
                         const char* enable, const char* marked = nullptr)
{
    return MenuEntry{title, name, icon, {execute, enable, marked}};
}

constexpr MenuEntry Separator(const char* name) { return MenuEntry{"-", name}; }

constexpr MenuEntry Submenu(const char* title, const char* name, const char* icon, const char* submenuName,
                            std::span<const MenuEntry> entries, unsigned flags = 0)
{
    return MenuEntry{title, name, icon, {}, flags, submenuName, entries};
}

constexpr MenuEntry OnlyUpToViewerMajor(int16_t major, MenuEntry entry)
{
    entry.upToViewerMajor = major;
    return entry;
}

} // namespace menurows
