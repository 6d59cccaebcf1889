// What the bookmark features need of the viewer's bookmark pane: the
// bookmark selected there, and a new reading of the outline after it
// changed. A document without a window (a batch run) has neither: no
// selection, and nothing to refresh.
#pragma once

#include "host/outlines.h"
#include "host/pd.h"
#include "host/view_bookmark_pane.h"
#include "host/view_documents.h"

namespace bookmarkpane {

// The bookmark selected in the pane of `doc`'s window; the null bookmark
// when none is.
inline host::PDBookmark SelectedBookmark(const host::PDDoc& doc)
{
    host::AVDoc* window = host::docFromPDDoc(doc);
    return window ? host::selectedBookmark(window) : host::PDBookmark{};
}

// Asks the pane of `doc`'s window to show the outline again.
inline void Refresh(const host::PDDoc& doc)
{
    if (host::AVDoc* window = host::docFromPDDoc(doc))
        host::refreshBookmarkPane(window);
}

} // namespace bookmarkpane
