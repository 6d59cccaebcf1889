/*
 * Describes the Radidezive module to the host as one constant: a Bookmarks submenu of eight items,
 * a table of named procedures, and one startup and one unload step for the command handler. Each
 * menu item names its command procedure and its enable procedure by a string, and kProcedures
 * pairs those same strings with the functions. So an item added to the menu needs its strings
 * spelled exactly as in an entry of kProcedures.
 */
#include "RadideziveModule.h"

#include "Radidezive/Commands/RadideziveCommandHandler.h"
#include "Radidezive/Ui/UBCallbacks.h"

namespace {

using namespace menurows;

// Each item gives a label, two identifier strings, and the names of its command and enable
// procedures. Three enable procedures are used: Enable_Radidezive for Add and Build,
// Enable_BMKFolder for Bind Documents, and Enable_BMKFind for the other five.
constexpr MenuEntry kBookmarkItems[] = {
    Item("Add Bookmarks", "Tolvek::BMAddBookmarksMenuItemIName", "BMK1_Add_Bookmarks",
         "UBCallbacks::AddBookmarksCommand", "UBCallbacks::Enable_Radidezive"),
    Item("Find Bookmarks", "Tolvek::BMFindBookmarksMenuItemIName", "BMK5_Find_Bookmarks",
         "UBCallbacks::FindBookmarksCommand", "UBCallbacks::Enable_BMKFind"),
    Item("Delete Bookmarks", "Tolvek::BMDeleteAllBookmarksMenuItemIName", "BMK4_Delete_all_Bookmarks",
         "UBCallbacks::DeleteBookmarksCommand", "UBCallbacks::Enable_BMKFind"),
    Item("Build Bookmarks", "Tolvek::BMBuildBookmarksMenuItemIName", "BMK3_Build_Bookmarks",
         "UBCallbacks::BuildBookmarksCommand", "UBCallbacks::Enable_Radidezive"),
    Item("Sort Bookmarks", "Tolvek::BMSortBookmarksMenuItemIName", "BMK2_BookMark_sort",
         "UBCallbacks::SortBookmarksPageCommand", "UBCallbacks::Enable_BMKFind"),
    Item("Edit All Properties", "Tolvek::BMBookmarkPropertiesMenuItemIName", "BMK6_Edit_Bookmarks",
         "UBCallbacks::BookmarkPropertiesCommand", "UBCallbacks::Enable_BMKFind"),
    Item("Bind Documents", "Tolvek::BMBookmarkFolderMenuItemIName", "BMK7_Folder_Bookmarks",
         "UBCallbacks::FolderBookmarksCommand", "UBCallbacks::Enable_BMKFolder"),
    Item("Collapse/Expand Bookmarks", "Tolvek::BMCollapseExpandBookmarksMenuItemIName", "BMK8_Expand_Bookmarks",
         "UBCallbacks::CollapseExpandCommand", "UBCallbacks::Enable_BMKFind"),
};

// The submenu and the entry after it both carry "BMK1_Add_Bookmarks", the identifier of the Add
// Bookmarks item.
constexpr ModuleMenu kMenu = {
    Submenu("Bookmarks", "Tolvek::BMMainMenuItemIName", "BMK1_Add_Bookmarks", "Tolvek::BMMainMenuIName",
            kBookmarkItems),
    {"Bookmarks", "BMK1_Add_Bookmarks", {}},
};

// Command procedures fill the second member and leave the third null, and enable procedures do the
// reverse. There is one entry for each of the eleven distinct names used in kBookmarkItems: eight
// commands and three enable tests.
const BuiltMenuProcedure kProcedures[] = {
    {"UBCallbacks::FindBookmarksCommand", &UBCallbacks::FindBookmarksCommand, nullptr},
    {"UBCallbacks::DeleteBookmarksCommand", &UBCallbacks::DeleteBookmarksCommand, nullptr},
    {"UBCallbacks::SortBookmarksPageCommand", &UBCallbacks::SortBookmarksPageCommand, nullptr},
    {"UBCallbacks::BookmarkPropertiesCommand", &UBCallbacks::BookmarkPropertiesCommand, nullptr},
    {"UBCallbacks::CollapseExpandCommand", &UBCallbacks::CollapseExpandCommand, nullptr},
    {"UBCallbacks::BuildBookmarksCommand", &UBCallbacks::BuildBookmarksCommand, nullptr},
    {"UBCallbacks::FolderBookmarksCommand", &UBCallbacks::FolderBookmarksCommand, nullptr},
    {"UBCallbacks::AddBookmarksCommand", &UBCallbacks::AddBookmarksCommand, nullptr},
    {"UBCallbacks::Enable_Radidezive", nullptr, &UBCallbacks::Enable_Radidezive},
    {"UBCallbacks::Enable_BMKFind", nullptr, &UBCallbacks::Enable_BMKFind},
    {"UBCallbacks::Enable_BMKFolder", nullptr, &UBCallbacks::Enable_BMKFolder},
};

// The command handler is started in its own startup slot, and kUnload tears it down through the
// matching unload slot.
const StartupStep kStartup[] = {
    {StartupSlot::RadideziveCommandHandler, "PIInitializeRadideziveCommandHandler",
     &PIInitializeRadideziveCommandHandler},
};

const UnloadStep kUnload[] = {
    {UnloadSlot::RadideziveCommandHandler, "PITerminateRadideziveCommandHandler",
     &PITerminateRadideziveCommandHandler},
};

} // namespace

// constinit makes this constant statically initialized, so it is complete before any dynamic
// initialization runs.
constinit const ModuleFace kRadideziveModule = {
    .name = "Radidezive",
    .menu = &kMenu,
    .menuSlot = StartupSlot::RadideziveMenu,
    .procedures = kProcedures,
    .startup = kStartup,
    .unload = kUnload,
};
