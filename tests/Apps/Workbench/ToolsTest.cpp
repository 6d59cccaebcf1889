// Tools in the page view: clicks, double clicks, drags, right clicks, keys
// and cursor requests reach the active tool in the view's device space;
// what tools and annotation handlers draw shows over the page; the hand
// tool drags the page.
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

#include "PdfFixtures.h"
#include "ViewCommands.h"
#include "WorkbenchFixture.h"
#include "host/cos.h"
#include "host/menus.h"
#include "host/pd.h"
#include "host/view_annot_handlers.h"
#include "host/view_cursors.h"
#include "host/view_drawing.h"
#include "host/view_tools.h"

using namespace workbenchtest;

namespace {

// Each test works on handbook.pdf opened by the fixture, with mouse input sent to the page view's
// viewport and keys to the page view itself. A RecordingTool makes itself the active tool when it
// is built and unregisters when it goes out of scope, so each test that builds one sees every
// event it receives. For drags, the tool's click procedure keeps running while it polls the mouse,
// and a queue of scripted mouse events stands in for the person's hand between polls. For the
// context menu, a zero-interval timer waits for the pop-up and picks an item while the right click
// is still being handled. The last test builds no recorder, so it checks the default hand tool.
struct Click {
    host::AVPageView* view;
    host::AVDevPoint at;
    int16_t flags;
    int16_t count;
};

// A tool that records what it receives; its record comes first so that the
// procedures find the recorder from the record they are given.
struct RecordingTool {
    host::AVToolRec record;
    std::vector<Click> clicks, rightClicks;
    std::vector<host::AVDevPoint> cursorRequests, polled;
    std::vector<uint16_t> keys;
    // When true, click() stays inside the tool's click procedure and records the mouse position on
    // every poll until the host reports the button up.
    bool pollWhileDown = false;
    // What the person does after each poll while the button is down.
    std::deque<std::function<void()>> afterPoll;
    // When true, click() paints a red 20 by 20 square with its corner at the click point; a click
    // at (300, 300) fills (300, 300) to (320, 320), which the drawing test samples at (310, 310).
    bool drawOnClick = false;

    // The host is given the address of `record`, so a RecordingTool must stay where it was built
    // for as long as it is registered, and must not be copied or moved.
    RecordingTool()
    {
        record.getType = [](host::AVTool) { return host::atomFromString("Test:RecordingTool"); };
        record.isPersistent = [](host::AVTool) { return true; };
        record.doClick = [](host::AVTool tool, host::AVPageView* view, host::AVDevCoord x, host::AVDevCoord y,
                            int16_t flags, int16_t count) { return of(tool).click(view, x, y, flags, count); };
        record.doRightClick = [](host::AVTool tool, host::AVPageView* view, host::AVDevCoord x, host::AVDevCoord y,
                                 int16_t flags, int16_t count) {
            of(tool).rightClicks.push_back({view, {x, y}, flags, count});
            return true;
        };
        record.doKeyDown = [](host::AVTool tool, uint16_t key, int16_t) {
            of(tool).keys.push_back(key);
            return true;
        };
        record.adjustCursor = [](host::AVTool tool, host::AVPageView*, host::AVDevCoord x, host::AVDevCoord y) {
            of(tool).cursorRequests.push_back({x, y});
            // The cursor set here is what the first test reads back from the viewport as
            // Qt::SizeAllCursor.
            host::setCursor(host::standardCursor(host::cursors::Move));
            return true;
        };
        host::registerTool(&record);
        host::setActiveTool(&record, true);
    }
    ~RecordingTool() { host::unregisterTool(&record); }

    static RecordingTool& of(host::AVTool tool) { return *reinterpret_cast<RecordingTool*>(tool); }

