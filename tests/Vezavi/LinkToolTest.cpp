// The link tool in a page view: presses select, toggle and extend the link
// selection, drags move and resize links (also on a turned page), a rubber
// band selects the links it touches, and the tool frames the links and
// shows where each leads.
#include <QColor>
#include <QImage>

#include "LinkFixture.h"
#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "host/color.h"
#include "host/view_cursors.h"
#include "host/view_drawing.h"

using namespace linktest;

namespace {

// The fixture opens documents through LinkFixture and keeps raw pointers to the document and its
// page view. OpenThreeLinks must run first, since every helper reads doc and view.
class LinkTool : public LinkFixture {
protected:
    // Three links on page 1: left, middle, right.
    void OpenThreeLinks(int rotation = 0)
    {
        // Three links of 100 by 30 points sit side by side at the same height, starting at x 100,
        // 250 and 400, on a page that may be rotated.
        doc = openWithLinks({{100, 600, 200, 630}, {250, 600, 350, 630}, {400, 600, 500, 630}}, 3, rotation);
        ASSERT_NE(doc, nullptr);
        view = doc->pageView();
        // The presses and drags below go through the active tool, so the link tool is made active
        // here.
        ASSERT_TRUE(host::setActiveTool(tool->GetAVTool(), true));
    }
    host::AVDevPoint Centre(int link)
    {
        const host::AVDevRect r = view->pageRectToDevice(host::annotRect(annotsOn(doc, 0)[link]));
        return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // The links of the selection, as indexes on page 1.
    std::vector<int> Selected()
    {
        std::vector<int> indexes;
        CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc);
        if (!selection)
            return indexes;
        const auto annots = annotsOn(doc, 0);
        for (long i = 0; i < selection->GetNofAnnots(); ++i)
            for (size_t j = 0; j < annots.size(); ++j)
                if (static_cast<host::PDAnnot>(*selection->GetAnnotAt(i)) == annots[j])
                    indexes.push_back(static_cast<int>(j));
        return indexes;
    }
    Box RectOf(int link) { return Points(host::annotRect(annotsOn(doc, 0)[link])); }

    host::AVDoc* doc = nullptr;
    host::AVPageView* view = nullptr;
};

} // namespace

