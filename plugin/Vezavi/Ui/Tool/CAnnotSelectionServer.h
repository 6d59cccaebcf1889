// The link selection server: connects the link selection of a document to
// the viewer's edit commands (Cut, Copy, Paste, Delete, Select All), draws
// the outline of every selected link and redraws it with its page, and
// keeps the process-wide link clipboard.
#pragma once

#include <memory>

#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "host/annotations.h"
#include "host/fixed.h"
#include "host/view_selection.h"

// One copied link: the centre of its rectangle on its page and the host's
// copy of the annotation.
struct AnnotClipRec {
    host::ASFixedPoint center;
    std::shared_ptr<const host::PDCopyData> copyData;
};

class CAnnotSelectionServer {
public:
    // Registers the server the first time one is made.
    CAnnotSelectionServer();
    void Initialize();

    // The selection type "VEDA:AnnotTool"; null until the first server.
    static host::ASAtom kAnnotSelection;
    // Items are AnnotClipRec*, owned by the clipboard; null until the first
    // copy.
    static CBridgeArray* smClipboard;
    // Replaces the clipboard's records (freeing the old ones).
    static void ClearClipboard();
    static long ClipboardCount();

    // The selection outline of one link: a solid blue 2-pixel frame.
    static void HilightSelection(AVBaseDocument* doc, const CPDFAnnot* annot);
    static void UnhilightSelection(AVBaseDocument* doc, const CPDFAnnot* annot);
    static void HilightSelections(CAnnotSelection* selection, unsigned char on);

    // The procedures the viewer calls.
    static host::ASAtom GetTypeProc();
    static void GettingSelectionProc(AVBaseDocument* doc, void* selection, bool highlight);
    static void LosingSelectionProc(AVBaseDocument* doc, void* selection, bool highlight);
    static void ShowSelectionProc(AVBaseDocument* doc, void* selection);
    static bool CanSelectAllProc(AVBaseDocument* doc, void* selection);
    static void* SelectAllProc(AVBaseDocument* doc, void* selection);
    static bool CanCopyProc(AVBaseDocument* doc, void* selection);
    static void CopyProc(AVBaseDocument* doc, void* selection);
    static bool CanCutProc(AVBaseDocument* doc, void* selection);
    static void CutProc(AVBaseDocument* doc, void* selection);
    static bool CanDeleteProc(AVBaseDocument* doc, void* selection);
    static void DeleteProc(AVBaseDocument* doc, void* selection);
    static bool CanPasteProc(AVBaseDocument* doc);
    static void PasteProc(AVBaseDocument* doc);
    // Draws the outlines again after each draw of the selection's page.
    static void UpdateViewProc(host::AVPageView* view, const host::AVDevRect* area, void* selection);

private:
    static host::AVDocSelectionServerRec smServer;
    static bool smRegistered;
};
