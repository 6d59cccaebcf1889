#include "StamperModule.h"

#include "Stamper/Ui/StamperMenus.h"

namespace {

using namespace menurows;

// Filled with one item per stamp profile at start-up.
constexpr std::span<const MenuEntry> kStampDocumentItems;

constexpr MenuEntry kStampLogItems[] = {
    Item("View Log", "Tolvek::StamperViewLogMenuItemIName", nullptr, "USCallbacks::SViewLogExec",
         "USCallbacks::SViewLogEnabled"),
    Item("Clear Log", "Tolvek::StamperClearLogMenuItemIName", nullptr, "USCallbacks::SClearLogExec",
         "USCallbacks::SClearLogEnabled"),
};

constexpr MenuEntry kStampItems[] = {
    Item("Manage Stamps", "Tolvek::StamperManageStampsMenuItemIName", "S1_Manage_Stamps", "USCallbacks::SToolExec",
         "USCallbacks::SToolEnabled"),
    Submenu("Stamp Document", "Tolvek::StamperStampDocMenuItemIName", "S2_Stamp_Doc",
            "Tolvek::StamperStampDocMenuIName", kStampDocumentItems, kFlags2),
    Item("Undo", "Tolvek::StamperUndoMenuItemIName", "S3_Undo", "USCallbacks::SUndoExec", "USCallbacks::SUndoEnabled"),
    Submenu("Log", "Tolvek::StamperLoggingMenuItemIName", "S4_Clear_Log", "Tolvek::StamperLoggingMenuIName",
            kStampLogItems, kFlags2),
};

constexpr ModuleMenu kMenu = {
    Submenu("Stamps", "Tolvek::StamperMainMenuItemIName", "S0_Stamper_Icon", "Tolvek::StamperMainMenuIName",
            kStampItems),
    {"Stamps", "S0_Stamper_Icon", {"USCallbacks::SToolExec", "USCallbacks::SToolEnabled"}},
};

const BuiltMenuProcedure kProcedures[] = {
    {"USCallbacks::SToolExec", &USCallbacks::SToolExec, nullptr},
    {"USCallbacks::SToolEnabled", nullptr, &USCallbacks::SToolEnabled},
};

} // namespace

constinit const ModuleFace kStamperModule = {
    .name = "Stamper",
    .menu = &kMenu,
    .menuSlot = StartupSlot::StamperMenu,
    .procedures = kProcedures,
};
