/*
 * Keeps one process-wide list of view tools, which always holds a built-in hand, and sends view
 * events to whichever tool is active. Registration accepts a tool only if it reports a type that
 * no registered tool already reports. Switching tools runs the old tool's deactivate and then the
 * new tool's activate through callPlugin. A tool chosen without persistence serves one click or
 * drag, and then endOfClick returns to the tool it replaced. During a drag, the tool drains a
 * queue of path points through mouseIsStillDown and mousePosition, unless a MouseSource set with
 * setMouseSource answers those calls instead.
 */
#include "host/view_tools.h"

#include <algorithm>
#include <deque>

#include "host/view_actions.h"
#include "host/view_alerts.h"
#include "host/view_cursors.h"
#include "registries.h"

namespace host {
namespace {

ASAtom handToolType(AVTool) { return atomFromString(HandToolName); }

// The hand follows the link under a click; elsewhere the click is left to
// the view (which drags the page).
bool handToolClick(AVTool, AVPageView* view, AVDevCoord x, AVDevCoord y, int16_t, int16_t clickCount)
{
    // A repeat click never follows a link; it only claims the click when a link lies under the
    // point, so a double click does not follow the same link twice.
    if (clickCount > 1)
        return !linkAtPoint(view, {x, y}).isNull();
    return followLinkAt(view, {x, y});
}

struct ToolState {
    // Lives inside the state, so &hand stays valid for the program's life, and the hand can never
    // be unregistered.
    AVToolRec hand;
    // Kept in registration order with the hand first, so toolByName returns the earliest tool of a
    // type.
    std::vector<AVTool> tools;
    AVTool active = nullptr;
    // The tool to go back to after a one-click tool has served its click.
    AVTool previous = nullptr;
    // True when neither the caller nor the tool asked for persistence; endOfClick then switches
    // back.
    bool oneClick = false;

    // The drag path after its first point; each mouseIsStillDown call takes one point from the
    // front.
    std::deque<AVDevPoint> pendingMoves;
    AVDevPoint mouse;
    MouseSource source;