// Codes traced from the cases: -1 is outside and 0 is inside. Codes 1 to 4 are the corners
// top-left, top-right, bottom-right and bottom-left; 5 to 8 are the edge handles top, right,
// bottom and left. A corner zone reaches 3 pixels in: (103, 203) hits corner 1 but (104, 204) is
// inside. Edge handles sit only near an edge's middle: (150, 202) is the top handle, while (154,
// 202) counts as inside.
TEST(LinkToolHandles, APointIsTestedAgainstCornersEdgesAndTheInside)
{
    const host::AVDevRect r{100, 200, 200, 260}; // middle at (150, 230)
    struct Case {
        long x, y, code;
    } cases[] = {
        {99, 230, -1},  {150, 261, -1}, {150, 230, 0},  {103, 203, 1}, {104, 204, 0}, {197, 203, 2},
        {197, 257, 3},  {103, 257, 4},  {150, 202, 5},  {198, 230, 6}, {150, 258, 7}, {102, 230, 8},
        {154, 202, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAnnotTool::GetAnnotCornerHit(c.x, c.y, &r), c.code) << c.x << "," << c.y;
    // Indexed by hit code. Diagonal corners share a cursor, as 1 and 3 do, and opposite edges
    // share the vertical or horizontal one.
    const int cursors[] = {host::cursors::Move,
                           host::cursors::ResizeTopLeftBottomRight,
                           host::cursors::ResizeTopRightBottomLeft,
                           host::cursors::ResizeTopLeftBottomRight,
                           host::cursors::ResizeTopRightBottomLeft,
                           host::cursors::ResizeVertical,
                           host::cursors::ResizeHorizontal,
                           host::cursors::ResizeVertical,
                           host::cursors::ResizeHorizontal};
    for (long code = 0; code <= 8; ++code)
        EXPECT_EQ(CAnnotTool::GetCornerCursor(code), cursors[code]) << code;
    EXPECT_EQ(CAnnotTool::GetCornerCursor(-1), host::cursors::OutsideSelection);
}

// Each press replaces, extends or toggles the selection built so far. Shift appends at the end.
// Ctrl appends an unselected link and removes a selected one. A plain press, single or double,
// selects only the pressed link.
TEST_F(LinkTool, PressesSelectAloneExtendWithShiftAndToggleWithCtrl)
{
    OpenThreeLinks();
    host::dispatchClick(view, Centre(0).x, Centre(0).y);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    host::dispatchClick(view, Centre(1).x, Centre(1).y);
    EXPECT_EQ(Selected(), std::vector<int>{1}) << "a plain press selects the link alone";
    host::dispatchClick(view, Centre(2).x, Centre(2).y, host::ModifierShift);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2}));
    host::dispatchClick(view, Centre(0).x, Centre(0).y, host::ModifierControl);
    EXPECT_EQ(Selected(), (std::vector<int>{1, 2, 0}));
    host::dispatchClick(view, Centre(1).x, Centre(1).y, host::ModifierControl);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 0})) << "Ctrl on a selected link takes it out";
    // The last argument is the click count, and 2 makes a double click.
    host::dispatchClick(view, Centre(2).x, Centre(2).y, host::ModifierShift, 2);
    EXPECT_EQ(Selected(), (std::vector<int>{2, 0})) << "a double click with Shift keeps the others";
    host::dispatchClick(view, Centre(0).x, Centre(0).y, 0, 2);
    EXPECT_EQ(Selected(), std::vector<int>{0});
    host::dispatchClick(view, 20, 20);
    EXPECT_TRUE(Selected().empty()) << "a press beside every link starts afresh";
    for (const Box& box : {RectOf(0), RectOf(1), RectOf(2)})
        EXPECT_DOUBLE_EQ(box.top - box.bottom, 30) << "no press without movement changes a link";
}

// device() maps page points to device pixels. The first band runs x 80 to 300 and y 640 to 610. It
// holds link 0 (100 to 200) and reaches into link 1 (250 to 350), so both are taken; link 2,
// starting at 400, is not.
TEST_F(LinkTool, RubberBandTakesTheLinksItTouchesButNotOneItLiesInside)
{
    OpenThreeLinks();
    // From left of the first link to the middle of the second.
    host::dispatchDrag(view, {device(doc, 80, 640), device(doc, 200, 620), device(doc, 300, 610)});
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
    // A band drawn wholly inside a link (only possible over another
    // annotation, since a press on the link takes the link) does not take it.
    const host::AVDevRect link = view->pageRectToDevice(host::annotRect(annotsOn(doc, 0)[2]));
    // Shrunk by 5 pixels on every side, so the band lies wholly within link 2.
    const host::AVDevRect inside{link.left + 5, link.top + 5, link.right - 5, link.bottom - 5};
    EXPECT_FALSE(CAnnotTool::IsAnnotInRect(view, annotsOn(doc, 0)[2], inside));
    EXPECT_TRUE(CAnnotTool::IsAnnotInRect(view, annotsOn(doc, 0)[2], {link.right, link.top - 9, link.right + 9, link.top}))
        << "touching a corner is enough";
    // This band spans x 80 to 220 and selects only link 0. The Shift band out to 520 then adds
    // links 1 and 2, and link 0 is not listed a second time.
    host::dispatchDrag(view, {device(doc, 80, 640), device(doc, 220, 590)});
    host::dispatchDrag(view, {device(doc, 80, 640), device(doc, 520, 590)}, host::ModifierShift);
    EXPECT_EQ(Selected(), (std::vector<int>{0, 1, 2})) << "with Shift nothing is taken twice";
}

