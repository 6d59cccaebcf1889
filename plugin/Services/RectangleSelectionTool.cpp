/*
 * Registers a viewer tool whose click runs a rubber-band drag, stores the rectangle in page space
 * in selectedBox, and hands the first word meeting it to whichever level dialogs are open. The
 * tool record and cursor live in file statics, and InitializeRectangleSelectionTool fills in the
 * three procedures the viewer calls.
 */
#include "RectangleSelectionTool.h"

#include <algorithm>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "host/pd.h"
#include "host/view_cursors.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"
#include "host/words.h"

host::ASFixedRect selectedBox;
CWordPickListener* lBookmarkAttributesDlg = nullptr;
CWordPickListener* lSelLevelAtribDlg = nullptr;

namespace {

constexpr const char* kToolType = "VEDA_RectangleSelection";
constexpr int kToolCursor = 1000;

// Keeps its address for the plug-in's run, so the record registered and the one
// RectangleSelectionTool returns are the same.
host::AVToolRec sgTool;
host::AVCursor sgCursor = nullptr;

// The mouse loop of a drag: the rectangle follows the mouse while the
// button is down, drawn as an inverted outline and erased at the end.
host::AVDevRect TrackRubberBand(host::AVPageView* pageView, host::AVDevCoord x, host::AVDevCoord y)
{
    host::AVDevRect rect{x, y, x, y};
    pageView->invertRectOutline(rect);
    while (host::mouseIsStillDown()) {
        const host::AVDevPoint mouse = host::mousePosition(pageView);
        // An unmoved mouse causes no redraw; the loop keeps polling.
        if (mouse.x == rect.right && mouse.y == rect.bottom)
            continue;
        // Inverting the old outline again erases it before the new corner is drawn.
        pageView->invertRectOutline(rect);
        rect.right = mouse.x;
        rect.bottom = mouse.y;
        pageView->invertRectOutline(rect);
    }
    pageView->invertRectOutline(rect);
    // The corner follows the mouse, so right and bottom may lie left of or above the starting
    // point.
    return rect;
}

host::ASFixedRect Normalised(const host::ASFixedRect& rect)
{
    // Returned as {left, top, right, bottom} with top the larger y: {300, 50, 100, 200} gives
    // {100, 200, 300, 50}.
    return {std::min(rect.left, rect.right), std::max(rect.top, rect.bottom), std::max(rect.left, rect.right),
            std::min(rect.top, rect.bottom)};
}

void HandOn(const host::WordFinder& wordFinder, const host::Word& word)
{
    if (lBookmarkAttributesDlg)
        lBookmarkAttributesDlg->OnSelectWord(wordFinder, word);
    if (lSelLevelAtribDlg)
        lSelLevelAtribDlg->OnSelectWord(wordFinder, word);
}

// The first word of the page, in the word finder's order, whose first quad
// meets the picked box goes to the open dialogs.
void PickWord(const host::PDDoc& doc, int pageNumber)
{
    ORV_REQUIRE_HOST(host::Area::Text, 6, 0, "PDDocCreateWordFinder");
    const std::shared_ptr<const host::WordFinder> wordFinder = host::wordFinderFor(doc);
    const host::PageWords words = wordFinder->pageWords(pageNumber);
    // Only the test uses the ordered copy; selectedBox keeps the drag's corner order.
    const std::vector<size_t> touched = words.wordsMeeting(Normalised(selectedBox));
    if (touched.empty())
        return;
    host::PDPage page = host::acquirePage(doc, pageNumber);
    selectedBox = host::fixedMatrixTransformRect(host::pageDefaultMatrix(page), selectedBox);
    host::releasePage(page);
    HandOn(*wordFinder, words[touched.front()]);
}

} // namespace

void InitializeRectangleSelectionTool()
{
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "AVAppRegisterTool");
    // Each call starts from an empty record with its size set.
    sgTool = host::AVToolRec{};
    sgTool.size = sizeof(host::AVToolRec);
    sgTool.getType = &SelectionToolGetType;
    sgTool.adjustCursor = &SelectionToolAdjustCursor;
    sgTool.doClick = &SelectionToolDoClick;
    host::registerTool(&sgTool);
}

host::AVTool RectangleSelectionTool() { return &sgTool; }

host::ASAtom SelectionToolGetType(host::AVTool)
{
    ORV_REQUIRE_HOST(host::Area::Core, 2, 0, "ASAtomFromString");
    return host::atomFromString(kToolType);
}

bool SelectionToolAdjustCursor(host::AVTool, host::AVPageView*, host::AVDevCoord, host::AVDevCoord)
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVSysSetCursor");
    // Fetched on the first adjust and reused after that.
    if (!sgCursor)
        sgCursor = host::standardCursor(kToolCursor);
    host::setCursor(sgCursor);
    return true;
}

bool SelectionToolDoClick(host::AVTool, host::AVPageView* pageView, host::AVDevCoord x, host::AVDevCoord y, int16_t,
                          int16_t)
{
    if (!pageView)
        return false;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVPageViewDevRectToPageRect");
    // The drag runs and selectedBox changes before the document check, even when the click then
    // answers false.
    const host::AVDevRect dragged = TrackRubberBand(pageView, x, y);
    selectedBox = pageView->deviceRectToPage(dragged);
    const int pageNumber = pageView->pageNumber();
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return false;
    // Only host errors are caught; any other exception leaves the click.
    try {
        PickWord(front->pdDoc(), pageNumber);
    } catch (const host::HostError&) {
        // An unreadable page hands nothing on.
    }
    // True whether or not a word was found.
    return true;
}
