/*
 * Builds the stamper's module face for the shell: menu tables, a table binding callbacks to names,
 * and its start-up and unload steps. Menu rows refer to callbacks only by name strings, and
 * kProcedures turns each name into a function pointer, exec or enabled. At start-up the steps
 * create the stamp log (before the Stamp Document submenu is filled from the profiles), the
 * clipboard, and the command handler with its profile picker. The clipboard's unload step also
 * deletes the stamp log.
 */
#include "StamperModule.h"

#include "Stamper/Commands/StamperCommand.h"
#include "Stamper/Engine/CClipboard.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Ui/ManagerMenus.h"
#include "Stamper/Ui/StamperMenus.h"

namespace {

using namespace menurows;

// Filled with one item per stamp profile at start-up.
constexpr std::span<const MenuEntry> kStampDocumentItems;

// The Log submenu's rows; unlike the rows of kStampItems, they pass nullptr as their third name.
constexpr MenuEntry kStampLogItems[] = {
    Item("View Log", "Tolvek::StamperViewLogMenuItemIName", nullptr, "USCallbacks::SViewLogExec",
         "USCallbacks::SViewLogEnabled"),
    Item("Clear Log", "Tolvek::StamperClearLogMenuItemIName", nullptr, "USCallbacks::SClearLogExec",
         "USCallbacks::SClearLogEnabled"),
};

// Each Submenu row names its own submenu and the rows it holds; the Stamp Document submenu starts
// empty.
constexpr MenuEntry kStampItems[] = {
    Item("Manage Stamps", "Tolvek::StamperManageStampsMenuItemIName", "S1_Manage_Stamps", "USCallbacks::SToolExec",
         "USCallbacks::SToolEnabled"),
    Submenu("Stamp Document", "Tolvek::StamperStampDocMenuItemIName", "S2_Stamp_Doc",
            "Tolvek::StamperStampDocMenuIName", kStampDocumentItems, kFlags2),
    Item("Undo", "Tolvek::StamperUndoMenuItemIName", "S3_Undo", "USCallbacks::SUndoExec", "USCallbacks::SUndoEnabled"),
    Submenu("Log", "Tolvek::StamperLoggingMenuItemIName", "S4_Clear_Log", "Tolvek::StamperLoggingMenuIName",
            kStampLogItems, kFlags2),
};

// Next to the Stamps submenu, a second entry with the same title and icon runs the same SToolExec
// and SToolEnabled pair as Manage Stamps.
constexpr ModuleMenu kMenu = {
    Submenu("Stamps", "Tolvek::StamperMainMenuItemIName", "S0_Stamper_Icon", "Tolvek::StamperMainMenuIName",
            kStampItems),
    {"Stamps", "S0_Stamper_Icon", {"USCallbacks::SToolExec", "USCallbacks::SToolEnabled"}},
};

// Each row sets either the exec pointer or the enabled pointer and leaves the other null; every
// callback name used in the menu tables above has a row here.
const BuiltMenuProcedure kProcedures[] = {
    {"USCallbacks::SToolExec", &USCallbacks::SToolExec, nullptr},
    {"USCallbacks::SToolEnabled", nullptr, &USCallbacks::SToolEnabled},
    {"USCallbacks::SUndoExec", &USCallbacks::SUndoExec, nullptr},
    {"USCallbacks::SUndoEnabled", nullptr, &USCallbacks::SUndoEnabled},
    {"USCallbacks::SViewLogExec", &USCallbacks::SViewLogExec, nullptr},
    {"USCallbacks::SViewLogEnabled", nullptr, &USCallbacks::SViewLogEnabled},
    {"USCallbacks::SClearLogExec", &USCallbacks::SClearLogExec, nullptr},
    {"USCallbacks::SClearLogEnabled", nullptr, &USCallbacks::SClearLogEnabled},
};

// The stamp log, then the "Stamp Document" submenu's profiles.
void CreateStampLogAndProfileItems()
{
    // Any log already set is deleted before the new one is set, so running the step again replaces
    // it; deleting a null pointer does nothing.
    delete USAppInfo::StampLog();
    USAppInfo::SetStampLog(new CSLogFile);
    USProfilesMenu::RefreshStampDocMenuItems();
}

void CreateStampClipboard()
{
    delete USAppInfo::Clipboard();
    USAppInfo::SetClipboard(new CClipboard);
}

void DeleteStampClipboard()
{
    // Both pointers are set back to null after deletion, so code that tests StampLog() or
    // Clipboard() for null sees that nothing is there.
    delete USAppInfo::Clipboard();
    USAppInfo::SetClipboard(nullptr);
    delete USAppInfo::StampLog();
    USAppInfo::SetStampLog(nullptr);
}

// The command's dialog is the profile manager in command mode.
void StartStampCommand()
{
    StamperCommand::SetProfilePicker(&PickProfileForCommand);
    PIInitializeStampCommandHandler();
}

const StartupStep kStartup[] = {
    {StartupSlot::StampCommandHandler, "PIInitializeStampCommandHandler", &StartStampCommand},
    {StartupSlot::StampDocumentMenuItems, "stamp log, then the Stamp Document submenu's profiles", &CreateStampLogAndProfileItems},
    {StartupSlot::StampClipboard, "CClipboard", &CreateStampClipboard},
};

// There is no unload step for the StampDocumentMenuItems slot; the log that step created is freed
// by DeleteStampClipboard.
const UnloadStep kUnload[] = {
    {UnloadSlot::StampCommandHandler, "PITerminateStampCommandHandler", &PITerminateStampCommandHandler},
    {UnloadSlot::StampClipboard, "CClipboard", &DeleteStampClipboard},
};

} // namespace

// Being constinit, the face is initialized at compile time, so it is complete before any dynamic
// initializer that might read it runs.
constinit const ModuleFace kStamperModule = {
    .name = "Stamper",
    .menu = &kMenu,
    .menuSlot = StartupSlot::StamperMenu,
    .procedures = kProcedures,
    .startup = kStartup,
    .unload = kUnload,
};
