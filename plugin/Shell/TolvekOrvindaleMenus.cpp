#include "TolvekOrvindaleMenus.h"

#include <array>
#include <cstring>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "MenuBuilder.h"
#include "MenuTables.h"
#include "host/menus.h"
#include "host/view_toolbars.h"

namespace {

// The host's toolbar-position record: its size, 1 in the 32-bit field at
// offset 12 and 0x7FFFFFFF in those at 16 and 20; every other byte 0.
std::array<uint8_t, 48> ToolbarPositionRecord()
{
    std::array<uint8_t, 48> record{};
    const auto put = [&record](size_t offset, uint32_t value) { std::memcpy(record.data() + offset, &value, 4); };
    put(0, static_cast<uint32_t>(record.size()));
    put(12, 1);
    put(16, 0x7FFFFFFF);
    put(20, 0x7FFFFFFF);
    return record;
}

void RegisterToolbarPosition(const char* toolbarName)
{
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "AVAppRegisterToolBarPosition");
    const auto record = ToolbarPositionRecord();
    host::registerToolBarPosition(toolbarName, false, record.data());
}

// The module's entry in the plug-in's submenu, then its toolbar button.
// Answers the module's submenu, or null when its entry is a plain item.
host::AVMenu* SetupModuleMenu(const ModuleMenu& module)
{
    host::AVMenuItem* item = AddMenuEntry(GetTolvekOrvindaleMenu(), module.entry);
    host::AVMenu* submenu = item ? item->submenu() : nullptr;
    AddToolbarButton(GetTolvekOrvindaleToolbar(), module.button, submenu);
    return submenu;
}

// Made on every host version, without looking for it first.
void SetupModuleToolbar(const ModuleToolbar& entry)
{
    ORV_REQUIRE_HOST(host::Area::View, 5, 0, "AVToolBarNew");
    host::AVToolBar* toolbar = host::toolBarNew(entry.name, entry.title);
    RegisterToolbarPosition(entry.name);
    for (const ModuleToolbarButton& button : entry.buttons)
        AddModuleToolbarButton(toolbar, button);
}

} // namespace

host::AVMenu* GetTolvekOrvindaleMenu()
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVMenubarAcquireMenuByName");
    if (host::AVMenu* menu = host::menubar().menuByName(menutables::kMainMenuName))
        return menu;
    const HostMenuEntry& main = menutables::kMainMenu;
    if (host::AVMenuItem* item = AddMenuEntry(host::menubar().menuByName(main.hostMenu), main.entry, true))
        return item->submenu();
    // No "Extensions" menu: the submenu stands alone, unseen.
    return host::menuNew("", menutables::kMainMenuName);
}

host::AVToolBar* GetTolvekOrvindaleToolbar()
{
    ORV_REQUIRE_HOST(host::Area::View, 5, 0, "AVAppGetToolBarByName");
    if (host::AVToolBar* toolbar = host::toolBarByName(menutables::kToolbarName))
        return toolbar;
    host::AVToolBar* toolbar = host::toolBarNew(menutables::kToolbarName, menutables::kToolbarTitle);
    if (!toolbar)
        return nullptr;
    RegisterToolbarPosition(menutables::kToolbarName);
    return toolbar;
}

void AddToHostMenu(const HostMenuEntry& hostEntry)
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVMenubarAcquireMenuByName");
    AddMenuEntry(host::menubar().menuByName(hostEntry.hostMenu), hostEntry.entry);
}

void SetupModuleMenus(const ModuleFace& face)
{
    if (!face.menu)
        return;
    host::AVMenu* submenu = SetupModuleMenu(*face.menu);
    for (const ModuleToolbar& toolbar : face.toolbars)
        SetupModuleToolbar(toolbar);
    if (face.menuMade)
        face.menuMade(submenu);
}
