/*
 * Describes the Vezavi module to the shell as constant tables: the Links menu with its Reports
 * submenu, the dead-link toolbar and its four buttons, a table binding procedure names to
 * functions, and the steps run at start-up and unload. Menu rows and buttons name their execute,
 * enable and mark procedures by string, and kProcedures is where each string meets a function, so
 * a new or renamed procedure needs matching rows in both. Start-up creates the link selection
 * server and the link tool on the heap; unload deletes them again. kVezaviModule gathers every
 * table.
 */
#include "Vezavi/VezaviModule.h"

#include "Vezavi/Ui/Tool/CAnnotSelectionServer.h"
#include "Vezavi/Ui/Tool/CAnnotTool.h"
#include "Vezavi/Ui/Audit/CAuditorDlg.h"
#include "Vezavi/Ui/Reports/CLinkReportMenus.h"
#include "Vezavi/Commands/Reports/ReportCommandHandler.h"
#include "Vezavi/Ui/ExportImport/ULBandSelectionTools.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "Vezavi/Commands/VezaviCommandHandler.h"

namespace {

using namespace menurows;

// Reports rows: label, internal name, no icon, then the execute and enable procedure names. In
// kProcedures five of the six enable names resolve to ULReports::ReportEnabled; only "Selected
// Link" has its own test.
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

// Links rows in display order. The third name is the icon that draw_icons.cpp writes under the
// same name, and a sixth name, where present, is the check-mark procedure. The three copy and
// paste rows share the LNK4_Paste_Links icon, and both paste rows share one enable test.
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

// Button rows: name, icon, two texts, then the execute and enable procedure names. The page button
// reuses the toolbar's icon and the delete button the Delete Links icon; in kProcedures all four
// enable names resolve to LDAllEnabled.
constexpr ModuleToolbarButton kDeadLinkButtons[] = {
    {"ZEMO:DLPrev", "LNK14_Prev_Dead_Link", "Find previous dead link", "Find Previous Dead Link",
     {"ULCallbacks::LDPrevExec", "ULCallbacks::LDPrevEnabled"}},
    {"ZEMO:DLNext", "LNK13_Next_Dead_Link", "Find next dead link", "Find Next Dead Link",
     {"ULCallbacks::LDNextExec", "ULCallbacks::LDNextEnabled"}},
    {"ZEMO:DLPage", "LNK6_Dead_Link_Toolbar", "Find dead links on this page", "Find All Dead Links on Page",
     {"ULCallbacks::LDPageExec", "ULCallbacks::LDPageEnabled"}},
    {"ZEMO:DLAll", "LNK11_Delete_Links", "Delete all dead links", "Delete All Dead Links",
     {"ULCallbacks::LDAllExec", "ULCallbacks::LDAllEnabled"}},
};

// The top-level Links submenu with the chain icon LNK0_Vezavi_Icon, holding kLinkItems and,
// through its Reports row, kReportItems.
constexpr ModuleMenu kMenu = {
    Submenu("Links", "Tolvek::LNMainMenuItemIName", "LNK0_Vezavi_Icon", "Tolvek::LNMainMenuIName", kLinkItems),
    {"Links", "LNK0_Vezavi_Icon", {}},
};

// The toolbar's name is the tail of ULCallbacks::smShowHideDeadLinkToolbarItem, the host item that
// shows and hides it.
constexpr ModuleToolbar kToolbars[] = {
    {"ZEMO:VezaviDeadLinkToolbar", "Dead Link Toolbar", kDeadLinkButtons},
};

// Each row gives a name, then an execute function or an enable function, with the other slot null.
// Check-mark procedures sit in the enable slot, since they share its bool(void*) shape. Several
// names resolve to one function: the prev, next and page enable names all use LDAllEnabled, and
// most report tests use ReportEnabled.
const BuiltMenuProcedure kProcedures[] = {
    {"ULCallbacks::LActivateLinkSelectionExec", &ULCallbacks::LActivateLinkSelectionExec, nullptr},
    {"ULCallbacks::LActivateLinkSelectionIsEnabled", nullptr, &ULCallbacks::LActivateLinkSelectionIsEnabled},
    {"ULCallbacks::LActivateLinkSelectionMarked", nullptr, &ULCallbacks::LActivateLinkSelectionMarked},
    {"ULCallbacks::LCopyLinksExec", &ULCallbacks::LCopyLinksExec, nullptr},
    {"ULCallbacks::LCopyEnabled", nullptr, &ULCallbacks::LCopyEnabled},
    {"ULCallbacks::LSimplePasteLinksExec", &ULCallbacks::LSimplePasteLinksExec, nullptr},
    {"ULCallbacks::LPasteLinksExec", &ULCallbacks::LPasteLinksExec, nullptr},
    {"ULCallbacks::LPasteLinksIsEnabled", nullptr, &ULCallbacks::LPasteLinksIsEnabled},
    {"ULCallbacks::LPageLinkExec", &ULCallbacks::LPageLinkExec, nullptr},
    {"ULCallbacks::LPageLinkEnabled", nullptr, &ULCallbacks::LPageLinkEnabled},
    {"ULCallbacks::LPageLinkMarked", nullptr, &ULCallbacks::LPageLinkMarked},
    {"ULCallbacks::LKeywordLinkExec", &ULCallbacks::LKeywordLinkExec, nullptr},
    {"ULCallbacks::LKeywordLinkEnabled", nullptr, &ULCallbacks::LKeywordLinkEnabled},
    {"ULCallbacks::LKeywordLinkMarked", nullptr, &ULCallbacks::LKeywordLinkMarked},
    {"ULCallbacks::LLinkAlignmentExec", &ULCallbacks::LLinkAlignmentExec, nullptr},
    {"ULCallbacks::LLinkAlignmentIsEnabled", nullptr, &ULCallbacks::LLinkAlignmentIsEnabled},
    {"ULCallbacks::LToggleDeadLinkToolBarExec", &ULCallbacks::LToggleDeadLinkToolBarExec, nullptr},
    {"ULCallbacks::LToggleDeadLinkToolBarEnabled", nullptr, &ULCallbacks::LToggleDeadLinkToolBarEnabled},
    {"ULCallbacks::LToggleDeadLinkToolBarMarked", nullptr, &ULCallbacks::LToggleDeadLinkToolBarMarked},
    {"ULCallbacks::LExportImportLinksExec", &ULCallbacks::LExportImportLinksExec, nullptr},
    {"ULCallbacks::LDeleteLinkEnabled", nullptr, &ULCallbacks::LDeleteLinkEnabled},
    {"ULCallbacks::LDeleteLinkExec", &ULCallbacks::LDeleteLinkExec, nullptr},
    {"ULCallbacks::LFindReplaceDestinationsFileExec", &ULCallbacks::LFindReplaceDestinationsFileExec, nullptr},
    {"ULCallbacks::LFindReplaceDestinationsIsEnabled", nullptr, &ULCallbacks::LFindReplaceDestinationsIsEnabled},
    {"ULCallbacks::LSetURLFilesExec", &ULCallbacks::LSetURLFilesExec, nullptr},
    {"ULCallbacks::LSetURLIsEnabled", nullptr, &ULCallbacks::LSetURLIsEnabled},
    {"ULCallbacks::LLinksPropertiesExec", &ULCallbacks::LLinksPropertiesExec, nullptr},
    {"ULCallbacks::LLinksPropertiesIsEnabled", nullptr, &ULCallbacks::LLinksPropertiesIsEnabled},
    {"ULCallbacks::LDAllExec", &ULCallbacks::LDAllExec, nullptr},
    {"ULCallbacks::LDAllEnabled", nullptr, &ULCallbacks::LDAllEnabled},
    {"ULCallbacks::LDPrevExec", &ULCallbacks::LDPrevExec, nullptr},
    {"ULCallbacks::LDPrevEnabled", nullptr, &ULCallbacks::LDAllEnabled},
    {"ULCallbacks::LDNextExec", &ULCallbacks::LDNextExec, nullptr},
    {"ULCallbacks::LDNextEnabled", nullptr, &ULCallbacks::LDAllEnabled},
    {"ULCallbacks::LDPageExec", &ULCallbacks::LDPageExec, nullptr},
    {"ULCallbacks::LDPageEnabled", nullptr, &ULCallbacks::LDAllEnabled},
    {"LAuditorExec", &LAuditorExec, nullptr},
    {"LAuditorIsEnabled", nullptr, &LAuditorIsEnabled},
    {"ReportBadActionsCMD", &ULReports::ReportBadActionsCMD, nullptr},
    {"ReportBadActionsCMD_Enabled", nullptr, &ULReports::ReportEnabled},
    {"ReportBookmarksCMD", &ULReports::ReportBookmarksCMD, nullptr},
    {"ReportBookmarksCMD_Enabled", nullptr, &ULReports::ReportEnabled},
    {"ReportAllLinksCMD", &ULReports::ReportAllLinksCMD, nullptr},
    {"ReportAllLinksCMD_Enabled", nullptr, &ULReports::ReportEnabled},
    {"ReportDependencyCMD", &ULReports::ReportDependencyCMD, nullptr},
    {"ReportDependencyCMD_Enabled", nullptr, &ULReports::ReportEnabled},
    {"ReportLinkCMD", &ULReports::ReportLinkCMD, nullptr},
    {"ReportLinkCMD_Enabled", nullptr, &ULReports::ReportLinkCMD_Enabled},
    {"CountLinksCMD", &ULReports::CountLinksCMD, nullptr},
    {"CountLinkCMD_Enabled", nullptr, &ULReports::ReportEnabled},
};

// The link submenu is also the link tool's right-click menu.
void KeepRightClickMenu(host::AVMenu* submenu) { ULCallbacks::smRightClickMenu = submenu; }

// The link selection server and the link tool, from start-up to unload.
CAnnotSelectionServer* sgSelectionServer = nullptr;
// Both pointers stay null until their start-up step runs, and go back to null at unload.
CAnnotTool* sgSelectionTool = nullptr;

// Created with new; the pointer is the only owner, and the matching unload step deletes it.
void CreateLinkSelectionServer() { sgSelectionServer = new CAnnotSelectionServer; }
void CreateLinkTool() { sgSelectionTool = new CAnnotTool; }
void DeleteLinkSelectionServer()
{
    // delete on null does nothing, so unloading when this start-up step never ran does nothing
    // either; resetting to null keeps a second unload from deleting twice.
    delete sgSelectionServer;
    sgSelectionServer = nullptr;
}
void DeleteLinkTool()
{
    delete sgSelectionTool;
    sgSelectionTool = nullptr;
}

// Start-up steps, each with its slot, a text naming it and the function to run; the header and
// footer selection tools come from ULBandSelectionTools.h.
const StartupStep kStartup[] = {
    {StartupSlot::VezaviCommandHandler, "PIInitializeVezaviCommandHandler", &PIInitializeVezaviCommandHandler},
    {StartupSlot::ReportCommandHandler, "PIInitializeReportCommandHandler", &PIInitializeReportCommandHandler},
    {StartupSlot::LinkSelectionServer, "link selection server (-108 when none results)", &CreateLinkSelectionServer},
    {StartupSlot::LinkTool, "link tool (-108 when none results)", &CreateLinkTool},
    {StartupSlot::HeaderSelectionTool, "InitializeHeaderSelectionTool", &InitializeHeaderSelectionTool},
    {StartupSlot::FooterSelectionTool, "InitializeFooterSelectionTool", &InitializeFooterSelectionTool},
};

// Unload steps cover the first four start-up slots; the header and footer selection tools have no
// unload step here.
const UnloadStep kUnload[] = {
    {UnloadSlot::VezaviCommandHandler, "PITerminateVezaviCommandHandler", &PITerminateVezaviCommandHandler},
    {UnloadSlot::ReportCommandHandler, "PITerminateReportCommandHandler", &PITerminateReportCommandHandler},
    {UnloadSlot::LinkSelectionServer, "link selection server", &DeleteLinkSelectionServer},
    {UnloadSlot::LinkTool, "link tool", &DeleteLinkTool},
};

} // namespace

// constinit requires the module face to be initialised at compile time, so other translation units
// can read it during their own static initialisation without depending on order. menuMade receives
// the built Links submenu, which KeepRightClickMenu keeps for the link tool.
constinit const ModuleFace kVezaviModule = {
    .name = "Vezavi",
    .menu = &kMenu,
    .menuSlot = StartupSlot::VezaviMenu,
    .menuMade = &KeepRightClickMenu,
    .toolbars = kToolbars,
    .procedures = kProcedures,
    .startup = kStartup,
    .unload = kUnload,
};
