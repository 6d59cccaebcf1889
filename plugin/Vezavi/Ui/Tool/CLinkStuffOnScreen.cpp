// The link tool's half of CLinkStuff: the link clipboard and the alignment
// of the selected links, both working on the viewer's link selection.
#include "Vezavi/Engine/Shared/CLinkStuff.h"

#include <algorithm>
#include <memory>

#include "Vezavi/Ui/Tool/CAnnotSelectionServer.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "host/annotations.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

namespace {

// Half the sum of two edges, rounded toward zero, in 16.16.
host::ASFixed Middle(host::ASFixed a, host::ASFixed b)
{
    return static_cast<host::ASFixed>((static_cast<int64_t>(a) + b) / 2);
}

// Adds the edges as unsigned 32-bit values and divides by 0x20000, which is 2.0 in 16.16, so the
// result is the centre of the two edges in the same format.
host::ASFixed HalfSum(host::ASFixed a, host::ASFixed b)
{
    return host::fixedDiv(static_cast<host::ASFixed>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)), 0x20000);
}

} // namespace

// Replaces the clipboard's contents with copies of the copyable annotations of the selection that
// `data` points to. The clipboard is created on first use, and it is emptied even when the
// selection is null or empty.
void CLinkStuff::CopyAnnots(void* data)
{
    if (!CAnnotSelectionServer::smClipboard)
        CAnnotSelectionServer::smClipboard = new CBridgeArray;
    CAnnotSelectionServer::ClearClipboard();
    auto* selection = static_cast<CAnnotSelection*>(data);
    if (!selection || selection->GetNofAnnots() == 0)
        return;
    for (long i = 0; i < selection->GetNofAnnots(); ++i) {
        const CPDFAnnot* annot = selection->GetAnnotAt(i);
        if (!annot)
            continue;
        try {
            // For each copied link the clipboard keeps the host's copy data and the centre of its
            // box; pasting later gives that centre to the host as the placement.
            const host::PDAnnot handle = *annot;
            if (!host::annotCanCopy(handle))
                continue;
            const host::ASFixedRect box = annot->GetBBox();
            auto record = std::make_unique<AnnotClipRec>();
            record->center = {Middle(box.left, box.right), Middle(box.top, box.bottom)};
            record->copyData = host::copyAnnot(handle);
            // The record leaves the unique_ptr's ownership here; the clipboard receives the
            // address of the raw pointer.
            AnnotClipRec* item = record.release();
            CAnnotSelectionServer::smClipboard->AddItem(&item);
        } catch (const host::HostError&) {
            // That link is left out; the others are copied.
        }
    }
}