// The drag's last point is 30 pixels right of and 20 below the press. The link moves by that total
// (100 to 130 and 630 to 610), which shows one pixel per point at this view and device y growing
// downwards.
TEST_F(LinkTool, DraggingALinkMovesItAndDraggingACornerResizesIt)
{
    OpenThreeLinks();
    const host::AVDevPoint from = Centre(0);
    host::dispatchDrag(view, {from, {from.x + 10, from.y + 5}, {from.x + 30, from.y + 20}});
    const Box moved = RectOf(0);
    EXPECT_NEAR(moved.left, 130, 1);
    EXPECT_NEAR(moved.right, 230, 1);
    EXPECT_NEAR(moved.top, 610, 1) << "20 pixels down is 20 points lower";
    EXPECT_NEAR(moved.bottom, 580, 1);

    const host::AVDevRect r = view->pageRectToDevice(host::annotRect(annotsOn(doc, 0)[1]));
    // Pressing one pixel inside the bottom-right corner takes that corner's handle (code 3). The
    // pointer ends 50 pixels right of and 30 below the press, so right goes from 350 to 400 and
    // bottom from 600 to 570.
    host::dispatchDrag(view, {{r.right - 1, r.bottom - 1}, {r.right + 20, r.bottom + 10}, {r.right + 49, r.bottom + 29}});
    const Box resized = RectOf(1);
    EXPECT_NEAR(resized.left, 250, 1);
    EXPECT_NEAR(resized.top, 630, 1) << "the opposite corner stays";
    EXPECT_NEAR(resized.right, 400, 1);
    EXPECT_NEAR(resized.bottom, 570, 1);

    // rect holds left, bottom, right, top, so index 0 is link 0's left and index 2 is link 1's
    // right.
    const std::vector<std::vector<ReadLink>> saved = readLinks(save(doc, "moved.pdf"));
    ASSERT_EQ(saved[0].size(), 3u);
    EXPECT_NEAR(saved[0][0].rect[0], 130, 1);
    EXPECT_NEAR(saved[0][1].rect[2], 400, 1);
    EXPECT_EQ(saved[0][0].targetPage, 1) << "the link still leads where it did";
}

TEST_F(LinkTool, OnATurnedPageTheDragIsSavedInPageSpace)
{
    OpenThreeLinks(90);
    // Turned clockwise by 90 degrees: page y grows to the right on screen,
    // page x grows downwards.
    const host::AVDevPoint from = Centre(0);
    // Traced: the device move of (+40, +15) becomes page x +15 (100 to 115, 200 to 215) and page y
    // +40 (600 to 640, 630 to 670).
    host::dispatchDrag(view, {from, {from.x + 40, from.y + 15}});
    const Box moved = RectOf(0);
    EXPECT_NEAR(moved.left, 115, 1);
    EXPECT_NEAR(moved.right, 215, 1);
    EXPECT_NEAR(moved.bottom, 640, 1);
    EXPECT_NEAR(moved.top, 670, 1);
    const std::vector<std::vector<ReadLink>> saved = readLinks(save(doc, "turned.pdf"));
    EXPECT_NEAR(saved[0][0].rect[0], 115, 1);
    EXPECT_NEAR(saved[0][0].rect[1], 640, 1);
    EXPECT_NEAR(saved[0][0].rect[2], 215, 1);
    EXPECT_NEAR(saved[0][0].rect[3], 670, 1);
}

