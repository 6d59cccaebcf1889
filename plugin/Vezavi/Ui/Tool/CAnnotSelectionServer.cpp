/*
 * Registers one process-wide selection-server record whose procedures receive the document's
 * CAnnotSelection as untyped data. LosingSelectionProc deletes that selection when the viewer
 * drops it. While a selection is current, UpdateViewProc is registered as a draw procedure, so
 * each draw of its page repaints the blue outlines. Copy and paste go through CLinkStuff, and the
 * clipboard array holds the AnnotClipRec records that ClearClipboard frees.
 */
#include "Vezavi/Ui/Tool/CAnnotSelectionServer.h"

#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "host/color.h"
#include "host/view_documents.h"
#include "host/view_drawing.h"
#include "host/view_page_view.h"

host::ASAtom CAnnotSelectionServer::kAnnotSelection = host::NullAtom;
CBridgeArray* CAnnotSelectionServer::smClipboard = nullptr;
host::AVDocSelectionServerRec CAnnotSelectionServer::smServer;
bool CAnnotSelectionServer::smRegistered = false;

namespace {

constexpr host::AVDevCoord kOutlineWidth = 2;

// The device rectangle of a link on the view's page of the selection.
bool DeviceRectOf(AVBaseDocument* doc, const CPDFAnnot* annot, host::AVDevRect& rect)
{
    if (!doc || !annot || !host::isDocOpen(doc))
        return false;
    try {
        // A host error while converting the link's rectangle becomes false, so the drawing calls
        // simply skip that link.
        rect = UAnnotToolUtils::AnnotDeviceRect(doc->pageView(), *annot);
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

// The viewer's selection data is the CAnnotSelection this server handed it, and this cast is the
// only typing it gets.
CAnnotSelection* AsSelection(void* data) { return static_cast<CAnnotSelection*>(data); }

long PageShown(AVBaseDocument* doc) { return doc->pageView()->pageNumber(); }

} // namespace

CAnnotSelectionServer::CAnnotSelectionServer() { Initialize(); }

void CAnnotSelectionServer::Initialize()
{
    // smRegistered takes the result of registration, so a failed registration leaves it false and
    // the next server constructed tries again.
    if (smRegistered)
        return;
    kAnnotSelection = host::atomFromString("VEDA:AnnotTool");
    // Zeroing the record leaves every procedure that is not set below null.
    smServer = {};
    smServer.getType = &GetTypeProc;
    smServer.gettingSelection = &GettingSelectionProc;
    smServer.losingSelection = &LosingSelectionProc;
    smServer.showSelection = &ShowSelectionProc;
    smServer.canSelectAll = &CanSelectAllProc;
    smServer.selectAll = &SelectAllProc;
    smServer.canCopy = &CanCopyProc;
    smServer.copy = &CopyProc;
    smServer.canCut = &CanCutProc;
    smServer.cut = &CutProc;
    smServer.canDelete = &CanDeleteProc;
    smServer.deleteSelection = &DeleteProc;
    smServer.canPaste = &CanPasteProc;
    smServer.paste = &PasteProc;
    smRegistered = host::registerSelectionServer(&smServer);
}

void CAnnotSelectionServer::ClearClipboard()
{
    if (!smClipboard)
        return;
    const long count = static_cast<long>(smClipboard->GetCount());
    for (long i = 0; i < count; ++i) {
        AnnotClipRec* record = nullptr;
        // Each record is deleted before the array is cleared, because the items are raw pointers
        // owned by the clipboard.
        if (smClipboard->FetchItemAt(static_cast<int32_t>(i), &record))
            delete record;
    }
    smClipboard->Clear();
}

long CAnnotSelectionServer::ClipboardCount() { return smClipboard ? static_cast<long>(smClipboard->GetCount()) : 0; }

host::ASAtom CAnnotSelectionServer::GetTypeProc() { return kAnnotSelection; }

void CAnnotSelectionServer::HilightSelection(AVBaseDocument* doc, const CPDFAnnot* annot)
{
    host::AVDevRect rect;
    if (!DeviceRectOf(doc, annot, rect))
        return;
    host::AVPageView* view = doc->pageView();
    // Blue is RGB (0, 0, 1), drawn as a frame kOutlineWidth pixels wide.
    const host::PDColorValue blue{host::PDColorSpace::RGB, {0, 0, host::FixedOne, 0}};
    host::pageViewSetColor(view, &blue);
    host::pageViewDrawRectOutline(view, rect, kOutlineWidth, nullptr, 0);
}

void CAnnotSelectionServer::UnhilightSelection(AVBaseDocument* doc, const CPDFAnnot* annot)
{
    host::AVDevRect r;
    if (!DeviceRectOf(doc, annot, r))
        return;
    host::AVPageView* view = doc->pageView();
    // Only the four edge strips (left, right, top, bottom), each kOutlineWidth wide, are
    // invalidated, so the viewer repaints the frame without redrawing the link's interior.
    const host::AVDevRect strips[] = {
        {r.left, r.top, r.left + kOutlineWidth, r.bottom},
        {r.right - kOutlineWidth, r.top, r.right, r.bottom},
        {r.left, r.top, r.right, r.top + kOutlineWidth},
        {r.left, r.bottom - kOutlineWidth, r.right, r.bottom},
    };
    for (const host::AVDevRect& strip : strips)
        view->invalidateRect(&strip);
}

void CAnnotSelectionServer::HilightSelections(CAnnotSelection* selection, unsigned char on)
{
    if (!selection)
        return;
    AVBaseDocument* doc = selection->GetAVDoc();
    const long count = selection->GetNofAnnots();
    for (long i = 0; i < count; ++i) {
        const CPDFAnnot* annot = selection->GetAnnotAt(i);
        if (!annot)
            continue;
        // A nonzero `on` draws each outline, and zero erases it.
        if (on)
            HilightSelection(doc, annot);
        else
            UnhilightSelection(doc, annot);
    }
}

void CAnnotSelectionServer::GettingSelectionProc(AVBaseDocument*, void* selection, bool highlight)
{
    if (highlight)
        HilightSelections(AsSelection(selection), 1);
    // The selection is registered as the draw procedure's data, so UpdateViewProc gets it back,
    // and the unregistration in LosingSelectionProc matches the same pair.
    host::registerPageViewDrawProc(&UpdateViewProc, selection);
}

void CAnnotSelectionServer::LosingSelectionProc(AVBaseDocument* doc, void* data, bool highlight)
{
    host::unregisterPageViewDrawProc(&UpdateViewProc, data);
    CAnnotSelection* selection = AsSelection(data);
    // Outlines are erased only when the view still shows the selection's page, because on any
    // other page none of them are on screen. The selection is deleted in every case.
    if (selection && highlight && doc && host::isDocOpen(doc) && PageShown(doc) == selection->GetPageNum())
        HilightSelections(selection, 0);
    delete selection;
}

void CAnnotSelectionServer::UpdateViewProc(host::AVPageView* view, const host::AVDevRect*, void* data)
{
    CAnnotSelection* selection = AsSelection(data);
    if (!selection || view->doc() != selection->GetAVDoc())
        return;
    // Only while it is still the document's selection.
    if (UAnnotToolUtils::GetSelection(view->doc()) != selection)
        return;
    // Outlines are repainted only when the drawn page is the selection's page.
    if (view->pageNumber() == selection->GetPageNum())
        HilightSelections(selection, 1);
}

void CAnnotSelectionServer::ShowSelectionProc(AVBaseDocument* doc, void* data)
{
    CAnnotSelection* selection = AsSelection(data);
    const long shown = PageShown(doc);
    // If the selection belongs to the page shown, its first link is scrolled into sight, with host
    // errors ignored. Otherwise a new empty selection on the shown page replaces it.
    if (selection && shown == selection->GetPageNum()) {
        try {
            if (const CPDFAnnot* first = selection->GetFirstAnnot())
                selection->MakeAnnotVisible(first);
        } catch (const host::HostError&) {
        }
        return;
    }
    UAnnotToolUtils::StartNewSelection(doc, shown);
}

bool CAnnotSelectionServer::CanSelectAllProc(AVBaseDocument*, void*) { return true; }

void* CAnnotSelectionServer::SelectAllProc(AVBaseDocument* doc, void* data)
{
    CAnnotSelection* selection = AsSelection(data);
    const long shown = PageShown(doc);
    // With no current selection, a new one on the shown page is started and returned to the viewer
    // as the result.
    if (!selection)
        selection = UAnnotToolUtils::StartNewSelection(doc, shown);
    if (!selection)
        return nullptr;
    host::PDPage page = host::acquirePage(doc->pdDoc(), static_cast<int>(shown));
    const int count = host::annotCount(page);
    for (int i = 0; i < count; ++i) {
        const host::PDAnnot annot = host::annotAt(page, i);
        if (!UAnnotToolUtils::CanSelectAnnot(annot, 0))
            continue;
        auto wrapper = std::make_unique<CPDFAnnot>(annot);
        // Links are added uniquely. On acceptance the selection owns the wrapper through mKept, so
        // it is released. A refused duplicate is freed when `wrapper` goes out of scope.
        if (selection->AddAnnot(wrapper.get(), 1))
            HilightSelection(doc, wrapper.release());
    }
    return selection;
}

bool CAnnotSelectionServer::CanCopyProc(AVBaseDocument*, void* data)
{
    // Cut and Delete share this test: at least one link must be selected.
    return data && AsSelection(data)->GetNofAnnots() > 0;
}

bool CAnnotSelectionServer::CanCutProc(AVBaseDocument* doc, void* data) { return CanCopyProc(doc, data); }

bool CAnnotSelectionServer::CanDeleteProc(AVBaseDocument* doc, void* data) { return CanCopyProc(doc, data); }

void CAnnotSelectionServer::CopyProc(AVBaseDocument*, void* data) { CLinkStuff::CopyAnnots(data); }

void CAnnotSelectionServer::CutProc(AVBaseDocument* doc, void* data)
{
    // Copy must run before Delete, since Delete removes the links from the page and replaces the
    // selection.
    CopyProc(doc, data);
    DeleteProc(doc, data);
}

void CAnnotSelectionServer::DeleteProc(AVBaseDocument* doc, void* data)
{
    CAnnotSelection* selection = AsSelection(data);
    if (!selection)
        return;
    // Each link is looked for on the selection's own page, which after a
    // paste across pages need not be the page shown; a link that is no
    // longer there is left alone.
    const long pageNumber = selection->GetPageNum();
    // Outlines are erased first, while the links are still on the page and their rectangles can
    // still be computed.
    HilightSelections(selection, 0);
    host::PDPage page = host::acquirePage(doc->pdDoc(), static_cast<int>(pageNumber));
    // Walks the selection backwards, dropping each link from the selection and then from the page.
    for (long i = selection->GetNofAnnots(); i >= 0; --i) {
        CPDFAnnot* annot = selection->GetAnnotAt(i);
        if (!annot)
            continue;
        selection->RemoveAnnot(annot);
        // A negative index means the page no longer holds the link.
        const int index = host::annotIndex(page, *annot);
        if (index >= 0)
            host::removeAnnot(page, index);
    }
    // The emptied selection is replaced by a new one on the same page.
    UAnnotToolUtils::StartNewSelection(doc, pageNumber);
}

// Paste is offered only when the clipboard holds records.
bool CAnnotSelectionServer::CanPasteProc(AVBaseDocument*) { return ClipboardCount() > 0; }

void CAnnotSelectionServer::PasteProc(AVBaseDocument* doc)
{
    // Pastes onto the page shown, not onto the selection's page.
    CLinkStuff::PasteAnnots(doc->pdDoc(), PageShown(doc));
}