// Pastes every clipboard entry on the zero-based page and makes the pasted annotations the
// window's new selection. Answers false for a closed document, for a page outside 0 to
// pageCount-1, or on a host error. Otherwise it answers true, even when nothing was pasted.
bool CLinkStuff::PasteAnnots(const host::PDDoc& doc, long pageNumber)
{
    if (!host::isDocumentOpen(doc) || pageNumber < 0 || pageNumber >= host::pageCount(doc))
        return false;
    AVBaseDocument* window = host::docFromPDDoc(doc);
    // The old selection is dropped before the clipboard is checked, so an empty clipboard still
    // leaves an empty selection on that page.
    CAnnotSelection* selection = window ? UAnnotToolUtils::StartNewSelection(window, pageNumber) : nullptr;
    try {
        if (CAnnotSelectionServer::ClipboardCount() == 0)
            return true;
        host::PDPage page = host::acquirePage(doc, static_cast<int>(pageNumber));
        // Highlighting is drawn only when the target page is the one the view shows.
        const bool shown = window && window->pageView()->pageNumber() == pageNumber;
        const long count = CAnnotSelectionServer::ClipboardCount();
        for (long i = 0; i < count; ++i) {
            AnnotClipRec* record = nullptr;
            if (!CAnnotSelectionServer::smClipboard->FetchItemAt(static_cast<int32_t>(i), &record) || !record)
                continue;
            if (!host::annotCanPaste(page, record->copyData, record->center))
                continue;
            const host::PDAnnot pasted = host::pasteAnnot(page, record->copyData, record->center);
            // Without a window the annotations are still pasted, but they are not selected.
            if (!selection)
                continue;
            auto wrapper = std::make_unique<CPDFAnnot>(pasted);
            // The wrapper is handed over only when the selection accepts it; otherwise the
            // unique_ptr deletes it at the end of the iteration.
            if (selection->AddAnnot(wrapper.get(), 1)) {
                CPDFAnnot* kept = wrapper.release();
                if (shown)
                    CAnnotSelectionServer::HilightSelection(window, kept);
            }
        }
        host::releasePage(page);
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

// Maps an alignment mode from 0 to 5 through the table for the page's rotation, so that the
// alignment follows the page as it is seen on screen. For example, mode 0 on a page turned 90
// becomes mode 4. Other modes and other rotations come back unchanged.
long CLinkStuff::ChangeAlignTypeToMatchPageRotation(long mode, short rotation)
{
    static constexpr long kTurned90[] = {4, 3, 5, 0, 1, 2};
    static constexpr long kTurned180[] = {1, 0, 2, 4, 3, 5};
    static constexpr long kTurned270[] = {3, 4, 5, 1, 0, 2};
    if (mode < 0 || mode > 5)
        return mode;
    switch (rotation) {
    case 90: return kTurned90[mode];
    case 180: return kTurned180[mode];
    case 270: return kTurned270[mode];
    default: return mode;
    }
}

void CLinkStuff::AlignSelectedAnnots(long mode)
{
    AVBaseDocument* doc = host::activeDoc();
    if (!doc)
        return;
    host::AVPageView* view = doc->pageView();
    CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc);
    if (!selection)
        return;
    const long n = selection->GetNofAnnots();
    // With fewer than two selected links there is nothing to line up.
    if (n < 2)
        return;
    const host::PDPage shown = host::acquirePage(doc->pdDoc(), view->pageNumber());
    mode = ChangeAlignTypeToMatchPageRotation(mode, static_cast<short>(host::pageRotation(shown)));

    host::ASFixed reference = 0;
    double sum = 0.0;
    // Edge modes look for the outermost edge. Left and bottom start at the largest value and take
    // minima, while right and top start at the smallest value and take maxima, so top means the
    // largest y.
    if (mode == kAlignLeft || mode == kAlignBottom)
        reference = host::FixedMax;
    else if (mode == kAlignRight || mode == kAlignTop)
        reference = host::FixedMin;

    // The first pass finds the reference edge, or, for the centre modes, adds up the centre of
    // each box.
    for (long i = 0; i < n; ++i) {
        const CPDFAnnot* annot = selection->GetAnnotAt(i);
        if (!annot)
            continue;
        const host::ASFixedRect r = annot->GetBBox();
        switch (mode) {
        case kAlignLeft: reference = std::min(reference, r.left); break;
        case kAlignRight: reference = std::max(reference, r.right); break;
        case kAlignTop: reference = std::max(reference, r.top); break;
        case kAlignBottom: reference = std::min(reference, r.bottom); break;
        case kAlignCenterHorizontal:
            sum += static_cast<double>(static_cast<float>(host::fixedToDouble(HalfSum(r.left, r.right))));
            break;
        case kAlignCenterVertical:
            sum += static_cast<double>(static_cast<float>(host::fixedToDouble(HalfSum(r.top, r.bottom))));
            break;
        default: break;
        }
    }
    // The centre modes use the mean of the centres; for example, centres at 100 and 200 give 150.
    // In the edge modes the sum stays 0 and this value is not used.
    const host::ASFixed mean = host::fixedFromDouble(sum / static_cast<double>(n));

    // The second pass shifts every box without resizing it, so that its chosen edge or centre
    // lands on the reference. With left edges at 10 and 30, the box from 30 to 50 becomes 10 to
    // 30.
    for (long i = 0; i < n; ++i) {
        CPDFAnnot* annot = selection->GetAnnotAt(i);
        if (!annot)
            continue;
        host::ASFixedRect r = annot->GetBBox();
        switch (mode) {
        case kAlignLeft:
            r.right += reference - r.left;
            r.left = reference;
            break;
        case kAlignRight:
            r.left += reference - r.right;
            r.right = reference;
            break;
        case kAlignTop:
            r.bottom += reference - r.top;
            r.top = reference;
            break;
        case kAlignBottom:
            r.top += reference - r.bottom;
            r.bottom = reference;
            break;
        case kAlignCenterHorizontal: {
            // A centre at 200 with a mean of 150 gives a shift of -50, which is applied to both
            // edges.
            const host::ASFixed shift = mean - HalfSum(r.left, r.right);
            r.left += shift;
            r.right += shift;
            break;
        }
        case kAlignCenterVertical: {
            const host::ASFixed shift = mean - HalfSum(r.top, r.bottom);
            r.top += shift;
            r.bottom += shift;
            break;
        }
        default: break;
        }
        annot->SetBBox(r);
    }
}
