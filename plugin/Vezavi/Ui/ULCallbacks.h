// The Links menu's procedures: execute, enable and check-mark procedures of
// its items. Items whose work belongs to other link commands stay disabled
// until those commands are built.
#pragma once

namespace host {
class AVMenu;
}

class ULCallbacks {
public:
    // The "Links" submenu, which is also the link tool's context menu.
    static host::AVMenu* smRightClickMenu;

    // "Activate Link Selection Tool".
    static void LActivateLinkSelectionExec(void* clientData);
    static bool LActivateLinkSelectionIsEnabled(void* clientData);
    static bool LActivateLinkSelectionMarked(void* clientData);
    // Makes the link tool active without logging (for the link searches).
    static void LToolExec(void* clientData);

    // "Copy selected Link(s)...".
    static void LCopyLinksExec(void* clientData);
    static bool LCopyEnabled(void* clientData);
    // "Paste Link(s) on current page..." and "... across multiple pages...".
    static void LSimplePasteLinksExec(void* clientData);
    static void LPasteLinksExec(void* clientData);
    static bool LPasteLinksIsEnabled(void* clientData);

    // "Create Page Links": the modeless dialog, checked while one is open.
    static void LPageLinkExec(void* clientData);
    static bool LPageLinkEnabled(void* clientData);
    static bool LPageLinkMarked(void* clientData);

    // "Create Keyword Links": the modeless dialog, checked while one is open.
    static void LKeywordLinkExec(void* clientData);
    static bool LKeywordLinkEnabled(void* clientData);
    static bool LKeywordLinkMarked(void* clientData);

    // "Link Alignment Palette".
    static void LLinkAlignmentExec(void* clientData);
    static bool LLinkAlignmentIsEnabled(void* clientData);

    // "Dead Link Toolbar": the host's own item that shows and hides the
    // dead-link toolbar, carried out, tested and marked through it.
    static void LToggleDeadLinkToolBarExec(void* clientData);
    static bool LToggleDeadLinkToolBarEnabled(void* clientData);
    static bool LToggleDeadLinkToolBarMarked(void* clientData);
    static const char* const smShowHideDeadLinkToolbarItem;

    // "Export/Import Links" (enabled under the test of "Delete Links").
    static void LExportImportLinksExec(void* clientData);
    static bool LDeleteLinkEnabled(void* clientData);

    // "Find/Replace Destinations...": a new modeless dialog at each use,
    // while there is a front document.
    static void LFindReplaceDestinationsFileExec(void* clientData);
    static bool LFindReplaceDestinationsIsEnabled(void* clientData);

    // "Set Base URL..." and "Delete Links": their modal dialogs.
    static void LSetURLFilesExec(void* clientData);
    static bool LSetURLIsEnabled(void* clientData);
    static void LDeleteLinkExec(void* clientData);
    // "Set Link(s) Properties": its modal dialog.
    static void LLinksPropertiesExec(void* clientData);
    static bool LLinksPropertiesIsEnabled(void* clientData);

    // The dead-link toolbar's "Delete all dead links": every page of the
    // front document, with progress and the user's cancel.
    static void LDAllExec(void* clientData);
    // Its previous and next dead link of the front document, and the dead
    // links of the current page.
    static void LDPrevExec(void* clientData);
    static void LDNextExec(void* clientData);
    static void LDPageExec(void* clientData);
    static bool LDAllEnabled(void* clientData);
};
