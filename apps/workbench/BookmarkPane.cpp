/*
 * Shows the front document's outline as a tree in a dock pane and keeps it in step with the host.
 * reload clears the tree and m_bookmarks, walks the outline through addOutline, records the pane
 * revision and shows the host's selected bookmark; each item keeps an index into m_bookmarks,
 * which bookmarkOf maps back to its bookmark. The host notifications registered in the
 * constructor, each with the pane as client data, drive reload and showSelection. Outline and page
 * changes are gathered into one queued reload that waits until no progress operation runs, and
 * m_showingSelection keeps the tree's own current-item signal from sending a selection back to the
 * host.
 */
#include "BookmarkPane.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <algorithm>
#include <limits>

#include "host/outline_depth.h"
#include "host/outlines.h"
#include "host/pd.h"
#include "host/view_actions.h"
#include "host/view_bookmark_pane.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace workbench {
namespace {

// The same owner atom is passed when registering and unregistering, so each unregister call
// matches its register.
host::ASAtom owner() { return host::atomFromString("Orvindale:BookmarkPane"); }

// Item data role holding the index into m_bookmarks; the depth note stores the largest qulonglong,
// which maps to no bookmark.
constexpr int kBookmarkRole = Qt::UserRole + 1;

} // namespace

BookmarkPane::BookmarkPane(CommandRunner run, QWidget* parent)
    : QDockWidget(tr("Bookmarks"), parent), m_run(std::move(run)), m_tree(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("bookmarkPane"));
    m_tree->setObjectName(QStringLiteral("bookmarkTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
    m_tree->setExpandsOnDoubleClick(false);
    setWidget(m_tree);
    // A change of current item only sets the host's selection; a click or activation also runs the
    // bookmark's action.
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { chosen(item); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { clicked(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) { clicked(item); });
    host::registerNotification<host::notify::AVDocBookmarkSelectionDidChange>(selectionDidChange, owner(), this);
    host::registerNotification<host::notify::AVDocBookmarkPaneWillRefresh>(paneWillRefresh, owner(), this);
    host::registerNotification<host::notify::AVDocWillClose>(docWillClose, owner(), this);
    host::registerNotification<host::notify::PDDocOutlineDidChange>(outlineDidChange, owner(), this);
    // Page changes take the same path as outline changes, through outlineDidChange.
    host::registerNotification<host::notify::PDDocPagesDidChange>(outlineDidChange, owner(), this);
}

BookmarkPane::~BookmarkPane()
{
    host::unregisterNotification<host::notify::AVDocBookmarkSelectionDidChange>(selectionDidChange, owner(), this);
    host::unregisterNotification<host::notify::AVDocBookmarkPaneWillRefresh>(paneWillRefresh, owner(), this);
    host::unregisterNotification<host::notify::AVDocWillClose>(docWillClose, owner(), this);
    host::unregisterNotification<host::notify::PDDocOutlineDidChange>(outlineDidChange, owner(), this);
    host::unregisterNotification<host::notify::PDDocPagesDidChange>(outlineDidChange, owner(), this);
}

bool BookmarkPane::wantsPane(host::AVDoc* doc)
{
    if (!doc || !host::isDocOpen(doc))
        return false;
    const host::PDDoc& pdDoc = doc->pdDoc();
    return host::pageMode(pdDoc) == host::PageMode::UseOutlines ||
           host::bookmarkHasChildren(host::outlineRoot(pdDoc));
}

void BookmarkPane::showDocument(host::AVDoc* doc)
{
    // The same non-null document needs no reading; a null document always reloads, which empties
    // the tree.
    if (doc == m_doc && doc)
        return;
    m_doc = doc;
    reload();
}

void BookmarkPane::refresh()
{
    // Only a revision other than the one recorded at the last reload reads the outline again.
    if (m_doc && host::bookmarkPaneRevision(m_doc) != m_seenRevision)
        reload();
}

void BookmarkPane::reload()
{
    m_reloadQueued = false;
    // Clearing the tree changes its current item; the flag keeps chosen from passing that to the
    // host, and the cleared list restarts the indices at zero.
    m_showingSelection = true;
    m_tree->clear();
    m_bookmarks.clear();
    m_showingSelection = false;
    // A document closed meanwhile is dropped, leaving the pane empty.
    if (!m_doc || !host::isDocOpen(m_doc)) {
        m_doc = nullptr;
        return;
    }
    m_seenRevision = host::bookmarkPaneRevision(m_doc);
    addOutline(m_doc->pdDoc());
    showSelection();
}

void BookmarkPane::addOutline(const host::PDDoc& doc)
{
    // The outline is read once per reload, a level at a time from a list of
    // its own; the host ends every walk even on outlines that come back on
    // themselves, and goes no deeper than the levels it reads.
    // The item of each level above the one being read, and whether its
    // bookmark is open.
    std::vector<std::pair<QTreeWidgetItem*, bool>> parents;
    host::forEachBookmark(host::outlineRoot(doc), [&](const host::PDBookmark& bookmark, int depth) {
        // Cutting the list to `depth` keeps the chain of ancestors: after items at depths 0, 1 and
        // 2, a bookmark at depth 1 leaves one entry, so its item goes under the depth-0 item; at
        // depth 0 the list empties and the item goes at the tree's root.
        parents.resize(std::min(static_cast<size_t>(depth), parents.size()));
        auto* item = parents.empty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents.back().first);
        item->setText(0, QString::fromStdString(host::bookmarkTitle(bookmark)));
        // The index is taken before push_back, so it equals the position the bookmark gets in
        // m_bookmarks.
        item->setData(0, kBookmarkRole, static_cast<qulonglong>(m_bookmarks.size()));
        showLooks(item, bookmark);
        m_bookmarks.push_back(bookmark);
        // The parent opens only once it has a child to show, and only when its bookmark is stored
        // open.
        if (!parents.empty() && parents.back().second)
            parents.back().first->setExpanded(true);
        parents.emplace_back(item, host::bookmarkIsOpen(bookmark));
        return true;
    });
    if (host::outlineDeeperThanWalks(doc)) {
        auto* note = new QTreeWidgetItem(m_tree);
        note->setText(0, tr("The outline is more than %1 levels deep: the levels below %1 are not shown.")
                             .arg(host::BookmarkWalkLevels));
        // This index is never below the list size, so bookmarkOf answers a null bookmark; without
        // the selectable flag the note cannot be chosen.
        note->setData(0, kBookmarkRole, std::numeric_limits<qulonglong>::max());
        note->setFlags(Qt::ItemIsEnabled);
        QFont font = note->font(0);
        font.setItalic(true);
        note->setFont(0, font);
    }
}

void BookmarkPane::showLooks(QTreeWidgetItem* item, const host::PDBookmark& bookmark)
{
    const uint32_t style = host::bookmarkStyle(bookmark);
    // A style of zero leaves the item's font as it is.
    if (style) {
        QFont font = item->font(0);
        font.setItalic(style & host::bookmarkstyle::Italic);
        font.setBold(style & host::bookmarkstyle::Bold);
        item->setFont(0, font);
    }
    host::PDColorValue color;
    if (host::bookmarkColor(bookmark, color)) {
        // Each component goes from fixed to double and is scaled to 0..255 and clamped: 0.5 gives
        // qRound(127.5) = 128.
        const auto channel = [&](int i) { return qBound(0, qRound(host::fixedToDouble(color.value[i]) * 255), 255); };
        item->setForeground(0, QBrush(QColor(channel(0), channel(1), channel(2))));
    }
}

QTreeWidgetItem* BookmarkPane::itemOf(const host::PDBookmark& bookmark) const
{
    if (bookmark.isNull())
        return nullptr;
    // A linear walk over every item, comparing the bookmark each one stores.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (bookmarkOf(*it) == bookmark)
            return *it;
    return nullptr;
}

host::PDBookmark BookmarkPane::bookmarkOf(const QTreeWidgetItem* item) const
{
    if (!item)
        return {};
    const size_t index = item->data(0, kBookmarkRole).toULongLong();
    // An index outside the list, such as the note's, gives a null bookmark.
    return index < m_bookmarks.size() ? m_bookmarks[index] : host::PDBookmark();
}

void BookmarkPane::showSelection()
{
    // A selected bookmark with no item in the tree clears the tree's selection.
    QTreeWidgetItem* item = m_doc ? itemOf(host::selectedBookmark(m_doc)) : nullptr;
    m_showingSelection = true;
    m_tree->setCurrentItem(item);
    if (item)
        m_tree->scrollToItem(item);
    else
        m_tree->clearSelection();
    m_showingSelection = false;
}

void BookmarkPane::chosen(QTreeWidgetItem* item)
{
    if (m_showingSelection || !m_doc || !item)
        return;
    const host::PDBookmark bookmark = bookmarkOf(item);
    // Items whose bookmark is null or no longer valid are not sent to the host.
    if (!host::bookmarkIsValid(bookmark))
        return;
    m_run([&] { host::setSelectedBookmark(m_doc, bookmark); });
}

void BookmarkPane::clicked(QTreeWidgetItem* item)
{
    if (!m_doc || !item)
        return;
    const host::PDBookmark bookmark = bookmarkOf(item);
    if (!host::bookmarkIsValid(bookmark))
        return;
    // Kept in a local so both calls act on the same document even if a notification during the run
    // resets m_doc.
    host::AVDoc* doc = m_doc;
    m_run([&] {
        host::setSelectedBookmark(doc, bookmark);
        host::performAction(doc, host::bookmarkAction(bookmark));
    });
    // Emitted after the command has run, whatever its action did.
    emit navigated();
}

void BookmarkPane::selectionDidChange(host::AVDoc* doc, host::PDBookmark, void* clientData)
{
    auto* pane = static_cast<BookmarkPane*>(clientData);
    // Notifications for any other document are ignored.
    if (doc == pane->m_doc)
        pane->showSelection();
}

void BookmarkPane::paneWillRefresh(host::AVDoc* doc, void* clientData)
{
    auto* pane = static_cast<BookmarkPane*>(clientData);
    if (doc == pane->m_doc)
        pane->reload();
}

void BookmarkPane::outlineDidChange(host::PDDoc doc, void* clientData)
{
    auto* pane = static_cast<BookmarkPane*>(clientData);
    // A reload already queued takes in every further change until it runs.
    if (!pane->m_doc || !host::isDocOpen(pane->m_doc) || pane->m_doc->pdDoc() != doc || pane->m_reloadQueued)
        return;
    // Once the change is over: a build makes hundreds of changes in a row,
    // and a long job that takes events as it runs is read once it has ended.
    pane->m_reloadQueued = true;
    // The zero-delay timer, tied to the pane, runs after the current events; while a progress
    // operation runs the flag stays set and progressEnded does the reload.
    QTimer::singleShot(0, pane, [pane] {
        if (pane->m_reloadQueued && !host::progressState().running)
            pane->reload();
    });
}

void BookmarkPane::progressEnded()
{
    // Reloads only when outlineDidChange queued one and no progress operation is still running.
    if (m_reloadQueued && !host::progressState().running)
        reload();
}

void BookmarkPane::docWillClose(host::AVDoc* doc, void* clientData)
{
    auto* pane = static_cast<BookmarkPane*>(clientData);
    // showDocument with null always reloads, which empties the tree and forgets the document.
    if (doc == pane->m_doc)
        pane->showDocument(nullptr);
}

} // namespace workbench