TEST_F(LinkTool, ShiftInsideOneOfSeveralSelectedLinksMovesThemAllLockedOnesToo)
{
    OpenThreeLinks();
    // Link 2 is locked before selecting, and Shift presses still add it, giving three selected
    // links.
    CPDFAnnot(annotsOn(doc, 0)[2]).SetLocked(true);
    host::dispatchClick(view, Centre(0).x, Centre(0).y);
    host::dispatchClick(view, Centre(1).x, Centre(1).y, host::ModifierShift);
    host::dispatchClick(view, Centre(2).x, Centre(2).y, host::ModifierShift);
    ASSERT_EQ(Selected().size(), 3u);
    const host::AVDevPoint from = Centre(1);
    // A Shift drag from the middle link ends 40 pixels left and 10 up, so every link moves, the
    // locked one included. Lefts 100, 250 and 400 become 60, 210 and 360, and tops of 630 become
    // 640.
    host::dispatchDrag(view, {from, {from.x - 20, from.y - 7}, {from.x - 40, from.y - 10}}, host::ModifierShift);
    EXPECT_NEAR(RectOf(0).left, 60, 1);
    EXPECT_NEAR(RectOf(1).left, 210, 1);
    EXPECT_NEAR(RectOf(2).left, 360, 1);
    for (int link = 0; link < 3; ++link)
        EXPECT_NEAR(RectOf(link).top, 640, 1);

    // A plain press selects the locked link alone; dragging it afterwards leaves it where it is.
    host::dispatchClick(view, Centre(2).x, Centre(2).y);
    const host::AVDevPoint locked = Centre(2);
    host::dispatchDrag(view, {locked, {locked.x + 50, locked.y + 50}});
    EXPECT_NEAR(RectOf(2).left, 360, 1) << "a locked link is selected but not moved";
    EXPECT_EQ(Selected(), std::vector<int>{2});
}

TEST_F(LinkTool, PageChangeLeavesAnEmptySelectionAndAnotherToolClearsIt)
{
    OpenThreeLinks();
    host::dispatchClick(view, Centre(0).x, Centre(0).y);
    ASSERT_EQ(Selected().size(), 1u);
    // After moving to page index 1, the selection object remains but belongs to that page and
    // holds no links.
    view->goToPage(1);
    CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->GetPageNum(), 1);
    EXPECT_EQ(selection->GetNofAnnots(), 0);
    view->goToPage(0);
    host::dispatchClick(view, Centre(0).x, Centre(0).y);
    // Choosing the hand tool drops the selection object and leaves the document with no selection
    // type.
    host::setActiveTool(host::toolByName(host::atomFromString(host::HandToolName)), true);
    EXPECT_EQ(UAnnotToolUtils::GetSelection(doc), nullptr);
    EXPECT_EQ(host::docSelectionType(doc), host::NullAtom);
}

// Link 0 has no border and a green colour, link 1 has a one-point red border, and link 2 keeps its
// defaults and is selected by a press. Each pixel is sampled on a link's left edge at its vertical
// middle.
TEST_F(LinkTool, FramesFollowTheLinksBorderColourAndSelectionIsOutlinedInBlue)
{
    OpenThreeLinks();
    // Link 0 without a border, link 1 with a red one.
    const auto annots = annotsOn(doc, 0);
    host::PDLinkBorder none;
    none.width = 0;
    host::setLinkBorder(annots[0], none);
    host::PDLinkBorder thin;
    thin.width = 1;
    host::setLinkBorder(annots[1], thin);
    host::setAnnotColor(annots[1], {host::PDColorSpace::RGB, {host::FixedOne, 0, 0, 0}});
    host::setAnnotColor(annots[0], {host::PDColorSpace::RGB, {0, host::FixedOne, 0, 0}});
    host::dispatchClick(view, Centre(2).x, Centre(2).y);
    // Invalidating the whole view and drawing at once puts the tool's frames into the drawn
    // surface before sampling.
    view->invalidateRect(nullptr);
    view->drawNow();
    const QImage& drawn = view->surface().drawn();
    ASSERT_FALSE(drawn.isNull());
    auto at = [&](int link) {
        const host::AVDevRect r = view->pageRectToDevice(host::annotRect(annots[link]));
        return QColor(drawn.pixel(r.left, (r.top + r.bottom) / 2));
    };
    EXPECT_EQ(at(0), QColor(Qt::black)) << "no border: a black frame whatever its colour";
    EXPECT_EQ(at(1).red(), 255);
    EXPECT_EQ(at(1).green(), 0);
    EXPECT_EQ(at(2).blue(), 255) << "the selected link is outlined in blue";
    EXPECT_EQ(at(2).red(), 0);

    host::setActiveTool(host::toolByName(host::atomFromString(host::HandToolName)), true);
    view->invalidateRect(nullptr);
    view->drawNow();
    const QImage& after = view->surface().drawn();
    const host::AVDevRect r = view->pageRectToDevice(host::annotRect(annots[1]));
    // After switching tools, the drawn image may be empty or transparent at link 1's frame; either
    // counts as no frame.
    EXPECT_TRUE(after.isNull() || qAlpha(after.pixel(r.left, (r.top + r.bottom) / 2)) == 0)
        << "no frames once another tool is chosen";
}

