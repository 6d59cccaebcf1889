/*
 * Registers two viewer tools, one for the header band and one for the footer band, which share the
 * same callbacks and are told apart by the BandTool around each record. A click starts a drag:
 * DoClick draws an inverted outline from the page edge to the mouse and moves one edge while the
 * button is held, telling the listener on each move with keepTool true. When the button is
 * released it stores the band in page space in headerBox or footerBox and tells the listener once
 * more with keepTool false. Only one listener is held at a time; SetBandListener replaces it.
 */
#include "Vezavi/Ui/ExportImport/ULBandSelectionTools.h"

#include "host/pd.h"
#include "host/view_cursors.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

host::ASFixedRect mediaBox;
host::ASFixedRect headerBox;
host::ASFixedRect footerBox;

namespace {

struct BandTool {
    host::AVToolRec record;
    const char* typeName;
    bool header;
};

BandTool sgHeaderTool{{}, "VEDA_HeaderSelection", true};
BandTool sgFooterTool{{}, "VEDA_FooterSelection", false};

BandListener* sListener = nullptr;

// The tool handed to each callback is &record, so this cast holds only while record stays the
// first member of BandTool.
BandTool& Of(host::AVTool tool) { return *reinterpret_cast<BandTool*>(tool); }

void Notify(bool header, bool keepTool)
{
    if (sListener)
        sListener->BandDragged(header, keepTool);
}

host::ASAtom GetType(host::AVTool tool) { return host::atomFromString(Of(tool).typeName); }

bool AdjustCursor(host::AVTool, host::AVPageView*, host::AVDevCoord, host::AVDevCoord)
{
    static const host::AVCursor cursor = host::standardCursor(host::cursors::Arrow);
    host::setCursor(cursor);
    return true;
}

bool DoClick(host::AVTool tool, host::AVPageView* view, host::AVDevCoord, host::AVDevCoord y, int16_t, int16_t)
{
    const bool header = Of(tool).header;
    host::AVDoc* doc = view->doc();
    if (!doc)
        return true;
    // Uses the page under the mouse's y when there is one, else the view's current page.
    const int pageNumber = view->pageAtPoint({0, y}) >= 0 ? view->pageAtPoint({0, y}) : view->pageNumber();
    // The drawing page is set to the clicked page so that the conversions and outlines below use
    // it; the saved page is put back once the drag ends.
    const int saved = view->explicitDrawingPage();
    view->setDrawingPage(pageNumber);
    host::PDPage page = host::acquirePage(doc->pdDoc(), pageNumber);
    const host::ASFixedRect media = host::pageBox(page, host::PageBox::Media);
    host::releasePage(page);
    // Only the header tool records the media box, so mediaBox is that of the page last clicked
    // with the header tool.
    if (header)
        mediaBox = media;
    const host::AVDevPoint topRight = view->pagePointToDevice({media.right, media.top});
    const host::AVDevPoint bottomLeft = view->pagePointToDevice({media.left, media.bottom});
    // The band spans the page's width; its vertical edges are set just below.
    host::AVDevRect band{bottomLeft.x, 0, topRight.x, 0};
    // The moving edge follows the mouse; the other stays at the page edge.
    host::AVDevCoord& moving = header ? band.bottom : band.top;
    if (header) {
        band.top = bottomLeft.y;
        band.bottom = y;
    } else {
        band.top = y;
        band.bottom = topRight.y;
    }
    // Drawing the outline inverts pixels, so each outline is drawn once to show it and again to
    // erase it, before the edge moves and at the end.
    view->invertRectOutline(band);
    auto follow = [&](host::AVDevPoint mouse) {
        // Nothing is redrawn or told when the mouse has not moved vertically.
        if (mouse.y == moving)
            return;
        view->invertRectOutline(band);
        moving = mouse.y;
        Notify(header, true);
        view->invertRectOutline(band);
    };
    while (host::mouseIsStillDown())
        follow(host::mousePosition(view));
    // One last call after release picks up where the button came up.
    follow(host::mousePosition(view));
    view->invertRectOutline(band);
    // Edge for edge: device top to page top, device bottom to page bottom.
    const host::ASFixedPoint top = view->devicePointToPage({band.left, band.top});
    const host::ASFixedPoint bottom = view->devicePointToPage({band.right, band.bottom});
    const host::ASFixedRect result{top.h, top.v, bottom.h, bottom.v};
    view->setDrawingPage(saved);
    (header ? headerBox : footerBox) = result;
    Notify(header, false);
    return true;
}

void Register(BandTool& tool)
{
    // The record is cleared first, so any callback not set here stays null.
    tool.record = {};
    tool.record.getType = &GetType;
    tool.record.adjustCursor = &AdjustCursor;
    tool.record.doClick = &DoClick;
    host::registerTool(&tool.record);
}

} // namespace

void SetBandListener(BandListener* listener) { sListener = listener; }

void ForgetBandListener(const BandListener* listener)
{
    if (sListener == listener)
        sListener = nullptr;
}

BandListener* CurrentBandListener() { return sListener; }

void InitializeHeaderSelectionTool() { Register(sgHeaderTool); }
void InitializeFooterSelectionTool() { Register(sgFooterTool); }
host::AVTool HeaderSelectionTool() { return &sgHeaderTool.record; }
host::AVTool FooterSelectionTool() { return &sgFooterTool.record; }
