/*
 * Carries out, enables and check-marks the Links menu items and the dead-link toolbar buttons. The
 * link-tool items toggle the tool by its type atom, handing the page to the hand tool when it was
 * already active. Dialog items either show a new modeless dialog on the heap or run a modal one on
 * the stack. The dead-link buttons fill a settings cabinet and hand it to the annotation search.
 * The toolbar item works through the host's own show/hide menu item, looked up by name at each
 * call.
 */
#include "Vezavi/Ui/ULCallbacks.h"

#include "Vezavi/Ui/Tool/CAnnotSelectionServer.h"
#include "Vezavi/Engine/Properties/CDeleteLinks.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/FindReplace/FindNext.h"
#include "Vezavi/Ui/Properties/CDeleteLinksDlg.h"
#include "Vezavi/Ui/ExportImport/CExportImportLinksDlg.h"
#include "Vezavi/Ui/ExportImport/ULBandSelectionTools.h"
#include "Vezavi/Ui/FindReplace/CFindReplaceDlg.h"
#include "Vezavi/Ui/Tool/CLinkAlignDlg.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "Vezavi/Ui/Creation/CKeywordLinksDlg.h"
#include "Vezavi/Ui/Creation/CPageLinksDlg.h"
#include "Vezavi/Ui/Tool/CPasteLinksDlg.h"
#include "Vezavi/Ui/Properties/CSetBaseUrlDlg.h"
#include "Vezavi/Ui/Properties/CSetLinkPropsDlg.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "host/menus.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"
#include "host/view_tools.h"

host::AVMenu* ULCallbacks::smRightClickMenu = nullptr;
const char* const ULCallbacks::smShowHideDeadLinkToolbarItem = "ShowHideToolbarZEMO:VezaviDeadLinkToolbar";

namespace {

// Type string of the link tool, turned into an atom both to compare with the active tool's type
// and to find the tool by name.
constexpr const char* kLinkToolType = "VEDA:AnnotTool";

// True only when some tool is active and its type atom equals the link tool's; no active tool
// gives false.
bool LinkToolIsActive()
{
    const host::AVTool tool = host::activeTool();
    return tool && host::toolType(tool) == host::atomFromString(kLinkToolType);
}

// Makes the link tool active; false when it already was or is not there.
bool ActivateLinkTool()
{
    // Already active: nothing is done, and false tells callers not to log a start.
    if (LinkToolIsActive())
        return false;
    const host::AVTool tool = host::toolByName(host::atomFromString(kLinkToolType));
    // False also when the host has no tool of that name or does not make it active.
    return tool && host::setActiveTool(tool, false);
}

// The link tool's item and button toggle: chosen while the tool is active,
// they hand the page back to the hand tool.
bool ToggleLinkTool()
{
    // Inactive: the activation decides the answer, so true means the tool has just been turned on.
    if (!LinkToolIsActive())
        return ActivateLinkTool();
    // Active: the hand tool takes over and the answer is false, so switching off is never logged.
    host::setActiveTool(host::toolByName(host::atomFromString(host::HandToolName)), true);
    return false;
}

} // namespace

void ULCallbacks::LActivateLinkSelectionExec(void*)
{
    // Logged only when this call turned the tool on.
    if (ToggleLinkTool())
        ULUtils::Log("LnkSelTool", "Started");
}

bool ULCallbacks::LActivateLinkSelectionIsEnabled(void*) { return ULUtils::CheckEnabled(); }

// The check mark follows the active tool, so it also shows when the tool was chosen by other
// means.
bool ULCallbacks::LActivateLinkSelectionMarked(void*) { return LinkToolIsActive(); }

// The same toggle as the menu item, but it never logs.
void ULCallbacks::LToolExec(void*) { ToggleLinkTool(); }

void ULCallbacks::LCopyLinksExec(void*)
{
    host::AVDoc* doc = host::activeDoc();
    if (!doc)
        return;
    // Only a link selection is copied: a selection of another kind (text,
    // a bookmark) is not a list of links.
    CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc);
    if (!selection)
        return;
    CAnnotSelectionServer::CopyProc(doc, selection);
    ULUtils::Log("LnkCopy", "Started");
}

bool ULCallbacks::LCopyEnabled(void*)
{
    const CAnnotSelection* selection = UAnnotToolUtils::GetSelection(host::activeDoc());
    // Disabled with no front document, with a selection of another kind, or with an empty link
    // selection.
    return selection && selection->GetNofAnnots() > 0;
}

void ULCallbacks::LSimplePasteLinksExec(void*)
{
    host::AVDoc* doc = host::activeDoc();
    if (!doc)
        return;
    // Pastes onto the page the front view currently shows.
    CLinkStuff::PasteAnnots(doc->pdDoc(), doc->pageView()->pageNumber());
    ULUtils::Log("LnkPasteCurrent", "Started");
}

void ULCallbacks::LPasteLinksExec(void*)
{
    // Modeless: the dialog outlives this call, and each choice of the item makes a new one.
    auto* dialog = new CPasteLinksDlg(nullptr, {});
    dialog->show();
}

