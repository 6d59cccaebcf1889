// Shapes shared by the viewer model: documents and page views as opaque
// handles, device coordinates and modifier keys.
//
// Device space is the page view's pixel grid: x grows to the right, y grows
// downwards, (0, 0) is the top-left corner of the view's drawing area.
#pragma once

#include <cstdint>

namespace host {

// A document open in the viewer, and the view that shows its pages. Defined
// by the viewer documents; other parts of the viewer only pass them along.
class AVDoc;
class AVPageView;

using AVDevCoord = int32_t;

struct AVDevPoint {
    AVDevCoord x = 0;
    AVDevCoord y = 0;
    bool operator==(const AVDevPoint&) const = default;
};

// left <= right and top <= bottom for a normalised rectangle (top is the
// smaller y).
struct AVDevRect {
    AVDevCoord left = 0;
    AVDevCoord top = 0;
    AVDevCoord right = 0;
    AVDevCoord bottom = 0;
    bool operator==(const AVDevRect&) const = default;
};

// Modifier keys held during a mouse or key event.
enum AVModifierFlags : int16_t {
    ModifierShift = 0x1,
    ModifierControl = 0x2, // Ctrl on Linux, the command key elsewhere
    ModifierAlt = 0x4,
};

} // namespace host