    bool click(host::AVPageView* view, host::AVDevCoord x, host::AVDevCoord y, int16_t flags, int16_t count)
    {
        clicks.push_back({view, {x, y}, flags, count});
        if (drawOnClick) {
            const host::PDColorValue red{host::PDColorSpace::RGB, {host::FixedOne, 0, 0, 0}};
            host::pageViewSetColor(view, &red);
            host::pageViewDrawRect(view, {x, y, x + 20, y + 20});
        }
        // Each pass records the position first and then runs one scripted action, so each poll
        // sees the effect of the action before it. Three actions give polls at (150,200),
        // (160,210) and (200,260); after the release, mouseIsStillDown() is false and the loop
        // ends.
        while (pollWhileDown && host::mouseIsStillDown()) {
            polled.push_back(host::mousePosition(view));
            if (!afterPoll.empty()) {
                afterPoll.front()();
                afterPoll.pop_front();
            }
        }
        return true;
    }
};

// A mouse event that reaches `target` while a tool polls.
std::function<void()> mouse(QWidget* target, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    // The lambda captures by value, so it can run later, during a poll, after mouse() has
    // returned.
    return [=] {
        // The button that changes is always the left one; `buttons` gives the buttons held after
        // the event, so a release passes Qt::NoButton.
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    };
}

// Runs `act` on the pop-up menu once it is up.
void whenPopupShows(std::function<void(QMenu*)> act)
{
    // A zero-interval timer fires on each pass of whatever event loop is running. On the first
    // tick that finds a visible QMenu, it stops and deletes itself, so `act` runs only once.
    auto* watch = new QTimer;
    QObject::connect(watch, &QTimer::timeout, [watch, act] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup || !popup->isVisible())
            return;
        watch->stop();
        watch->deleteLater();
        act(popup);
    });
    watch->start(0);
}

class ToolsTest : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        ASSERT_TRUE(window->openFile(QString::fromStdString(sample("handbook.pdf"))));
        // Mouse events go to this viewport, while key events go to the page view widget itself.
        viewport = front()->pageView()->viewport();
    }
    QWidget* viewport = nullptr;
};

TEST_F(ToolsTest, TheActiveToolGetsClicksKeysAndCursorRequestsInDeviceSpace)
{
    RecordingTool tool;
    // The Shift modifier has to arrive as host::ModifierShift, and a single click as a count of 1.
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::ShiftModifier, QPoint(150, 200));
    ASSERT_EQ(tool.clicks.size(), 1u);
    EXPECT_EQ(tool.clicks[0].view, frontView());
    EXPECT_EQ(tool.clicks[0].at, (host::AVDevPoint{150, 200}));
    EXPECT_EQ(tool.clicks[0].flags, host::ModifierShift);
    EXPECT_EQ(tool.clicks[0].count, 1);
    // Device space is the model's: the same point on the page both ways.
    const host::ASFixedPoint onPage = frontView()->devicePointToPage({150, 200});
    EXPECT_EQ(frontView()->pagePointToDevice(onPage), (host::AVDevPoint{150, 200}));

    // A double click at the same point reaches the tool again, this time with a count of 2.
    QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(150, 200));
    EXPECT_EQ(tool.clicks.back().count, 2);

    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(40, 60));
    ASSERT_EQ(tool.rightClicks.size(), 1u);
    EXPECT_EQ(tool.rightClicks[0].at, (host::AVDevPoint{40, 60}));

    QTest::keyClick(front()->pageView(), Qt::Key_A);
    ASSERT_EQ(tool.keys.size(), 1u);
    EXPECT_EQ(tool.keys[0], 'a');
    const int pageBefore = frontView()->pageNumber();
    // PageDown would otherwise turn the page. The tool's key procedure returns true, so the page
    // number stays the same.
    QTest::keyClick(front()->pageView(), Qt::Key_PageDown);
    EXPECT_EQ(frontView()->pageNumber(), pageBefore) << "the tool took the key";

    QTest::mouseMove(viewport, QPoint(77, 88));
    ASSERT_FALSE(tool.cursorRequests.empty());
    EXPECT_EQ(tool.cursorRequests.back(), (host::AVDevPoint{77, 88}));
    EXPECT_EQ(viewport->cursor().shape(), Qt::SizeAllCursor);
}

