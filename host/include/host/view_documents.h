// Viewer documents: the documents open in the viewer, and the front one.
#pragma once

#include "host/view_types.h"

namespace host {

// The front (active) viewer document; null when none is open.
AVDoc* activeDoc();
// Brings a document to the front (null: no front document).
void setActiveDoc(AVDoc* doc);

} // namespace host
