/*
 * Declares the split-and-merge module to the shell as constant tables. It builds a "Content
 * Assembly" submenu, a name-to-function table for the procedures the menu items name, and start-up
 * and unload steps. Menu items refer to procedures by string, and kProcedures maps each of those
 * strings to a function pointer. Each row holds either an execute procedure or an enable
 * procedure, never both. kSMModule bundles the tables, and FillBatchFunctionTable hands the merge
 * and page-mark entry points to programs that call over the host.
 */
#include "SMModule.h"

#include "SM/Commands/MergeBatchEntry.h"
#include "SM/Commands/PageMarkBatchCommand.h"
#include "SM/Ui/SMPageMarkAnnotHandler.h"
#include "SM/Commands/SplitBatchCommand.h"
#include "SM/Ui/USMCallbacks.h"

namespace {

using namespace menurows;

// Items appear in this order. A separator parts Split and Merge from the five page-mark items.
// Each item names its execute and enable procedures by the same strings that key kProcedures.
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

constexpr ModuleMenu kMenu = {
    Submenu("Content Assembly", "Tolvek::SMMainMenuItemIName", "SM2_Merge", "Tolvek::SMMainMenuIName",
            kSplitMergeItems),
    {"Content Assembly", "SM2_Merge", {}},
};

// Each row is a name, an execute pointer and an enable pointer, with exactly one pointer null.
// There are two rows for each of the seven menu items.
const BuiltMenuProcedure kProcedures[] = {
    {"USMCallbacks::ASM_SplitFileCommand", &USMCallbacks::ASM_SplitFileCommand, nullptr},
    {"USMCallbacks::ASM_SplitFileIsEnabled", nullptr, &USMCallbacks::ASM_SplitFileIsEnabled},
    {"USMCallbacks::ASM_MergeFilesCommand", &USMCallbacks::ASM_MergeFilesCommand, nullptr},
    {"USMCallbacks::ASM_MergeFilesIsEnabled", nullptr, &USMCallbacks::ASM_MergeFilesIsEnabled},
    {"USMCallbacks::ASM_MarkPageCommand", &USMCallbacks::ASM_MarkPageCommand, nullptr},
    {"USMCallbacks::ASM_MarkPageIsEnabled", nullptr, &USMCallbacks::ASM_MarkPageIsEnabled},
    {"USMCallbacks::ASM_ImportMarkPageCommand", &USMCallbacks::ASM_ImportMarkPageCommand, nullptr},
    {"USMCallbacks::ASM_ImportMarkPageIsEnabled", nullptr, &USMCallbacks::ASM_ImportMarkPageIsEnabled},
    {"USMCallbacks::ASM_ExportMarkPageCommand", &USMCallbacks::ASM_ExportMarkPageCommand, nullptr},
    {"USMCallbacks::ASM_ExportMarkPageIsEnabled", nullptr, &USMCallbacks::ASM_ExportMarkPageIsEnabled},
    {"USMCallbacks::ASM_RemoveMarksCommand", &USMCallbacks::ASM_RemoveMarksCommand, nullptr},
    {"USMCallbacks::ASM_RemoveMarksIsEnabled", nullptr, &USMCallbacks::ASM_RemoveMarksIsEnabled},
    {"USMCallbacks::ASM_ReportOnMarksCommand", &USMCallbacks::ASM_ReportOnMarksCommand, nullptr},
    {"USMCallbacks::ASM_ReportOnMarksIsEnabled", nullptr, &USMCallbacks::ASM_ReportOnMarksIsEnabled},
};

// Each step pairs a start-up slot with a display name and the function the slot runs.
const StartupStep kStartup[] = {
    {StartupSlot::SplitCommandHandler, "PIInitializeSplitCommandHandler", &PIInitializeSplitCommandHandler},
    {StartupSlot::PageMarkers, "InitForPageMarkers", &InitForPageMarkers},
    // Not a step of the host's own start-up: the batch runner's page-mark
    // options run through this command.
    {StartupSlot::PageMarkBatchCommand, "page-mark batch command", &PIInitializePageMarksCommandHandler},
};

const UnloadStep kUnload[] = {
    {UnloadSlot::SplitCommandHandler, "PITerminateSplitCommandHandler", &PITerminateSplitCommandHandler},
    {UnloadSlot::PageMarksAnnotHandler, "UnregisterPageMarksAnnotHandler", &UnregisterPageMarksAnnotHandler},
};

} // namespace

// constinit makes the module record constant-initialized, so it exists before any dynamic
// initializer runs.
constinit const ModuleFace kSMModule = {
    .name = "SM",
    .menu = &kMenu,
    .menuSlot = StartupSlot::SplitMergeMenu,
    .procedures = kProcedures,
    .startup = kStartup,
    .unload = kUnload,
};

// Only these three members are set; every other member of the table keeps whatever the caller put
// there.
void smmodule::FillBatchFunctionTable(BatchFunctionTable::Table& table)
{
    table.mergeFiles = &MergeBatchEntry::MergeFiles;
    table.mergeControlFile = &MergeBatchEntry::MergeControlFile;
    // Page-mark sequences run through the page-mark batch command's Sequence entry.
    table.pageMarkSequence = &pagemarkcommand::Sequence;
}
