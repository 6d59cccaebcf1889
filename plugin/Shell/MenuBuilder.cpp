#include "MenuBuilder.h"

#include "MenuProcedures.h"

#include <deque>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/OVLib/Utilities/COVIconHelper.h"
#include "Services/COrvindalePrefs.h"
#include "host/menus.h"
#include "host/view_toolbars.h"

namespace {

// Items go to the end of their menu.
constexpr int kAtTheEnd = 9999;
constexpr int kLabelPriority = 700;

// An item's or button's procedure, called with the preferences read again
// as they stand now: what another window or program wrote since the last
// one is what the item reads (the store reads its file only where told).
void ExecuteWithSettingsReadAgain(void* procedure)
{
    if (smOrvindalePreferences)
        smOrvindalePreferences->ReadAgain();
    (*static_cast<host::AVExecuteProc*>(procedure))(nullptr);
}

// Where each procedure wrapped so stays while the plug-in is loaded.
host::AVExecuteProc* KeptProcedure(host::AVExecuteProc procedure)
{
    static std::deque<host::AVExecuteProc> kept;
    return &kept.emplace_back(procedure);
}

// Execute and enable procedures, which items and buttons both carry.
template <typename Target>
MenuProcedures SetProcedures(Target* target, const MenuProcedureNames& names)
{
    const MenuProcedures procedures = ResolveMenuProcedures(names);
    if (procedures.execute)
        target->setExecuteProc(&ExecuteWithSettingsReadAgain, KeptProcedure(procedures.execute));
    if (procedures.enable)
        target->setComputeEnabledProc(procedures.enable, nullptr);
    return procedures;
}

// A button as both toolbars make it: name, icon, procedures and help text;
// the flags 1 and 0 are long-menus-only and not a separator.
host::AVToolButton* NewButton(const char* name, const char* icon, const MenuProcedureNames& procedures,
                              const char* helpText)
{
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "AVToolButtonSetLabelText");
    host::AVToolButton* button =
        host::toolButtonNew(host::atomFromString(name), COVIconHelper::CreateFromPNG(icon), true, false);
    SetProcedures(button, procedures);
    button->setHelpText(helpText);
    return button;
}

// A submenu whose table holds items, none of a built module, has nothing to
// offer. One whose table is empty is filled when the plug-in starts (the
// stamp profiles of "Stamp Document"): its items say whether it offers one.
bool HoldsBuiltItem(const MenuEntry& entry)
{
    if (entry.submenuEntries.empty())
        return true;
    for (const MenuEntry& child : entry.submenuEntries) {
        if (child.isSeparator())
            continue;
        if (child.submenuName ? HoldsBuiltItem(child)
                              : ResolveMenuProcedures(child.procedures).enable != &ModuleNotBuiltEnabled)
            return true;
    }
    return false;
}

} // namespace

bool IsForThisHost(const MenuEntry& entry)
{
    if (entry.upToViewerMajor == 0)
        return true;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVAppGetVersion");
    return host::viewerVersion().major <= entry.upToViewerMajor;
}

host::AVMenuItem* AddMenuEntry(host::AVMenu* parent, const MenuEntry& entry, bool filledLater)
{
    if (!parent || !IsForThisHost(entry))
        return nullptr;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVMenuItemNew");
    host::AVIcon* icon = COVIconHelper::CreateFromPNG(entry.icon);
    host::AVMenu* submenu = entry.submenuName ? host::menuNew("", entry.submenuName) : nullptr;
    host::AVMenuItem* item = host::menuItemNew(entry.title, entry.name, submenu, 0, entry.flags, icon);
    if (const MenuProcedures procedures = SetProcedures(item, entry.procedures); procedures.marked)
        item->setComputeMarkedProc(procedures.marked, nullptr);
    if (submenu && !filledLater && !HoldsBuiltItem(entry))
        item->setComputeEnabledProc(&ModuleNotBuiltEnabled, nullptr);
    parent->addItem(item, kAtTheEnd);
    for (const MenuEntry& child : entry.submenuEntries)
        AddMenuEntry(submenu, child);
    return item;
}

host::AVToolButton* AddToolbarButton(host::AVToolBar* toolbar, const ToolbarButtonEntry& entry,
                                     host::AVMenu* dropDown)
{
    if (!toolbar)
        return nullptr;
    host::AVToolButton* button = NewButton(entry.title, entry.icon, entry.procedures, entry.title);
    if (dropDown)
        button->setMenu(dropDown);
    button->setLabel(host::ASText::fromUtf8(entry.title), kLabelPriority);
    toolbar->addButton(button, true, nullptr);
    return button;
}

host::AVToolButton* AddModuleToolbarButton(host::AVToolBar* toolbar, const ModuleToolbarButton& entry)
{
    if (!toolbar)
        return nullptr;
    host::AVToolButton* button = NewButton(entry.name, entry.icon, entry.procedures, entry.helpText);
    button->setLabel(host::ASText::fromUtf8(entry.label), kLabelPriority);
    toolbar->addButton(button, false, nullptr);
    return button;
}
