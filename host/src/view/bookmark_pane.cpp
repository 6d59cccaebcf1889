/*
 * Keeps each open window's bookmark selection and a refresh counter for its bookmark pane, and
 * sends a notification when the selection changes or a refresh is requested. Entries of closed
 * windows are dropped whenever a pane is looked up.
 */
#include "host/view_bookmark_pane.h"

#include <map>

#include "host/view_documents.h"

namespace host {
namespace {

struct PaneState {
    PDBookmark selected;
    uint64_t revision = 0;
};

// Keyed by window; an entry whose document is not the window's any more
// (the window closed and its address came back) counts as empty.
std::map<AVDoc*, PaneState>& panes()
{
    static auto* instance = new std::map<AVDoc*, PaneState>;
    return *instance;
}

void forgetClosedWindows()
{
    auto& all = panes();
    for (auto it = all.begin(); it != all.end();)
        it = isDocOpen(it->first) ? std::next(it) : all.erase(it);
}

PaneState* paneOf(AVDoc* doc)
{
    if (!doc || !isDocOpen(doc))
        return nullptr;
    forgetClosedWindows();
    // Creates an empty entry for a window seen for the first time.
    return &panes()[doc];
}

bool belongsTo(const PDBookmark& bookmark, AVDoc* doc)
{
    // A selection is only valid while it is a live bookmark of the window's current document.
    return !bookmark.isNull() && bookmark.doc() == doc->pdDoc() && bookmarkIsValid(bookmark);
}

} // namespace

PDBookmark selectedBookmark(AVDoc* doc)
{
    PaneState* pane = paneOf(doc);
    if (!pane || !belongsTo(pane->selected, doc))
        return {};
    return pane->selected;
}

void setSelectedBookmark(AVDoc* doc, const PDBookmark& bookmark)
{
    PaneState* pane = paneOf(doc);
    if (!pane)
        return;
    if (!bookmark.isNull() && !belongsTo(bookmark, doc))
        raise(errors::BadParameter, "the bookmark is not an item of this document's outline");
    // The root or a null bookmark clears the selection, and a notification is sent only when the
    // selection changes.
    const PDBookmark chosen = bookmark.isNull() || bookmark.isRoot() ? PDBookmark() : bookmark;
    if (selectedBookmark(doc) == chosen)
        return;
    pane->selected = chosen;
    sendNotification<notify::AVDocBookmarkSelectionDidChange>(doc, chosen);
}

void refreshBookmarkPane(AVDoc* doc)
{
    PaneState* pane = paneOf(doc);
    if (!pane)
        return;
    // The revision rises on each refresh, so a caller can tell whether a pane changed by comparing
    // values.
    ++pane->revision;
    sendNotification<notify::AVDocBookmarkPaneWillRefresh>(doc);
}

uint64_t bookmarkPaneRevision(AVDoc* doc)
{
    PaneState* pane = paneOf(doc);
    return pane ? pane->revision : 0;
}

} // namespace host
