/*
 * Declares the plug-in's three entries in the host's menus and the named procedures they call, and
 * bundles both into the module description the shell reads. Each entry names its procedure by a
 * string. kProcedures maps those same strings to the functions, so a renamed procedure must change
 * in both tables.
 */
#include "PreferencesModule.h"

#include "Preferences/Ui/PreferencesMenus.h"
#include "Services/UOrvindaleUtilsHelp.h"

using namespace menurows;

constinit const HostMenuEntry preferencesmodule::kPrefsItem = {
    "Prefs",
    MenuEntry{"Tolvek PDF Orvindale 11", "Tolvek::OrvindalePrefsMenuIName", nullptr,
              {"UOrvindaleUtils::OpenPrefsExec"}, kFlags2},
};

// The About item carries the "Help" name and the user-guide item the
// "About" name.
constinit const HostMenuEntry preferencesmodule::kAboutItem = {
    "AboutExtensions",
    MenuEntry{"Tolvek PDF Orvindale 11", "Tolvek::OrvindaleHelpMenuItemIName", nullptr,
              {"UOrvindaleUtils::OpenAboutExec"}},
};

constinit const HostMenuEntry preferencesmodule::kUserGuideItem = {
    "UsingExtensions",
    MenuEntry{"Tolvek PDF Orvindale 11...", "Tolvek::OrvindaleAboutMenuItemIName", nullptr,
              {"UOrvindaleUtils::OpenHelpExec"}, kFlags2},
};

namespace {

// Two items go to the help-and-about slot, in this order, and one goes to the preferences slot.
constexpr HostMenuStep kHostMenuItems[] = {
    {StartupSlot::HelpAndAboutMenu, &preferencesmodule::kAboutItem},
    {StartupSlot::HelpAndAboutMenu, &preferencesmodule::kUserGuideItem},
    {StartupSlot::PrefsMenuItem, &preferencesmodule::kPrefsItem},
};

// OpenHelpExec comes from the utilities help header, not from the preferences menus.
const BuiltMenuProcedure kProcedures[] = {
    {"UOrvindaleUtils::OpenPrefsExec", &UOrvindaleUtils::OpenPrefsExec, nullptr},
    {"UOrvindaleUtils::OpenAboutExec", &UOrvindaleUtils::OpenAboutExec, nullptr},
    {"UOrvindaleUtils::OpenHelpExec", &UOrvindaleUtils::OpenHelpExec, nullptr},
};

} // namespace

constinit const ModuleFace kPreferencesModule = {
    .name = "Preferences",
    .hostMenuItems = kHostMenuItems,
    .procedures = kProcedures,
};