TEST_F(ToolsTest, ADragIsPolledUntilTheButtonComesUp)
{
    RecordingTool tool;
    tool.pollWhileDown = true;
    // The person moves and lets go while the tool polls.
    tool.afterPoll = {
        mouse(viewport, QEvent::MouseMove, {160, 210}, Qt::LeftButton),
        mouse(viewport, QEvent::MouseMove, {200, 260}, Qt::LeftButton),
        mouse(viewport, QEvent::MouseButtonRelease, {200, 260}, Qt::NoButton),
    };
    // mousePress returns only after the polling loop in click() has finished, so the checks below
    // already see the whole drag.
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(150, 200));
    ASSERT_EQ(tool.clicks.size(), 1u);
    // Each poll sees where the mouse is; the release ends the polling.
    const std::vector<host::AVDevPoint> where = {{150, 200}, {160, 210}, {200, 260}};
    EXPECT_EQ(tool.polled, where);
    // The release was the last scripted action, so an empty queue shows that the polling stopped
    // no earlier than the release.
    EXPECT_TRUE(tool.afterPoll.empty());
    const bool down = host::mouseIsStillDown();
    EXPECT_FALSE(down) << "no page view holds the button now";
}

TEST_F(ToolsTest, WhatAToolDrawsShowsOverThePageUntilTheViewIsDrawnAgain)
{
    RecordingTool tool;
    tool.drawOnClick = true;
    QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    QImage shown = viewport->grab().toImage();
    EXPECT_EQ(shown.pixelColor(310, 310), QColor(Qt::red));

    // Invalidating the whole view and refreshing it repaints the page, which covers the tool's
    // square.
    frontView()->invalidateRect(nullptr);
    front()->pageView()->refresh();
    shown = viewport->grab().toImage();
    EXPECT_NE(shown.pixelColor(310, 310), QColor(Qt::red));
}

// A handler that draws its annotations as page marks: a white box with a
// black frame.
struct MarkHandler {
    host::AVAnnotHandlerRec record;
    int draws = 0;
    MarkHandler()
    {
        record.getType = [](host::AVAnnotHandler) { return host::atomFromString("Test:Mark"); };
        record.draw = [](host::AVAnnotHandler handler, const host::CosObj& annot, host::AVPageView* view) {
            ++reinterpret_cast<MarkHandler*>(handler)->draws;
            const host::AVDevRect box = host::annotViewBBox(view, annot);
            const host::PDColorValue white{host::PDColorSpace::RGB, {host::FixedOne, host::FixedOne, host::FixedOne, 0}};
            host::pageViewSetColor(view, &white);
            host::pageViewDrawRect(view, box);
            host::pageViewSetColor(view, nullptr);
            host::pageViewDrawRectOutline(view, box, 2, nullptr, 0);
        };
        host::registerAnnotHandler(&record);
    }
    ~MarkHandler() { host::unregisterAnnotHandler(&record); }
};

