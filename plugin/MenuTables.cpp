/*
 * Declares the plug-in's menu structure as compile-time data. For each module it holds a submenu
 * or item with its title, internal name and icon and the names of its execute, enable and
 * check-mark procedures; these names are resolved to functions elsewhere by exact string match. It
 * also holds the dead-link toolbar buttons and the entries the plug-in adds to the host's own
 * menus. The helpers Item, Separator, Submenu and OnlyUpToViewerMajor build MenuEntry values in
 * constant expressions. Child arrays are referred to through spans, so a submenu points at its
 * item array without copying it, and kModulesInOrder lists the module menus in a fixed order.
 */
#include "MenuTables.h"

#include <cstring>

// A separator is recognised by the title "-" alone, the title Separator sets. strcmp needs a
// non-null title, and every helper here supplies one.
bool MenuEntry::isSeparator() const { return std::strcmp(title, "-") == 0; }

namespace menutables {
namespace {

// Passed as flags to the two stamp submenus, the plug-in's main submenu, and the Prefs and
// user-guide items; Submenu otherwise passes 0.
constexpr unsigned kFlags2 = 2;

// The three names fill the entry's procedure-name group in the order execute, enable, marked;
// marked defaults to null, which means no check mark.
constexpr MenuEntry Item(const char* title, const char* name, const char* icon, const char* execute,
                         const char* enable, const char* marked = nullptr)
{
    return MenuEntry{title, name, icon, {execute, enable, marked}};
}

// Only the title and name are set; the separator carries no icon and no procedures.
constexpr MenuEntry Separator(const char* name) { return MenuEntry{"-", name}; }

// A submenu gets an empty procedure-name group and holds its children as a span, so the array it
// points at must have static storage.
constexpr MenuEntry Submenu(const char* title, const char* name, const char* icon, const char* submenuName,
                            std::span<const MenuEntry> entries, unsigned flags = 0)
{
    return MenuEntry{title, name, icon, {}, flags, submenuName, entries};
}

// Takes the entry by value and returns the changed copy, so it can wrap an Item inside a constant
// array; the Dead Link Toolbar item passes 9.
constexpr MenuEntry OnlyUpToViewerMajor(int16_t major, MenuEntry entry)
{
    entry.upToViewerMajor = major;
    return entry;
}

// ---- Split and merge ---------------------------------------------------------

constexpr MenuEntry kSplitMergeItems[] = {
    Item("Split", "Tolvek::SMSplitMenuItemIName", "SM1_Split", "USMCallbacks::ASM_SplitFileCommand",
         "USMCallbacks::ASM_SplitFileIsEnabled"),
    Item("Merge", "Tolvek::SMMergeMenuItemIName", "SM2_Merge", "USMCallbacks::ASM_MergeFilesCommand",
         "USMCallbacks::ASM_MergeFilesIsEnabled"),
    Separator("TVK:SMSeparator1"),
    Item("Add/Edit Page Mark", "Tolvek::SMAddEditPageMarkMenuItemIName", "SM3_Add_Edit_Pagemarks",
         "USMCallbacks::ASM_MarkPageCommand", "USMCallbacks::ASM_MarkPageIsEnabled"),
    Item("Import Page Marks", "Tolvek::SMImportPageMarksMenuItemIName", "SM4_Import_Pagemarks",
         "USMCallbacks::ASM_ImportMarkPageCommand", "USMCallbacks::ASM_ImportMarkPageIsEnabled"),
    Item("Export Page Mark", "Tolvek::SMExportPageMarkMenuItemIName", "SM5_Export_Pagemarks",
         "USMCallbacks::ASM_ExportMarkPageCommand", "USMCallbacks::ASM_ExportMarkPageIsEnabled"),
    Item("Remove Page Marks", "Tolvek::SMRemovePageMarksMenuItemIName", "SM6_Remove_Pagemarks",
         "USMCallbacks::ASM_RemoveMarksCommand", "USMCallbacks::ASM_RemoveMarksIsEnabled"),
    Item("View Page Marks", "Tolvek::SMReportPageMarksMenuItemIName", "SM7_Report_On_Pagemarks",
         "USMCallbacks::ASM_ReportOnMarksCommand", "USMCallbacks::ASM_ReportOnMarksIsEnabled"),
};

// ---- Stamps --------------------------------------------------------------------

// Filled with one item per stamp profile by the stamp module at start-up.
constexpr std::span<const MenuEntry> kStampDocumentItems;

// These log items carry no icons.
constexpr MenuEntry kStampLogItems[] = {
    Item("View Log", "Tolvek::StamperViewLogMenuItemIName", nullptr, "USCallbacks::SViewLogExec",
         "USCallbacks::SViewLogEnabled"),
    Item("Clear Log", "Tolvek::StamperClearLogMenuItemIName", nullptr, "USCallbacks::SClearLogExec",
         "USCallbacks::SClearLogEnabled"),
};

// kStampDocumentItems is an empty span here, so the Stamp Document submenu is declared with no
// children.
constexpr MenuEntry kStampItems[] = {
    Item("Manage Stamps", "Tolvek::StamperManageStampsMenuItemIName", "S1_Manage_Stamps", "USCallbacks::SToolExec",
         "USCallbacks::SToolEnabled"),
    Submenu("Stamp Document", "Tolvek::StamperStampDocMenuItemIName", "S2_Stamp_Doc",
            "Tolvek::StamperStampDocMenuIName", kStampDocumentItems, kFlags2),
    Item("Undo", "Tolvek::StamperUndoMenuItemIName", "S3_Undo", "USCallbacks::SUndoExec", "USCallbacks::SUndoEnabled"),
    Submenu("Log", "Tolvek::StamperLoggingMenuItemIName", "S4_Clear_Log", "Tolvek::StamperLoggingMenuIName",
            kStampLogItems, kFlags2),
};

// ---- Bookmarks -------------------------------------------------------------------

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

// ---- Links -------------------------------------------------------------------------

constexpr MenuEntry kReportItems[] = {
    Item("Bad Actions", "Tolvek::LNReportBadActionsMenuItemIName", nullptr, "ReportBadActionsCMD",
         "ReportBadActionsCMD_Enabled"),
    Item("Bookmarks", "Tolvek::LNReportBookmarksMenuItemIName", nullptr, "ReportBookmarksCMD",
         "ReportBookmarksCMD_Enabled"),
    Item("All Links", "Tolvek::LNReportAllLinksMenuItemIName", nullptr, "ReportAllLinksCMD",
         "ReportAllLinksCMD_Enabled"),
    Item("External Dependencies", "Tolvek::LNReportExtDependenciesMenuItemIName", nullptr, "ReportDependencyCMD",
         "ReportDependencyCMD_Enabled"),
    Item("Selected Link", "Tolvek::LNReportSelectedLinkMenuItemIName", nullptr, "ReportLinkCMD",
         "ReportLinkCMD_Enabled"),
    Item("Count Links", "Tolvek::LNReportCountLinksMenuItemIName", nullptr, "CountLinksCMD", "CountLinkCMD_Enabled"),
};

// Three items reuse the icon "LNK4_Paste_Links". The Reports submenu keeps the default flags of 0,
// unlike the stamp submenus.
constexpr MenuEntry kLinkItems[] = {
    Item("Find/Replace Destinations...", "Tolvek::LNFRDestinationsMenuItemIName", "LNK1_Find_Replace_Destinations",
         "ULCallbacks::LFindReplaceDestinationsFileExec", "ULCallbacks::LFindReplaceDestinationsIsEnabled"),
    Item("Set Base URL...", "Tolvek::LNSetBaseURLMenuItemIName", "LNK2_Set_Base_Url", "ULCallbacks::LSetURLFilesExec",
         "ULCallbacks::LSetURLIsEnabled"),
    Separator("TVK:LNSeparator1"),
    Item("Activate Link Selection Tool", "Tolvek::LNActivateLinkSelectionToolMenuItemIName",
         "LNK3_Link_Selection_Tool", "ULCallbacks::LActivateLinkSelectionExec",
         "ULCallbacks::LActivateLinkSelectionIsEnabled", "ULCallbacks::LActivateLinkSelectionMarked"),
    Item("Copy selected Link(s)...", "Tolvek::LMCopySelectedLinks", "LNK4_Paste_Links", "ULCallbacks::LCopyLinksExec",
         "ULCallbacks::LCopyEnabled"),
    Item("Paste Link(s) on current page...", "Tolvek::LMPasteLinksOnCurrentPage", "LNK4_Paste_Links",
         "ULCallbacks::LSimplePasteLinksExec", "ULCallbacks::LPasteLinksIsEnabled"),
    Item("Paste Link(s) across multiple pages...", "Tolvek::LMPasteLinksAcrossMenuItemIName", "LNK4_Paste_Links",
         "ULCallbacks::LPasteLinksExec", "ULCallbacks::LPasteLinksIsEnabled"),
    Item("Set Link(s) Properties", "Tolvek::LNSetLinksPropertiesMenuItemIName", "LNK5_Set_Link_Props",
         "ULCallbacks::LLinksPropertiesExec", "ULCallbacks::LLinksPropertiesIsEnabled"),
    // Later hosts show and hide toolbars themselves.
    OnlyUpToViewerMajor(9, Item("Dead Link Toolbar", "Tolvek::LNDeadLinkToolbarMenuItemIName",
                                "LNK6_Dead_Link_Toolbar", "ULCallbacks::LToggleDeadLinkToolBarExec",
                                "ULCallbacks::LToggleDeadLinkToolBarEnabled",
                                "ULCallbacks::LToggleDeadLinkToolBarMarked")),
    Item("Link Alignment Palette", "Tolvek::LNLinkAlignmentPaletteMenuItemIName", "LNK7_Link_Align_Palette",
         "ULCallbacks::LLinkAlignmentExec", "ULCallbacks::LLinkAlignmentIsEnabled"),
    Submenu("Reports", "Tolvek::LNReportsMenuItemIName", "LNK8_Reports", "Tolvek::LNReportsMenuIName", kReportItems),
    Item("Audit Links", "Tolvek::LNAuditorMenuItemIName", "LNK17_Auditor", "LAuditorExec", "LAuditorIsEnabled"),
    Separator("TVK:LNSeparator2"),
    Item("Create Page Links", "Tolvek::LNCreatePageLinksMenuItemIName", "LNK9_Create_Page_Links",
         "ULCallbacks::LPageLinkExec", "ULCallbacks::LPageLinkEnabled", "ULCallbacks::LPageLinkMarked"),
    Item("Create Keyword Links", "Tolvek::LNCreateKeywordLinksMenuItemIName", "LNK10_Create_Keyword_Links",
         "ULCallbacks::LKeywordLinkExec", "ULCallbacks::LKeywordLinkEnabled", "ULCallbacks::LKeywordLinkMarked"),
    Item("Delete Links", "Tolvek::LNDeleteLinksMenuItemIName", "LNK11_Delete_Links", "ULCallbacks::LDeleteLinkExec",
         "ULCallbacks::LDeleteLinkEnabled"),
    // Enabled under the same test as "Delete Links".
    Item("Export/Import Links", "Tolvek::LNExportImportLinksMenuItemIName", "LNK16_Export_Import_Links",
         "ULCallbacks::LExportImportLinksExec", "ULCallbacks::LDeleteLinkEnabled"),
};

// Each button names an execute and an enable procedure. In MenuProcedures.cpp the Prev, Next and
// Page enable names all bind to ULCallbacks::LDAllEnabled, so all four buttons follow one test.
// The Page and All buttons reuse the icons of the Dead Link Toolbar and Delete Links items.
constexpr DeadLinkButtonEntry kDeadLinkButtonTable[] = {
    {"ZEMO:DLPrev", "LNK14_Prev_Dead_Link", "Find previous dead link", "Find Previous Dead Link",
     {"ULCallbacks::LDPrevExec", "ULCallbacks::LDPrevEnabled"}},
    {"ZEMO:DLNext", "LNK13_Next_Dead_Link", "Find next dead link", "Find Next Dead Link",
     {"ULCallbacks::LDNextExec", "ULCallbacks::LDNextEnabled"}},
    {"ZEMO:DLPage", "LNK6_Dead_Link_Toolbar", "Find dead links on this page", "Find All Dead Links on Page",
     {"ULCallbacks::LDPageExec", "ULCallbacks::LDPageEnabled"}},
    {"ZEMO:DLAll", "LNK11_Delete_Links", "Delete all dead links", "Delete All Dead Links",
     {"ULCallbacks::LDAllExec", "ULCallbacks::LDAllEnabled"}},
};

} // namespace

// ---- Modules, in the order start-up sets them up ----------------------------------

constinit const ModuleMenu kSplitMerge = {
    Submenu("Content Assembly", "Tolvek::SMMainMenuItemIName", "SM2_Merge", "Tolvek::SMMainMenuIName",
            kSplitMergeItems),
    {"Content Assembly", "SM2_Merge", {}},
};

// None of the USCallbacks names appears among the built procedures, so every stamp item and the
// second entry resolve to the disabled form.
constinit const ModuleMenu kStamps = {
    Submenu("Stamps", "Tolvek::StamperMainMenuItemIName", "S0_Stamper_Icon", "Tolvek::StamperMainMenuIName",
            kStampItems),
    {"Stamps", "S0_Stamper_Icon", {"USCallbacks::SToolExec", "USCallbacks::SToolEnabled"}},
};

// The empty procedure names in the second entry resolve to three null pointers, which leaves the
// host's defaults in place.
constinit const ModuleMenu kBookmarks = {
    Submenu("Bookmarks", "Tolvek::BMMainMenuItemIName", "BMK1_Add_Bookmarks", "Tolvek::BMMainMenuIName",
            kBookmarkItems),
    {"Bookmarks", "BMK1_Add_Bookmarks", {}},
};

// Like Bookmarks, the second entry here names no procedures.
constinit const ModuleMenu kLinks = {
    Submenu("Links", "Tolvek::LNMainMenuItemIName", "LNK0_Vezavi_Icon", "Tolvek::LNMainMenuIName", kLinkItems),
    {"Links", "LNK0_Vezavi_Icon", {}},
};

// The item and the second entry name the same pair of procedures, both of which are built, so the
// two behave alike.
constinit const ModuleMenu kTableOfContents = {
    Item("Table of Contents", "Tolvek::LNTOCMenuItemIName", "LNK12_TOC", "UTocCallbacks::TocExec",
         "UTocCallbacks::TocEnabled"),
    {"Table of Contents", "LNK12_TOC", {"UTocCallbacks::TocExec", "UTocCallbacks::TocEnabled"}},
};

// The UIMPCallbacks names are not bound, so both entries resolve to ModuleNotBuiltEnabled and stay
// disabled.
constinit const ModuleMenu kImposition = {
    Item("Imposition", "Tolvek::IMPMenuItemIName", "IMP1_Imposition_Icon", "UIMPCallbacks::ImpositionExec",
         "UIMPCallbacks::ImpositionEnabled"),
    {"Imposition", "IMP1_Imposition_Icon", {"UIMPCallbacks::ImpositionExec", "UIMPCallbacks::ImpositionEnabled"}},
};

// The UDCallbacks names are not bound either, so the mail-merge entries stay disabled.
constinit const ModuleMenu kMailMerge = {
    Item("Mail Merge", "Tolvek::DataleafMenuItemIName", "dataleaf_icon", "UDCallbacks::DataleafExec",
         "UDCallbacks::DataleafEnabled"),
    {"Mail Merge", "dataleaf_icon", {"UDCallbacks::DataleafExec", "UDCallbacks::DataleafEnabled"}},
};

namespace {
// A ModuleMenu that is not listed here is never reached through kModulesInOrder.
constexpr const ModuleMenu* kModuleOrder[] = {&kSplitMerge,      &kStamps,     &kBookmarks, &kLinks,
                                              &kTableOfContents, &kImposition, &kMailMerge};
} // namespace

// Both spans refer to arrays with static storage in this file, so they stay valid for the whole
// run.
constinit const std::span<const ModuleMenu* const> kModulesInOrder = kModuleOrder;
constinit const std::span<const DeadLinkButtonEntry> kDeadLinkButtons = kDeadLinkButtonTable;

// ---- The plug-in's submenu and the host's own menus ----------------------------------

constinit const HostMenuEntry kMainMenu = {
    "Extensions",
    Submenu("Tolvek PDF Orvindale 11", "Tolvek::OrvindaleMainMenuItemIName", nullptr, kMainMenuName, {}, kFlags2),
};

// Only an execute name is given, so the enable and marked procedures resolve to null and the
// host's defaults apply; the title matches the plug-in's main submenu.
constinit const HostMenuEntry kPrefsItem = {
    "Prefs",
    MenuEntry{"Tolvek PDF Orvindale 11", "Tolvek::OrvindalePrefsMenuIName", nullptr,
              {"UOrvindaleUtils::OpenPrefsExec"}, kFlags2},
};

// The About item carries the "Help" name and the user-guide item the
// "About" name.
constinit const HostMenuEntry kAboutItem = {
    "AboutExtensions",
    MenuEntry{"Tolvek PDF Orvindale 11", "Tolvek::OrvindaleHelpMenuItemIName", nullptr,
              {"UOrvindaleUtils::OpenAboutExec"}},
};

// The title differs from the About item's title only by its trailing "...".
constinit const HostMenuEntry kUserGuideItem = {
    "UsingExtensions",
    MenuEntry{"Tolvek PDF Orvindale 11...", "Tolvek::OrvindaleAboutMenuItemIName", nullptr,
              {"UOrvindaleUtils::OpenHelpExec"}, kFlags2},
};

} // namespace menutables
