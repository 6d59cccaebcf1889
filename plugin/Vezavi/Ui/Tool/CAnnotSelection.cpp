/*
 * Keeps the selected link wrappers as the bridge array's items and their ownership in mKept. Links
 * are compared by the annotation handle they wrap, not by wrapper address. The document and page
 * stored by SetLocation are what MakeAnnotVisible uses to turn to the page and scroll.
 */
#include "Vezavi/Ui/Tool/CAnnotSelection.h"

#include <algorithm>

#include "host/view_documents.h"
#include "host/view_page_view.h"

namespace {

// How far from the view's edges a link is brought into sight.
constexpr host::AVDevCoord kVisibleMargin = 20;

bool SameLink(const CPDFAnnot* a, const CPDFAnnot* b)
{
    // Two wrappers are the same link when they wrap the same annotation handle, so lookups and
    // removals match wrappers that were made separately for one annotation.
    return static_cast<host::PDAnnot>(*a) == static_cast<host::PDAnnot>(*b);
}

} // namespace

CAnnotSelection::CAnnotSelection(AVBaseDocument* doc, long page)
{
    Initialize();
    SetLocation(doc, page);
}

CAnnotSelection::~CAnnotSelection() { Clear(); }

void CAnnotSelection::Initialize()
{
    mDoc = nullptr;
    mPage = -1;
}

void CAnnotSelection::SetLocation(AVBaseDocument* doc, long page)
{
    mDoc = doc;
    mPage = page;
}

CPDFAnnot* CAnnotSelection::GetAnnotAt(long index) const
{
    CPDFAnnot* annot = nullptr;
    // FetchItemAt reports failure for an index out of range, which becomes null here.
    if (!FetchItemAt(static_cast<int32_t>(index), &annot))
        return nullptr;
    return annot;
}

bool CAnnotSelection::IsAnnotInList(const CPDFAnnot* annot) const
{
    if (!annot)
        return false;
    const long count = GetNofAnnots();
    for (long i = 0; i < count; ++i) {
        const CPDFAnnot* item = GetAnnotAt(i);
        if (item && SameLink(item, annot))
            return true;
    }
    return false;
}

bool CAnnotSelection::AddAnnot(CPDFAnnot* annot, unsigned short unique)
{
    if (!annot || (unique && IsAnnotInList(annot)))
        return false;
    AddItem(&annot);
    // The ownership check is by wrapper address. A wrapper that was removed and is added again is
    // already in mKept, and owning it a second time would free it twice when the selection is
    // deleted.
    const bool kept = std::any_of(mKept.begin(), mKept.end(), [annot](const auto& owned) { return owned.get() == annot; });
    if (!kept)
        mKept.emplace_back(annot);
    return true;
}

void CAnnotSelection::RemoveAnnot(const CPDFAnnot* annot)
{
    if (!annot)
        return;
    const long count = GetNofAnnots();
    for (long i = 0; i < count; ++i) {
        const CPDFAnnot* item = GetAnnotAt(i);
        if (item && SameLink(item, annot)) {
            // Only the first matching entry is removed. Its wrapper stays in mKept, so the
            // caller's pointer remains usable.
            RemoveItemAt(static_cast<int32_t>(i));
            return;
        }
    }
}

void CAnnotSelection::MakeAnnotVisible(const CPDFAnnot* annot)
{
    if (!mDoc || !annot || !host::isDocOpen(mDoc))
        return;
    host::AVPageView* view = mDoc->pageView();
    // The drawing page is switched only for the bounding-box conversion and is put back at once,
    // so other drawing on the view keeps its page.
    const int saved = view->explicitDrawingPage();
    view->goToPage(static_cast<int>(mPage));
    view->setDrawingPage(static_cast<int>(mPage));
    const host::AVDevRect rect = view->pageRectToDevice(annot->GetBBox());
    view->setDrawingPage(saved);
    const host::AVDevRect aperture = view->aperture();
    host::AVDevCoord dx = 0, dy = 0;
    // Example: with the aperture's left at 0 and the link's left at 5, dx = 5 - 20 - 0 = -15,
    // which scrolls so the link sits 20 pixels in. The left edge is tested before the right, so a
    // link wider than the aperture is aligned by its left edge.
    if (rect.left - kVisibleMargin < aperture.left)
        dx = rect.left - kVisibleMargin - aperture.left;
    else if (rect.right + kVisibleMargin > aperture.right)
        dx = rect.right + kVisibleMargin - aperture.right;
    if (rect.top - kVisibleMargin < aperture.top)
        dy = rect.top - kVisibleMargin - aperture.top;
    else if (rect.bottom + kVisibleMargin > aperture.bottom)
        dy = rect.bottom + kVisibleMargin - aperture.bottom;
    if (dx != 0 || dy != 0) {
        const host::AVDevPoint scroll = view->scrollPosition();
        view->scrollTo(scroll.x + dx, scroll.y + dy);
    }
    // A null rectangle invalidates the whole view.
    view->invalidateRect(nullptr);
}
