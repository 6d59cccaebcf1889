// Tools: the active tool receives the clicks, drags, keys and cursor moves
// on page views. A tool is a record of procedures that the host calls with
// the record itself; the record is the plug-in's and must stay valid while
// it is registered.
//
// A procedure that answers false (or is missing) leaves the event to the
// host. Headless, events come from dispatch calls; a drag is a press, a
// path of mouse positions that the tool polls, and a release.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "host/core.h"
#include "host/view_types.h"

namespace host {

struct AVToolRec;
using AVTool = AVToolRec*;

struct AVToolRec {
    uint32_t size = sizeof(AVToolRec);
    void (*activate)(AVTool tool, bool persistent) = nullptr;
    void (*deactivate)(AVTool tool) = nullptr;
    bool (*doKeyDown)(AVTool tool, uint16_t key, int16_t flags) = nullptr;
    ASAtom (*getType)(AVTool tool) = nullptr;
    bool (*isPersistent)(AVTool tool) = nullptr;
    bool (*computeEnabled)(void* clientData) = nullptr;
    void* computeEnabledData = nullptr;
    bool (*doClick)(AVTool tool, AVPageView* view, AVDevCoord x, AVDevCoord y, int16_t flags, int16_t clickCount) = nullptr;
    bool (*adjustCursor)(AVTool tool, AVPageView* view, AVDevCoord x, AVDevCoord y) = nullptr;
    bool (*doRightClick)(AVTool tool, AVPageView* view, AVDevCoord x, AVDevCoord y, int16_t flags, int16_t clickCount) = nullptr;
};

// The host's own tool, active until another is set. A click on a link
// follows it (performAction of view_actions.h); other clicks it leaves to
// the view.
constexpr const char* HandToolName = "Hand";

// Registers by address. A tool without getType, or whose type another
// registered tool already has, is refused (false).
bool registerTool(AVTool tool);
void unregisterTool(AVTool tool);
// The registered tool of that type, or null.
AVTool toolByName(ASAtom type);
ASAtom toolType(AVTool tool);
const std::vector<AVTool>& registeredTools();

AVTool activeTool();
// Deactivates the current tool and activates `tool`. A tool that is not
// registered, or whose enable procedure answers false, is refused (false).
// A tool set with `persistent` false that does not call itself persistent
// serves one click; then the previous tool is active again.
bool setActiveTool(AVTool tool, bool persistent);

// ---- Events to the active tool; each answers whether the tool handled it.
bool dispatchClick(AVPageView* view, AVDevCoord x, AVDevCoord y, int16_t flags = 0, int16_t clickCount = 1);
// The button goes down at path[0]; while the tool polls, the mouse moves
// along the rest of the path, then the button is released.
bool dispatchDrag(AVPageView* view, const std::vector<AVDevPoint>& path, int16_t flags = 0);
bool dispatchRightClick(AVPageView* view, AVDevCoord x, AVDevCoord y, int16_t flags = 0, int16_t clickCount = 1);
bool dispatchKeyDown(uint16_t key, int16_t flags = 0);
// When the tool does not set a cursor, the host sets the arrow.
bool dispatchAdjustCursor(AVPageView* view, AVDevCoord x, AVDevCoord y);

// ---- Mouse polling inside a click procedure -----------------------------
// Whether the button is still down; each true answer moves the mouse to its
// next position.
bool mouseIsStillDown();
// The mouse position in the device space of a page view.
AVDevPoint mousePosition(AVPageView* view);

// Where polling gets its answers. The headless source plays the path of the
// current dispatch; the workbench installs one that reads the real mouse.
struct MouseSource {
    std::function<bool()> stillDown;
    std::function<AVDevPoint(AVPageView*)> position;
};
// Empty functions restore the headless source.
void setMouseSource(MouseSource source);

} // namespace host
