#include "DocumentTabs.h"

#include "DocumentTab.h"
#include "PageView.h"
#include "host/notifications.h"
#include "host/view_documents.h"

namespace workbench {
namespace {

host::ASAtom owner() { return host::atomFromString("Orvindale:Workbench"); }

} // namespace

DocumentTabs::DocumentTabs(CommandRunner run, QWidget* parent) : QTabWidget(parent), m_run(std::move(run))
{
    setDocumentMode(true);
    setTabsClosable(true);
    connect(this, &QTabWidget::tabCloseRequested, this, [this](int index) {
        if (auto* tab = qobject_cast<DocumentTab*>(widget(index)))
            emit closeRequested(tab);
    });
    host::registerNotification<host::notify::AVDocDidOpen>(docDidOpen, owner(), this);
    host::registerNotification<host::notify::AVDocWillClose>(docWillClose, owner(), this);
    host::registerNotification<host::notify::AVAppFrontDocDidChange>(frontDocDidChange, owner(), this);
    for (host::AVDoc* doc : host::openDocs())
        addDocument(doc);
    showFront(host::activeDoc());
    connect(this, &QTabWidget::currentChanged, this, [this](int) {
        if (!m_following)
            if (DocumentTab* tab = currentDocument())
                host::setActiveDoc(tab->doc());
        emit frontChanged();
    });
}

DocumentTabs::~DocumentTabs()
{
    host::unregisterNotification<host::notify::AVDocDidOpen>(docDidOpen, owner(), this);
    host::unregisterNotification<host::notify::AVDocWillClose>(docWillClose, owner(), this);
    host::unregisterNotification<host::notify::AVAppFrontDocDidChange>(frontDocDidChange, owner(), this);
}

DocumentTab* DocumentTabs::tabOf(const host::AVDoc* doc) const
{
    for (DocumentTab* tab : documents())
        if (tab->doc() == doc)
            return tab;
    return nullptr;
}

DocumentTab* DocumentTabs::currentDocument() const { return qobject_cast<DocumentTab*>(currentWidget()); }

std::vector<DocumentTab*> DocumentTabs::documents() const
{
    std::vector<DocumentTab*> tabs;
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
    if (!doc || tabOf(doc))
        return;
    auto* tab = new DocumentTab(doc, m_run, this);
    connect(tab->pageView(), &PageView::viewChanged, this, &DocumentTabs::viewChanged);
    m_following = true;
    addTab(tab, tab->title());
    m_following = false;
    emit frontChanged();
}

void DocumentTabs::removeDocument(host::AVDoc* doc)
{
    DocumentTab* tab = tabOf(doc);
    if (!tab)
        return;
    m_following = true;
    removeTab(indexOf(tab));
    m_following = false;
    emit frontChanged();
    // The document goes away once its closing notifications are over.
    tab->deleteLater();
}

void DocumentTabs::showFront(host::AVDoc* doc)
{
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