TEST_F(ToolsTest, AnnotationHandlersDrawTheirMarksOnThePage)
{
    MarkHandler handler;
    const host::PDDoc doc = front()->doc()->pdDoc();
    const host::PDPage page = host::acquirePage(doc, 0);
    const host::CosDoc cos = host::cosDocOf(doc);
    const host::CosObj annot = host::cosNewDict(cos, true);
    host::cosDictPut(annot, "Type", host::cosNewName(cos, false, host::atomFromString("Annot")));
    // The Subtype is set to the same atom as the handler's type, so that this annotation is drawn
    // by MarkHandler.
    host::cosDictPut(annot, "Subtype", host::cosNewName(cos, false, host::atomFromString("Test:Mark")));
    host::cosDictPut(annot, "P", page.dict());
    const host::CosObj rect = host::cosNewArray(cos, false);
    // The Rect is [100 500 300 700]; annotViewBBox later gives its box in device space.
    for (int value : {100, 500, 300, 700})
        host::cosArrayInsert(rect, host::cosArrayLength(rect), host::cosNewInteger(cos, false, value));
    host::cosDictPut(annot, "Rect", rect);
    const host::CosObj annots = host::cosNewArray(cos, false);
    host::cosArrayInsert(annots, 0, annot);
    host::cosDictPut(page.dict(), "Annots", annots);

    window->updateFromHost();
    EXPECT_GT(handler.draws, 0);
    const QRect box = host::qrectOfDeviceRect(host::annotViewBBox(frontView(), annot));
    const QImage shown = viewport->grab().toImage();
    // The left edge of the box lies on the 2-pixel frame, so that pixel should be black, while the
    // centre lies in the white fill.
    EXPECT_EQ(qGray(shown.pixel(box.left(), box.center().y())), 0) << "the frame";
    EXPECT_EQ(qGray(shown.pixel(box.center())), 255) << "the white inside";
}

// The procedures below capture nothing, so they reach the counter and the menu through these
// globals.
int gContextRuns = 0;
host::AVMenu* gContextMenu = nullptr;

TEST_F(ToolsTest, ARightClickMenuPopsUpAtThePointAndRunsTheItemPicked)
{
    gContextMenu = host::menuNew("Links", "Test::ContextMenu");
    host::AVMenuItem* copy = host::menuItemNew("Copy Links", "Test::ContextCopy");
    copy->setExecuteProc([](void*) { ++gContextRuns; }, nullptr);
    gContextMenu->addItem(host::menuItemNew("Properties", "Test::ContextProperties"));
    gContextMenu->addItem(copy);
    RecordingTool tool;
    // The right-click procedure is replaced after the tool is built, so that it pops the menu up
    // at the click's device point.
    tool.record.doRightClick = [](host::AVTool, host::AVPageView* view, host::AVDevCoord x, host::AVDevCoord y, int16_t,
                                  int16_t) { return host::popUpMenu(gContextMenu, view, x, y) != nullptr; };

    QPoint shownAt;
    // The watcher is armed before the click because the checks right after mouseClick expect the
    // item to have run already, so the pick happens while the click is still being handled.
    whenPopupShows([&](QMenu* popup) {
        shownAt = popup->pos();
        // The person picks the second item.
        popup->setActiveAction(popup->actions().value(1));
        QTest::keyClick(popup, Qt::Key_Return);
    });
    QTest::mouseClick(viewport, Qt::RightButton, Qt::NoModifier, QPoint(120, 140));
    EXPECT_EQ(gContextRuns, 1);
    EXPECT_EQ(shownAt, viewport->mapToGlobal(QPoint(120, 140)));
}

TEST_F(ToolsTest, TheHandToolDragsThePage)
{
    // No RecordingTool is built here, so the hand tool must already be the active tool.
    ASSERT_EQ(host::toolType(host::activeTool()), host::atomFromString(host::HandToolName));
    // Continuous mode gives the vertical scroll bar enough range to move from 500 to 600.
    window->applyToFront(workbench::ViewCommand::Continuous);
    QScrollBar* bar = front()->pageView()->verticalScrollBar();
    bar->setValue(500);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(300, 300));
    // Dragging 100 pixels up, from y 300 to y 200, scrolls the view down by 100, from 500 to 600,
    // both on the scroll bar and in the model's scroll position.
    QMouseEvent move(QEvent::MouseMove, QPointF(300, 200), viewport->mapToGlobal(QPointF(300, 200)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, QPoint(300, 200));
    EXPECT_EQ(bar->value(), 600);
    EXPECT_EQ(frontView()->scrollPosition().y, 600);
}

} // namespace