bool ULCallbacks::LPasteLinksIsEnabled(void*)
{
    // Needs a front document and at least one annotation counted by the selection server's
    // clipboard.
    return host::activeDoc() && CAnnotSelectionServer::ClipboardCount() > 0;
}

void ULCallbacks::LPageLinkExec(void*)
{
    auto* dialog = new CPageLinksDlg(nullptr, {});
    dialog->show();
}

bool ULCallbacks::LPageLinkEnabled(void*) { return ULUtils::CheckEnabled(); }

bool ULCallbacks::LPageLinkMarked(void*) { return CPageLinksDlg::IsOpen(); }

void ULCallbacks::LKeywordLinkExec(void*)
{
    auto* dialog = new CKeywordLinksDlg(nullptr, {});
    dialog->show();
}

bool ULCallbacks::LKeywordLinkEnabled(void*) { return ULUtils::CheckEnabled(); }

bool ULCallbacks::LKeywordLinkMarked(void*) { return CKeywordLinksDlg::IsOpen(); }

void ULCallbacks::LLinkAlignmentExec(void*)
{
    auto* dialog = new CLinkAlignDlg(nullptr, {});
    dialog->show();
}

bool ULCallbacks::LLinkAlignmentIsEnabled(void*) { return ULUtils::CheckEnabled(); }

namespace {

host::AVMenuItem* ShowHideDeadLinkToolbarItem()
{
    // Looked up on the host's menubar at each call; null when there is no such item, which the
    // three callers treat as nothing to do, disabled and unmarked.
    return host::menubar().menuItemByName(ULCallbacks::smShowHideDeadLinkToolbarItem);
}

} // namespace

void ULCallbacks::LToggleDeadLinkToolBarExec(void*)
{
    if (host::AVMenuItem* item = ShowHideDeadLinkToolbarItem())
        item->execute();
}

bool ULCallbacks::LToggleDeadLinkToolBarEnabled(void*)
{
    const host::AVMenuItem* item = ShowHideDeadLinkToolbarItem();
    return item && item->isEnabled();
}

bool ULCallbacks::LToggleDeadLinkToolBarMarked(void*)
{
    const host::AVMenuItem* item = ShowHideDeadLinkToolbarItem();
    return item && item->isMarked();
}

void ULCallbacks::LExportImportLinksExec(void*)
{
    auto* dialog = new CExportImportLinksDlg(nullptr, {});
    SetBandListener(dialog);
    dialog->show();
}

bool ULCallbacks::LDeleteLinkEnabled(void*) { return ULUtils::CheckEnabled(); }

void ULCallbacks::LFindReplaceDestinationsFileExec(void*)
{
    auto* dialog = new CFindReplaceDlg(nullptr, {});
    dialog->show();
}

bool ULCallbacks::LFindReplaceDestinationsIsEnabled(void*) { return host::activeDoc() != nullptr; }

void ULCallbacks::LSetURLFilesExec(void*)
{
    // Modal: ExecModal returns once the dialog closes, and the dialog is destroyed when this
    // function ends.
    CSetBaseUrlDlg dialog(nullptr, {});
    dialog.ExecModal();
}

bool ULCallbacks::LSetURLIsEnabled(void*) { return ULUtils::CheckEnabled(); }

void ULCallbacks::LDeleteLinkExec(void*)
{
    CDeleteLinksDlg dialog(nullptr, {});
    dialog.ExecModal();
}

void ULCallbacks::LLinksPropertiesExec(void*)
{
    CSetLinkPropsDlg dialog(nullptr, {});
    dialog.ExecModal();
}

bool ULCallbacks::LLinksPropertiesIsEnabled(void*) { return ULUtils::CheckEnabled(); }

void ULCallbacks::LDAllExec(void*)
{
    // With no front document nothing is deleted.
    if (host::AVDoc* doc = host::activeDoc())
        CDeleteLinks::DeleteLinksInDoc(doc->pdDoc(), 1);
}

namespace {

// The toolbar's search: dead links and fields.
void FillDeadLinkSearch(host::ASCab& settings)
{
    // All three flags on: the search looks for bad targets among both links and form fields.
    settings.putBoolean(kPILFindBad, true);
    settings.putBoolean(kPILFindLinks, true);
    settings.putBoolean(kPILFindFields, true);
}

} // namespace

void ULCallbacks::LDPrevExec(void*)
{
    host::ASCab settings;
    FillDeadLinkSearch(settings);
    // false asks for the previous match; LDNextExec passes true for the next one.
    CFindNext::FindNextAnnotCommand(settings, false);
}

void ULCallbacks::LDNextExec(void*)
{
    host::ASCab settings;
    FillDeadLinkSearch(settings);
    CFindNext::FindNextAnnotCommand(settings, true);
}

void ULCallbacks::LDPageExec(void*)
{
    host::ASCab settings;
    FillDeadLinkSearch(settings);
    // Same settings, but every match on the current page instead of one step.
    CFindNext::FindPageAnnotsCommand(settings);
}

// Deleting changes the document: the test of "Delete Links".
bool ULCallbacks::LDAllEnabled(void*) { return ULUtils::CheckEnabled(); }
