// The bookmarks pane of a viewer document: the navigation pane beside the
// pages that shows the document's outline. The model is headless; the
// workbench shows it as a tree.
//
// - The selected bookmark: each viewer document has at most one. The pane
//   sets it when the person picks a bookmark; an extension reads it to act
//   on "the selected bookmark" and may set it to show one. A selection
//   that no longer exists (its item was destroyed, or it belongs to
//   another document) reads as the null bookmark.
// - Refresh: the pane does not watch the outline. After an extension has
//   changed the outline it asks for a refresh, and the pane reads the whole
//   outline again (titles, order, open and closed state). The selection is
//   kept when its item is still in the outline.
// - Notifications, sent after the event:
//   AVDocBookmarkSelectionDidChange when the selected bookmark of a
//   document changes (the new one may be null), and
//   AVDocBookmarkPaneWillRefresh when a refresh was asked for.
//
// Going to a bookmark's destination (what a click in the pane does) is
// performAction of view_actions.h with the bookmark's action.
#pragma once

#include "host/notifications.h"
#include "host/outlines.h"
#include "host/view_types.h"

namespace host {

// The null bookmark when none is selected, or for a null document.
PDBookmark selectedBookmark(AVDoc* doc);
// Selects an item of the document's outline; the null bookmark (or the
// root) clears the selection. An item of another document raises
// BadParameter. Sends AVDocBookmarkSelectionDidChange when it changed.
void setSelectedBookmark(AVDoc* doc, const PDBookmark& bookmark);

// Asks the pane to read the document's outline again. A document that is
// not open in the viewer is ignored.
void refreshBookmarkPane(AVDoc* doc);
// Counts the refreshes asked for a document: a pane that saw another
// number reads the outline again.
uint64_t bookmarkPaneRevision(AVDoc* doc);

namespace notify {
struct AVDocBookmarkSelectionDidChange {
    static constexpr int id = 31;
    using Proc = void (*)(AVDoc* doc, PDBookmark selected, void* clientData);
};
struct AVDocBookmarkPaneWillRefresh {
    static constexpr int id = 32;
    using Proc = void (*)(AVDoc* doc, void* clientData);
};
} // namespace notify

} // namespace host