// One link goes to a page and one to the named destination "end". The hints read [page: 3] for the
// first and name the destination for the second. A link whose action is cleared gets "Invalid
// Action".
TEST_F(LinkTool, HintsTellWhereALinkLeads)
{
    testsupport::PdfBuilder builder;
    builder.pages(4).linkToAction(0, 2).linkToNamed(0, "end").namedDestination("end", 3);
    builder.write(folder.file("hints.pdf"));
    host::AVDoc* hints = open(folder.file("hints.pdf"));
    const auto annots = annotsOn(hints, 0);
    EXPECT_EQ(CAnnotTool::AnnotHintText(CPDFAnnot(annots[0])), "[page: 3]");
    EXPECT_EQ(CAnnotTool::AnnotHintText(CPDFAnnot(annots[1])), "[dest: end]");
    host::PDAnnot bare = annots[0];
    host::setLinkAction(bare, {});
    EXPECT_EQ(CAnnotTool::AnnotHintText(CPDFAnnot(bare)), "Invalid Action");
}

TEST_F(LinkTool, TheLinkUnderThePointerCarriesHandlesAndTheCursorTellsWhatAPressDoes)
{
    OpenThreeLinks();
    const auto annots = annotsOn(doc, 0);
    auto handleAt = [&](int link) {
        // The top-left handle reaches 2 pixels outside the link.
        const host::AVDevRect r = view->pageRectToDevice(host::annotRect(annots[link]));
        const QImage& drawn = view->surface().drawn();
        // A handle counts only if the drawn surface exists and the pixel just up and left of the
        // link's top-left corner is blue.
        return !drawn.isNull() && QColor(drawn.pixel(r.left - 1, r.top - 1)) == QColor(Qt::blue);
    };
    auto cursorAt = [&](host::AVDevPoint at) {
        host::dispatchAdjustCursor(view, at.x, at.y);
        return host::currentCursor() ? host::currentCursor()->number() : -1;
    };
    // Hovering over a link's centre gives the move cursor, draws its handles and records it as the
    // hover link.
    EXPECT_EQ(cursorAt(Centre(0)), host::cursors::Move);
    EXPECT_TRUE(handleAt(0));
    ASSERT_NE(CAnnotTool::smHoverAnnot, nullptr);
    const host::AVDevRect r = view->pageRectToDevice(host::annotRect(annots[0]));
    // One pixel inside the bottom-right corner hits corner code 3. One pixel below the top edge's
    // middle hits the top handle, code 5. Both match the cursor table tested above.
    EXPECT_EQ(cursorAt({r.right - 1, r.bottom - 1}), host::cursors::ResizeTopLeftBottomRight);
    EXPECT_EQ(cursorAt({(r.left + r.right) / 2, r.top + 1}), host::cursors::ResizeVertical);

    // Moving to link 1 switches the hover link and invalidates the area of link 0's handles.
    EXPECT_EQ(cursorAt(Centre(1)), host::cursors::Move);
    EXPECT_EQ(static_cast<host::PDAnnot>(*CAnnotTool::smHoverAnnot), annots[1]) << "the handles move to the next link";
    EXPECT_TRUE(handleAt(1));
    EXPECT_TRUE(view->hasInvalidArea()) << "the old handles are to be drawn over";

    // Away from every link the cursor is the plain arrow, not the outside-selection one, and no
    // hover link remains.
    EXPECT_EQ(cursorAt({5, 5}), host::cursors::Arrow);
    EXPECT_EQ(CAnnotTool::smHoverAnnot, nullptr);
}
