// What the bookmark features need of the viewer's bookmark pane: the
// bookmark selected there, and a redraw after the outline changed. The pane
// is not part of this module; until it is wired here, there is never a
// selection and a refresh does nothing beyond the outline's own redraw.
#pragma once

#include "host/outlines.h"
#include "host/pd.h"

namespace bookmarkpane {

// The bookmark selected in the pane of `doc`'s window; the null bookmark
// when none is.
inline host::PDBookmark SelectedBookmark(const host::PDDoc&) { return {}; }

// Asks the pane of `doc`'s window to show the outline again.
inline void Refresh(const host::PDDoc&) {}

} // namespace bookmarkpane
