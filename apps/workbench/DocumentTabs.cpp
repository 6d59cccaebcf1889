/*
 * Keeps one DocumentTab for each open host document by listening to the host's open, will-close
 * and front-document notifications. Each static callback casts clientData back to this object.
 * m_following is true while this code changes the tabs itself, so the currentChanged handler does
 * not send that change back to the host as a new active document. New tabs wait in m_notYetFront
 * until they first become current, and then their page view takes the keyboard. Each add, removal
 * or front change emits frontChanged for the window.
 */
#include "DocumentTabs.h"

#include <algorithm>

#include "DocumentTab.h"
#include "PageView.h"
#include "host/notifications.h"
#include "host/view_documents.h"

namespace workbench {
namespace {

// The name the three notifications are registered under; the destructor unregisters them with the
// same name, callbacks and this.
host::ASAtom owner() { return host::atomFromString("Orvindale:Workbench"); }

} // namespace

DocumentTabs::DocumentTabs(CommandRunner run, QWidget* parent) : QTabWidget(parent), m_run(std::move(run))
{
    setDocumentMode(true);
    setTabsClosable(true);
    // The close button only asks: the window decides whether and how the document closes.
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (auto* tab = qobject_cast<DocumentTab*>(widget(index)))
            emit closeRequested(tab);
    });
    host::registerNotification<host::notify::AVDocDidOpen>(docDidOpen, owner(), this);
    host::registerNotification<host::notify::AVDocWillClose>(docWillClose, owner(), this);
    host::registerNotification<host::notify::AVAppFrontDocDidChange>(frontDocDidChange, owner(), this);
    // Documents opened before the tabs existed get their tabs here; addDocument skips one that
    // already has a tab.
    for (host::AVDoc* doc : host::openDocs())
        addDocument(doc);
    showFront(host::activeDoc());
    // Connected only after the first tabs and the front are in place, so building the tabs never
    // sets the host's active document.
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        focusNewFront();
        // Only a tab the person chose is passed to the host; when the change came from the host
        // (m_following), the host already agrees.
        if (!m_following)
            if (DocumentTab* tab = currentDocument())
                host::setActiveDoc(tab->doc());
        emit frontChanged();
    });
}

// Must run before this object goes, since the host holds this as the callbacks' clientData.
DocumentTabs::~DocumentTabs()
{
    host::unregisterNotification<host::notify::AVDocDidOpen>(docDidOpen, owner(), this);
    host::unregisterNotification<host::notify::AVDocWillClose>(docWillClose, owner(), this);
    host::unregisterNotification<host::notify::AVAppFrontDocDidChange>(frontDocDidChange, owner(), this);
}

DocumentTab* DocumentTabs::tabOf(const host::AVDoc* doc) const
{
    // Linear search by document; nullptr when no tab shows it.
    for (DocumentTab* tab : documents())
        if (tab->doc() == doc)
            return tab;
    return nullptr;
}

DocumentTab* DocumentTabs::currentDocument() const { return qobject_cast<DocumentTab*>(currentWidget()); }

std::vector<DocumentTab*> DocumentTabs::documents() const
{
    std::vector<DocumentTab*> tabs;
    // Tab-bar order; a page that is not a DocumentTab is skipped.
    for (int i = 0; i < count(); ++i)
        if (auto* tab = qobject_cast<DocumentTab*>(widget(i)))
            tabs.push_back(tab);
    return tabs;
}

void DocumentTabs::refresh()
{
    for (int i = 0; i < count(); ++i)
        if (auto* tab = qobject_cast<DocumentTab*>(widget(i))) {
            tab->pageView()->refresh();
            setTabText(i, tab->title());
        }
}

void DocumentTabs::addDocument(host::AVDoc* doc)
{
    // A null document, or one that already has a tab, adds nothing, so the initial listing and the
    // open notification can both name a document.
    if (!doc || tabOf(doc))
        return;
    auto* tab = new DocumentTab(doc, m_run, this);
    connect(tab->pageView(), &PageView::viewChanged, this, &DocumentTabs::viewChanged);
    // QPointer lets the entry become null if the tab is deleted before it is ever current.
    m_notYetFront.emplace_back(tab);
    // addTab makes the first tab current, and that must not reach the host as the person's choice.
    m_following = true;
    addTab(tab, tab->title());
    m_following = false;
    emit frontChanged();
}

void DocumentTabs::focusNewFront()
{
    DocumentTab* front = currentDocument();
    const auto found = std::find(m_notYetFront.begin(), m_notYetFront.end(), front);
    // Only once for each tab: no tab, or one already brought forward, leaves the keyboard where it
    // is.
    if (!front || found == m_notYetFront.end())
        return;
    m_notYetFront.erase(found);
    // Within this window only: when another window has the keyboard (a
    // modeless dialog whose run opened the document), the page view has it
    // once this window is active again, and the dialog keeps it meanwhile.
    front->pageView()->setFocus(Qt::OtherFocusReason);
}

void DocumentTabs::removeDocument(host::AVDoc* doc)
{
    DocumentTab* tab = tabOf(doc);
    if (!tab)
        return;
    m_following = true;
    // Dropped from the waiting list before removeTab, which can make another tab current and run
    // focusNewFront.
    std::erase(m_notYetFront, tab);
    removeTab(indexOf(tab));
    m_following = false;
    emit frontChanged();
    // The document goes away once its closing notifications are over.
    tab->deleteLater();
}

void DocumentTabs::showFront(host::AVDoc* doc)
{
    // A front document with no tab here (null, or not yet added) is ignored.
    DocumentTab* tab = tabOf(doc);
    if (!tab)
        return;
    m_following = true;
    setCurrentWidget(tab);
    m_following = false;
    emit frontChanged();
}

void DocumentTabs::docDidOpen(host::AVDoc* doc, host::ErrorCode error, void* clientData)
{
    // Only an open that succeeded (error 0) gets a tab.
    if (error == 0)
        static_cast<DocumentTabs*>(clientData)->addDocument(doc);
}

void DocumentTabs::docWillClose(host::AVDoc* doc, void* clientData)
{
    static_cast<DocumentTabs*>(clientData)->removeDocument(doc);
}

void DocumentTabs::frontDocDidChange(host::AVDoc* doc, void* clientData)
{
    static_cast<DocumentTabs*>(clientData)->showFront(doc);
}

} // namespace workbench