    ToolState()
    {
        hand.getType = &handToolType;
        hand.doClick = &handToolClick;
        tools.push_back(&hand);
        active = &hand;
    }
};

ToolState& state()
{
    // Allocated on first use and never deleted, so no destructor runs for it at exit.
    static ToolState* instance = new ToolState;
    return *instance;
}

bool isRegistered(AVTool tool)
{
    const auto& tools = state().tools;
    return tool && std::find(tools.begin(), tools.end(), tool) != tools.end();
}

bool isEnabled(AVTool tool) { return askPlugin(tool->computeEnabled, tool->computeEnabledData, true); }

bool callsItselfPersistent(AVTool tool)
{
    // A tool without an isPersistent callback is persistent only if the caller says so.
    if (!tool->isPersistent)
        return false;
    bool persistent = false;
    callPlugin([&] { persistent = tool->isPersistent(tool); });
    return persistent;
}

void switchTo(AVTool tool, bool persistent)
{
    ToolState& s = state();
    AVTool old = s.active;
    if (old && old->deactivate)
        callPlugin([&] { old->deactivate(old); });
    // Records the outgoing tool even if it is about to be unregistered; unregisterTool clears it
    // afterwards.
    s.previous = old;
    s.active = tool;
    // Example: setActiveTool(zoom, false) where zoom has no isPersistent gives oneClick true, so
    // the next click or drag ends back on the previous tool.
    s.oneClick = !persistent && !callsItselfPersistent(tool);
    if (tool->activate)
        callPlugin([&] { tool->activate(tool, persistent); });
}

// After a click: a one-click tool hands over to the tool it replaced.
void endOfClick()
{
    ToolState& s = state();
    if (!s.oneClick)
        return;
    // previous is null after its tool was unregistered, and isRegistered(nullptr) is false, so the
    // hand takes over.
    AVTool back = isRegistered(s.previous) ? s.previous : &s.hand;
    // The return is persistent, so the restored tool keeps the tool after this one.
    switchTo(back, true);
}

template <typename Call>
bool toActiveTool(Call&& call)
{
    AVTool tool = state().active;
    bool handled = false;
    // With no active tool the event counts as unhandled.
    if (tool)
        callPlugin([&] { handled = call(tool); });
    return handled;
}

} // namespace

bool registerTool(AVTool tool)
{
    // Rejects null, a tool without getType, and a second registration of the same record.
    if (!tool || !tool->getType || isRegistered(tool))
        return false;
    const ASAtom type = toolType(tool);
    // A null type or a type already taken also fails, so types stay unique among registered tools.
    if (type == NullAtom || toolByName(type))
        return false;
    state().tools.push_back(tool);
    return true;
}

void unregisterTool(AVTool tool)
{
    ToolState& s = state();
    if (tool == &s.hand || !isRegistered(tool))
        return;
    // The removed tool is deactivated while it is still in the list; switchTo then records it as
    // previous, which the check below clears.
    if (s.active == tool)
        switchTo(&s.hand, true);
    s.tools.erase(std::remove(s.tools.begin(), s.tools.end(), tool), s.tools.end());
    if (s.previous == tool)
        s.previous = nullptr;
}

AVTool toolByName(ASAtom type)
{
    if (type == NullAtom)
        return nullptr;
    // A linear scan that calls each tool's getType through callPlugin.
    for (AVTool tool : state().tools)
        if (toolType(tool) == type)
            return tool;
    return nullptr;
}

ASAtom toolType(AVTool tool)
{
    if (!tool || !tool->getType)
        return NullAtom;
    ASAtom type = NullAtom;
    callPlugin([&] { type = tool->getType(tool); });
    return type;
}

const std::vector<AVTool>& registeredTools() { return state().tools; }

AVTool activeTool() { return state().active; }

bool setActiveTool(AVTool tool, bool persistent)
{
    if (!isRegistered(tool) || !isEnabled(tool))
        return false;
    ToolState& s = state();
    // Reselecting the active tool runs neither deactivate nor activate; it only updates oneClick.
    if (tool == s.active) {
        s.oneClick = !persistent && !callsItselfPersistent(tool);
        return true;
    }
    switchTo(tool, persistent);
    return true;
}

bool dispatchClick(AVPageView* view, AVDevCoord x, AVDevCoord y, int16_t flags, int16_t clickCount)
{
    ToolState& s = state();
    // With no source set, a tool that polls mouseIsStillDown during a plain click gets false at
    // once.
    s.pendingMoves.clear();
    s.mouse = {x, y};
    const bool handled = toActiveTool([&](AVTool tool) {
        return tool->doClick && tool->doClick(tool, view, x, y, flags, clickCount);
    });
    // Runs whether or not the tool handled the click.
    endOfClick();
    return handled;
}

bool dispatchDrag(AVPageView* view, const std::vector<AVDevPoint>& path, int16_t flags)
{
    if (path.empty())
        return false;
    ToolState& s = state();
    s.mouse = path.front();
    // Example: path {A, B, C} starts with mouse at A and queues B and C; two polls move the mouse
    // to B and then C, and a third poll returns false.
    s.pendingMoves.assign(path.begin() + 1, path.end());
    const AVDevPoint start = path.front();
    const bool handled = toActiveTool([&](AVTool tool) {
        return tool->doClick && tool->doClick(tool, view, start.x, start.y, flags, 1);
    });
    // The button is up after the drag, whether the tool polled it or not.
    s.pendingMoves.clear();
    s.mouse = path.back();
    endOfClick();
    return handled;
}

// No endOfClick here, so a one-click tool stays active after a right click.
bool dispatchRightClick(AVPageView* view, AVDevCoord x, AVDevCoord y, int16_t flags, int16_t clickCount)
{
    ToolState& s = state();
    s.pendingMoves.clear();
    s.mouse = {x, y};
    return toActiveTool([&](AVTool tool) {
        return tool->doRightClick && tool->doRightClick(tool, view, x, y, flags, clickCount);
    });
}

bool dispatchKeyDown(uint16_t key, int16_t flags)
{
    return toActiveTool([&](AVTool tool) { return tool->doKeyDown && tool->doKeyDown(tool, key, flags); });
}

bool dispatchAdjustCursor(AVPageView* view, AVDevCoord x, AVDevCoord y)
{
    state().mouse = {x, y};
    const bool handled =
        toActiveTool([&](AVTool tool) { return tool->adjustCursor && tool->adjustCursor(tool, view, x, y); });
    // An unhandled position gets the standard arrow cursor.
    if (!handled)
        setCursor(standardCursor(cursors::Arrow));
    return handled;
}

bool mouseIsStillDown()
{
    ToolState& s = state();
    // A set source answers instead of the queue, and the queue is left untouched.
    if (s.source.stillDown)
        return s.source.stillDown();
    if (s.pendingMoves.empty())
        return false;
    s.mouse = s.pendingMoves.front();
    s.pendingMoves.pop_front();
    return true;
}

AVDevPoint mousePosition(AVPageView* view)
{
    ToolState& s = state();
    if (s.source.position)
        return s.source.position(view);
    return s.mouse;
}

void setMouseSource(MouseSource source) { state().source = std::move(source); }

void forgetTools()
{
    ToolState& s = state();
    // Resets to the hand alone without calling the active tool's deactivate; pending moves and the
    // mouse source are kept.
    s.tools.assign(1, &s.hand);
    s.active = &s.hand;
    s.previous = nullptr;
    s.oneClick = false;
}

} // namespace host
