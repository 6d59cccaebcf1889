// The bookmarks pane: the front document's outline as a tree beside the
// pages, over the host's bookmark-pane model (host/view_bookmark_pane.h).
//
// Items open and close as the outline stores them, in the colour and style
// each bookmark has; opening or closing one in the pane changes only the
// pane. Choosing an item makes it the host's selected bookmark; a click on
// it also goes to its destination. The pane reads the outline again when
// another document comes to the front, when a refresh is asked for, and
// once the events of the moment are handled after the host announced a
// change to the outline or the pages; a selection made through the host
// shows here.
#pragma once

#include <QDockWidget>
#include <cstdint>
#include <vector>

#include "CommandRunner.h"
#include "host/outlines.h"

class QTreeWidget;
class QTreeWidgetItem;

namespace host {
class AVDoc;
}

namespace workbench {

class BookmarkPane : public QDockWidget {
    Q_OBJECT
public:
    explicit BookmarkPane(CommandRunner run, QWidget* parent = nullptr);
    ~BookmarkPane() override;

    // Shows the outline of this document (null: none).
    void showDocument(host::AVDoc* doc);
    host::AVDoc* document() const { return m_doc; }
    // Reads the outline again when a refresh was asked for since the last
    // reading.
    void refresh();
    // A long job's progress operation has ended: an outline it changed is
    // read again now (while it runs, changes are only noted).
    void progressEnded();
    // Whether the document has an outline or asks to be shown with it.
    static bool wantsPane(host::AVDoc* doc);

    QTreeWidget* tree() const { return m_tree; }
    // The tree item of a bookmark; null when it is not shown.
    QTreeWidgetItem* itemOf(const host::PDBookmark& bookmark) const;
    host::PDBookmark bookmarkOf(const QTreeWidgetItem* item) const;

signals:
    // A click went to a bookmark's destination.
    void navigated();

private:
    void reload();
    // The outline's items down to the levels a walk reads, and a line
    // saying so below them when the outline goes deeper.
    void addOutline(const host::PDDoc& doc);
    static void showLooks(QTreeWidgetItem* item, const host::PDBookmark& bookmark);
    void showSelection();
    void chosen(QTreeWidgetItem* item);
    void clicked(QTreeWidgetItem* item);

    static void selectionDidChange(host::AVDoc* doc, host::PDBookmark selected, void* clientData);
    static void paneWillRefresh(host::AVDoc* doc, void* clientData);
    static void docWillClose(host::AVDoc* doc, void* clientData);
    static void outlineDidChange(host::PDDoc doc, void* clientData);

    CommandRunner m_run;
    QTreeWidget* m_tree;
    host::AVDoc* m_doc = nullptr;
    // The bookmark of each item, by the index kept in the item.
    std::vector<host::PDBookmark> m_bookmarks;
    uint64_t m_seenRevision = 0;
    bool m_showingSelection = false;
    bool m_reloadQueued = false;
};

} // namespace workbench
