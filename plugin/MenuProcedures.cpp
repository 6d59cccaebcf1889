/*
 * Maps the procedure names used by menu tables to the function pointers of the modules that are
 * built. BuiltMenuProcedures holds one static list of name and pointer pairs, made on first use.
 * ResolveMenuProcedures looks up an item's three names in that list and either returns all the
 * pointers it found or, when any named procedure is missing, only ModuleNotBuiltEnabled, so the
 * item shows up disabled. The stamps, imposition and mail-merge sections hold no entries, so every
 * item that names their procedures resolves to that disabled form.
 */
#include "MenuProcedures.h"

#include "Preferences/PreferencesMenus.h"
#include "Radidezive/UBCallbacks.h"
#include "SM/USMCallbacks.h"
#include "TOC/UTocCallbacks.h"
#include "UOrvindaleUtilsHelp.h"
#include "Vezavi/CAuditorDlg.h"
#include "Vezavi/CLinkReportMenus.h"
#include "Vezavi/ULCallbacks.h"

namespace {

// Linear search by string content, not by pointer, so the table's literals need not be the same
// objects as these; with duplicate names the first entry wins. The name must not be null, and the
// callers check this before calling.
const BuiltMenuProcedure* Find(std::span<const BuiltMenuProcedure> built, const char* name)
{
    for (const BuiltMenuProcedure& procedure : built)
        if (std::string_view(name) == procedure.name)
            return &procedure;
    return nullptr;
}

} // namespace

// The function-local static is built once, on the first call, and the returned reference stays
// valid for the life of the program. Execute procedures fill only the execute slot and leave test
// null; enable and check-mark procedures do the reverse. Several names share one function: the
// LDPrev, LDNext and LDPage enable names all bind LDAllEnabled, and most report enable names bind
// ULReports::ReportEnabled. A new procedure must be added here under exactly the name its menu
// table uses, or its item stays disabled.
const std::vector<BuiltMenuProcedure>& BuiltMenuProcedures()
{
    // Each module adds its own procedures to its own section, under the
    // names its menu table uses, as it is built.
    static const std::vector<BuiltMenuProcedure> procedures = {
        // The shell: preferences, About and the user guide (UOrvindaleUtils).
        {"UOrvindaleUtils::OpenPrefsExec", &UOrvindaleUtils::OpenPrefsExec, nullptr},
        {"UOrvindaleUtils::OpenAboutExec", &UOrvindaleUtils::OpenAboutExec, nullptr},
        {"UOrvindaleUtils::OpenHelpExec", &UOrvindaleUtils::OpenHelpExec, nullptr},

        // Split and merge (USMCallbacks).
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

        // Stamps (USCallbacks).

        // Bookmarks (UBCallbacks).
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

        // Links (ULCallbacks, the link audit and the reports).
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

        // Table of contents (UTocCallbacks).
        {"UTocCallbacks::TocExec", &UTocCallbacks::TocExec, nullptr},
        {"UTocCallbacks::TocEnabled", nullptr, &UTocCallbacks::TocEnabled},

        // Imposition (UIMPCallbacks).

        // Mail merge (UDCallbacks).
    };
    // The same vector is returned on every call.
    return procedures;
}

// The client data is ignored, and the result is always false.
bool ModuleNotBuiltEnabled(void*) { return false; }

// Resolves against the program's own list; the span overload lets a caller resolve against any
// other list.
MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names)
{
    return ResolveMenuProcedures(names, BuiltMenuProcedures());
}

// Each name is looked up on its own, and then the whole item is judged at once, so one missing
// procedure disables the whole item.
MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names, std::span<const BuiltMenuProcedure> built)
{
    // A null name skips the lookup and leaves its pointer null.
    const BuiltMenuProcedure* execute = names.execute ? Find(built, names.execute) : nullptr;
    const BuiltMenuProcedure* enable = names.enable ? Find(built, names.enable) : nullptr;
    const BuiltMenuProcedure* marked = names.marked ? Find(built, names.marked) : nullptr;
    MenuProcedures procedures;
    // Every non-null name has to be found and has to fill the right slot. A name found only as an
    // execute entry but given as an enable name does not count as built. Example: the stamp names
    // "USCallbacks::SToolExec" and "USCallbacks::SToolEnabled" are not in the list, so allBuilt is
    // false. An item whose names are all null gives true and comes back with three null pointers.
    const bool allBuilt = (!names.execute || (execute && execute->execute)) && (!names.enable || (enable && enable->test))
                          && (!names.marked || (marked && marked->test));
    if (!allBuilt) {
        // Only enable is set, so execute and marked stay null and the item can be neither run nor
        // checked.
        procedures.enable = &ModuleNotBuiltEnabled;
        return procedures;
    }
    // Check-mark procedures are kept in the test slot of the list and are passed on here as the
    // marked procedure.
    procedures.execute = execute ? execute->execute : nullptr;
    procedures.enable = enable ? enable->test : nullptr;
    procedures.marked = marked ? marked->test : nullptr;
    return procedures;
}
