/*
 * Builds the workbench window around the host: document tabs, bookmark pane, host menus and
 * toolbars, and the window's own file, view and tool actions. Open, save, close, revert and the
 * host's commands go through runCommand, which runs one at a time, none during a host modal dialog
 * and none once a stop is pending, and then brings menus, toolbars, tabs and status up to date. A
 * 100 ms idle timer runs the host's idle procedures, refreshes states and finishes a pending stop.
 * Host page notifications and the tab signals keep the title and status bar on the front document.
 * The window installs the host's presenters for alerts, pop-ups, cursors, mouse and web addresses,
 * and clears them when it goes.
 */
#include "MainWindow.h"

#include <algorithm>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QThread>
#include <QMimeData>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "AlertPresenter.h"
#include "BookmarkPane.h"
#include "DialogKeeper.h"
#include "DocumentTab.h"
#include "DocumentTabs.h"
#include "MenuBarBuilder.h"
#include "ModalGuard.h"
#include "PageView.h"
#include "PopUpMenu.h"
#include "ProgressDialog.h"
#include "RecentFiles.h"
#include "ToolbarBuilder.h"
#include "WorkbenchSettings.h"
#include "host/action_editors.h"
#include "host/action_handlers.h"
#include "host/files.h"
#include "host/menus.h"
#include "host/notifications.h"
#include "host/stop_signals.h"
#include "host/view_actions.h"
#include "host/view_alerts.h"
#include "host/view_cursors.h"
#include "host/view_documents.h"
#include "host/view_drawing.h"
#include "host/view_idle.h"
#include "host/view_modal.h"
#include "host/view_page_view.h"
#include "host/view_progress.h"
#include "host/view_tools.h"

namespace workbench {
namespace {

// Shown alone with no document, and after " - " behind the front document's title otherwise.
constexpr const char* kWindowTitle = "Orvindale Workbench";
// The name the window's two notifications are registered and unregistered under.
host::ASAtom owner() { return host::atomFromString("Orvindale:WorkbenchWindow"); }
// Idle procedures, toolbar enable states and changed documents are looked
// at this often.
constexpr int kIdleIntervalMs = 100;
// The filter of the Open and Save As dialogs.
const QString kPdfFilter = QStringLiteral("PDF files (*.pdf);;All files (*)");

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent), m_recent(std::make_unique<RecentFiles>()), m_progress(new ProgressDialog(this)),
      m_modalGuard(new ModalGuard(this)), m_idle(new QTimer(this)), m_menuUpdate(new QTimer(this)),
      m_status(new QLabel(this))
{
    setWindowTitle(QString::fromLatin1(kWindowTitle));
    resize(1000, 800);
    restoreWindowPlacement(this);
    // Menus, toolbars, tabs and the bookmark pane all run their commands through runCommand, so
    // they share its one-at-a-time and modal checks.
    const CommandRunner run = [this](const std::function<void()>& command) { runCommand(command); };
    m_menus = std::make_unique<MenuBarBuilder>(menuBar(), run);
    m_toolbars = std::make_unique<ToolbarBuilder>(this, *m_menus, run);
    m_documents = new DocumentTabs(run, this);
    setCentralWidget(m_documents);
    m_bookmarkPane = new BookmarkPane(run, this);
    addDockWidget(Qt::LeftDockWidgetArea, m_bookmarkPane);
    connect(m_bookmarkPane, &BookmarkPane::navigated, this, &MainWindow::pageShownChanged);
    // Queued, so the pane is told after the progress dialog's signal has returned rather than
    // during it.
    connect(m_progress, &ProgressDialog::operationEnded, m_bookmarkPane, &BookmarkPane::progressEnded,
            Qt::QueuedConnection);
    // Once the person shows or hides the pane, showBookmarkPaneOfFront stops deciding whether it
    // is visible.
    connect(m_bookmarkPane->toggleViewAction(), &QAction::triggered, this, [this] { m_bookmarkPaneChosen = true; });
    setAcceptDrops(true);
    statusBar()->addPermanentWidget(m_status);
    connect(m_documents, &DocumentTabs::frontChanged, this, &MainWindow::frontChanged);
    connect(m_documents, &DocumentTabs::viewChanged, this, &MainWindow::showStatus);
    connect(m_documents, &DocumentTabs::closeRequested, this, [this](DocumentTab* tab) {
        // Not during a host modal dialog; a running command is turned away by runCommand itself.
        if (host::modalDepth() == 0)
            closeDocument(tab);
    });
    // Started with 0 on each front change, so several changes in one pass of the event loop
    // rebuild the Window and host menus only once.
    m_menuUpdate->setSingleShot(true);
    connect(m_menuUpdate, &QTimer::timeout, this, [this] {
        // A running command brings everything up to date when it ends.
        if (m_commandRunning)
            return;
        fillWindowMenu();
        m_menus->update();
    });
    // Actions come first, since updateFromHost fills the menus they go in; frontChanged then sets
    // their enable states for the tabs opened so far.
    createOwnActions();
    installPresenters();
    updateFromHost();
    frontChanged();
    // DialogKeeper is given shownPlaces to ask for the screen areas of the shown page and the
    // bookmark pane.
    m_dialogs = new DialogKeeper(this, [this] { return shownPlaces(); });
    m_idle->setObjectName("idleTimer");
    connect(m_idle, &QTimer::timeout, this, &MainWindow::onIdle);
    m_idle->start(kIdleIntervalMs);
    // Registered last, once the tabs the callbacks read exist.
    host::registerNotification<host::notify::AVPageViewDidChange>(pageViewDidChange, owner(), this);
    host::registerNotification<host::notify::PDDocPagesDidChange>(pagesDidChange, owner(), this);
}

MainWindow::~MainWindow()
{
    // Unregistered first, so no host notification reaches a window being destroyed; the presenters
    // capture this and are cleared next.
    host::unregisterNotification<host::notify::AVPageViewDidChange>(pageViewDidChange, owner(), this);
    host::unregisterNotification<host::notify::PDDocPagesDidChange>(pagesDidChange, owner(), this);
    removePresenters();
    // The tabs unregister from the host before the rest goes.
    delete m_documents;
}

void MainWindow::installPresenters()
{
    installAlertPresenter([this]() -> QWidget* {
        // Alerts go over the modal dialog on top, if there is one, so they are not hidden behind
        // it.
        QWidget* active = QApplication::activeModalWidget();
        return active ? active : this;
    });
    host::installActionEditors();
    host::setPopUpPresenter([this](host::AVMenu* menu, host::AVPageView* view, host::AVDevPoint at) {
        // At the point of the page view it was asked for, else at the mouse.
        DocumentTab* tab = view && view->doc() ? m_documents->tabOf(view->doc()) : nullptr;
        // Page view points are in viewport coordinates: a point at (10, 20) lands 10 right of and
        // 20 below the viewport's top-left corner on screen.
        const QPoint where = tab ? tab->pageView()->viewport()->mapToGlobal(QPoint(at.x, at.y)) : QCursor::pos();
        return pickFromPopUpMenu(menu, where);
    });
    host::setCursorPresenter([this](host::AVCursor cursor) {
        DocumentTab* front = frontDocument();
        // With no document the cursor is set on the central widget; a null host cursor gives the
        // arrow.
        QWidget* target = front ? front->pageView()->viewport() : centralWidget();
        target->setCursor(cursor ? cursor->shape() : Qt::ArrowCursor);
    });
    host::setMouseSource(PageView::mouseSource());
    host::setWebAddressOpener([](const std::string& address) {
        return QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
    });
}

void MainWindow::removePresenters()
{
    // Each presenter installPresenters set is cleared, so the host calls nothing of this window
    // afterwards.
    host::setAlertPresenter(nullptr);
    host::setActionEditorPresenter(nullptr);
    host::setPopUpPresenter(nullptr);
    host::setCursorPresenter(nullptr);
    host::setMouseSource({});
    host::setWebAddressOpener(nullptr);
}

QAction* MainWindow::addOwnAction(const QString& text, const QKeySequence& shortcut, std::function<void()> run)
{
    // The action is not put in any menu here; the caller places it.
    auto* action = new QAction(text, this);
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, run] {
        // Turned away while a command or a host modal dialog is running, like runCommand.
        if (!m_commandRunning && host::modalDepth() == 0)
            run();
    });
    return action;
}

void MainWindow::createOwnActions()
{
    QAction* open = addOwnAction(tr("Open..."), QKeySequence::Open, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Open"), {}, kPdfFilter);
        if (!path.isEmpty())
            openFile(path);
    });
    m_recentMenu = new QMenu(tr("Open Recent"), this);
    connect(m_recentMenu, &QMenu::aboutToShow, this, &MainWindow::fillRecentMenu);
    QAction* close = addOwnAction(tr("Close"), QKeySequence::Close, [this] { closeFront(); });
    QAction* save = addOwnAction(tr("Save"), QKeySequence::Save, [this] { saveFront(); });
    // Not QKeySequence::SaveAs: some desktops give that no keys.
    QAction* saveAs = addOwnAction(tr("Save As..."), QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this] {
        const QString path = chooseSavePath(frontDocument());
        if (!path.isEmpty())
            saveFrontAs(path);
    });
    saveAs->setObjectName(QStringLiteral("saveAsAction"));
    // No keys; enabled only when the File menu opens, as the check below decides.
    m_revert = addOwnAction(tr("Revert"), {}, [this] { revertFront(); });
    m_revert->setObjectName(QStringLiteral("revertAction"));
    // Some desktops give QKeySequence::Quit no keys; Ctrl+Q then.
    const QKeySequence quitKeys = QKeySequence(QKeySequence::Quit).isEmpty() ? QKeySequence(QStringLiteral("Ctrl+Q"))
                                                                             : QKeySequence(QKeySequence::Quit);
    QAction* quit = addOwnAction(tr("Quit"), quitKeys, [this] { this->close(); });
    // The file commands' keys work from the plug-ins' modeless dialogs too,
    // as in any desktop program (a modal dialog still holds them back).
    for (QAction* action : {open, close, save, saveAs, quit})
        action->setShortcutContext(Qt::ApplicationShortcut);
    m_menus->setOwnActions("File", {open, m_recentMenu->menuAction(), close, save, saveAs, m_revert}, {quit});
    // Revert is there for a document changed since it was read from its file.
    connect(m_menus->menuFor(host::menubar().menuByName("File")), &QMenu::aboutToShow, this, [this] {
        DocumentTab* front = frontDocument();
        m_revert->setEnabled(front && front->needsSave() && !host::documentPath(front->doc()->pdDoc()).isNull());
    });

    // Makes each view action's slot from a ViewCommand, applied to the front document by
    // applyToFront.
    const auto view = [this](ViewCommand command) { return [this, command] { applyToFront(command); }; };
    QAction* zoomIn = addOwnAction(tr("Zoom In"), QKeySequence::ZoomIn, view(ViewCommand::ZoomIn));
    QAction* zoomOut = addOwnAction(tr("Zoom Out"), QKeySequence::ZoomOut, view(ViewCommand::ZoomOut));
    QAction* actual = addOwnAction(tr("Actual Size"), QKeySequence(QStringLiteral("Ctrl+0")), view(ViewCommand::ActualSize));
    QAction* fitPage = addOwnAction(tr("Fit Page"), QKeySequence(QStringLiteral("Ctrl+1")), view(ViewCommand::FitPage));
    QAction* fitWidth = addOwnAction(tr("Fit Width"), QKeySequence(QStringLiteral("Ctrl+2")), view(ViewCommand::FitWidth));
    QAction* single = addOwnAction(tr("Single Page"), {}, view(ViewCommand::SinglePage));
    QAction* continuous = addOwnAction(tr("Continuous"), {}, view(ViewCommand::Continuous));
    // Exclusive, so checking one layout unchecks the other; the real mode is read back each time
    // the View menu opens.
    auto* layouts = new QActionGroup(this);
    for (QAction* layout : {single, continuous}) {
        layout->setCheckable(true);
        layouts->addAction(layout);
    }
    // No plain keys as shortcuts: the page view hands those to the active
    // tool first, and turns the page itself when the tool leaves them. The
    // menu shows them after a tab.
    QAction* previous = addOwnAction(tr("Previous Page") + QStringLiteral("\tPgUp"), {}, view(ViewCommand::PreviousPage));
    QAction* next = addOwnAction(tr("Next Page") + QStringLiteral("\tPgDown"), {}, view(ViewCommand::NextPage));
    QAction* first = addOwnAction(tr("First Page") + QStringLiteral("\tHome"), {}, view(ViewCommand::FirstPage));
    QAction* last = addOwnAction(tr("Last Page") + QStringLiteral("\tEnd"), {}, view(ViewCommand::LastPage));
    QAction* goTo = addOwnAction(tr("Go to Page..."), QKeySequence(QStringLiteral("Ctrl+G")), [this] {
        DocumentTab* front = frontDocument();
        if (!front)
            return;
        host::AVPageView* model = front->pageView()->view();
        bool ok = false;
        // At least 1, so a document reporting no pages still gives the dialog a valid range. The
        // dialog counts pages from 1 and the host from 0: page 5 typed becomes 4.
        const int count = std::max(1, model->pageCount());
        const int page = QInputDialog::getInt(this, tr("Go to Page"), tr("Page (1 to %1):").arg(count),
                                              model->pageNumber() + 1, 1, count, 1, &ok);
        if (ok)
            goToPageOfFront(page - 1);
    });
    const auto separator = [this] {
        auto* made = new QAction(this);
        made->setSeparator(true);
        return made;
    };
    // The hand follows links and drags the page; choosing it leaves any
    // other tool (the link tool, for one).
    m_handTool = addOwnAction(tr("Hand Tool"), {}, [this] {
        // Through runCommand, so it waits its turn like the host's own commands.
        runCommand([] { host::setActiveTool(host::toolByName(host::atomFromString(host::HandToolName)), true); });
    });
    m_handTool->setObjectName(QStringLiteral("handToolAction"));
    m_handTool->setCheckable(true);
    m_handTool->setToolTip(tr("Hand Tool: follow links and drag the page"));
    auto* tools = addToolBar(tr("Tools"));
    tools->setObjectName(QStringLiteral("toolsToolBar"));
    tools->addAction(m_handTool);
    m_menus->setOwnActions("View", {m_handTool, separator(), zoomIn, zoomOut, actual, fitPage, fitWidth, separator(),
                                    single, continuous, separator(), first, previous, next, last, goTo, separator(),
                                    m_bookmarkPane->toggleViewAction()});
    // Enabled together by frontChanged only while a document is open; Open, Revert, Quit and the
    // Hand Tool are left out.
    m_documentActions = {close, save, saveAs, zoomIn, zoomOut, actual, fitPage, fitWidth,
                         single, continuous, previous, next, first, last, goTo};
    connect(m_menus->menuFor(host::menubar().menuByName("View")), &QMenu::aboutToShow, this, [this, single, continuous] {
        DocumentTab* front = frontDocument();
        // Read from the front page view each time the View menu opens; with no document neither
        // layout is checked.
        const bool isSingle = front && front->pageView()->view()->layoutMode() == host::LayoutSinglePage;
        single->setChecked(front && isSingle);
        continuous->setChecked(front && !isSingle);
    });
}

void MainWindow::fillRecentMenu()
{
    // Rebuilt each time the menu opens, so it lists the recent files as they are then: the file
    // name as text, the full path as tooltip.
    m_recentMenu->clear();
    for (const QString& path : m_recent->files())
        m_recentMenu->addAction(QFileInfo(path).fileName(), this, [this, path] {
            // These actions do not come from addOwnAction, so they repeat its guard.
            if (!m_commandRunning && host::modalDepth() == 0)
                openFile(path);
        })->setToolTip(path);
    // An empty list disables the submenu.
    m_recentMenu->setEnabled(!m_recentMenu->isEmpty());
}

void MainWindow::fillWindowMenu()
{
    // The old actions are kept until the new ones replace them in the menu, and then deleted later
    // so Qt is not still using one when it goes.
    const QList<QAction*> old = m_windowActions;
    m_windowActions.clear();
    DocumentTab* front = frontDocument();
    for (DocumentTab* tab : m_documents->documents()) {
        QAction* action = addOwnAction(tab->title(), {}, [this, tab] {
            // The tab may have closed since the menu was built. A tab still present is brought
            // forward through the host, and the tabs follow its front notification.
            if (m_documents->indexOf(tab) >= 0)
                host::setActiveDoc(tab->doc());
        });
        action->setCheckable(true);
        action->setChecked(tab == front);
        m_windowActions << action;
    }
    m_menus->setOwnActions("Window", m_windowActions);
    for (QAction* action : old)
        action->deleteLater();
}

DocumentTab* MainWindow::frontDocument() const { return m_documents->currentDocument(); }

void MainWindow::frontChanged()
{
    DocumentTab* front = frontDocument();
    // The document actions are usable only while some tab is open.
    for (QAction* action : m_documentActions)
        action->setEnabled(front != nullptr);
    showBookmarkPaneOfFront();
    showStatus();
    m_menuUpdate->start(0);
}

void MainWindow::showBookmarkPaneOfFront()
{
    DocumentTab* front = frontDocument();
    host::AVDoc* doc = front ? front->doc() : nullptr;
    m_bookmarkPane->showDocument(doc);
    // Until the person toggles the pane, it is shown for the documents BookmarkPane::wantsPane
    // accepts and hidden for the rest.
    if (!m_bookmarkPaneChosen)
        m_bookmarkPane->setVisible(BookmarkPane::wantsPane(doc));
}

// The screen rectangle of the visible part of the current page. For example, a page at (-50, 20)
// sized 600 by 800 in a 500 by 400 viewport gives (0, 20) sized 500 by 380, mapped to the screen.
// Empty with no document, no current page (a negative number) or a page scrolled out of sight.
QRect MainWindow::shownPageArea() const
{
    DocumentTab* front = frontDocument();
    if (!front)
        return {};
    QWidget* viewport = front->pageView()->viewport();
    const host::AVPageView* model = front->pageView()->view();
    const int page = model->pageNumber();
    if (page < 0)
        return {};
    const QRect shown = host::qrectOfDeviceRect(model->pageDeviceRect(page)).intersected(viewport->rect());
    return shown.isEmpty() ? QRect() : QRect(viewport->mapToGlobal(shown.topLeft()), shown.size());
}

std::vector<QRect> MainWindow::shownPlaces() const
{
    std::vector<QRect> places;
    const QRect page = shownPageArea();
    if (!page.isEmpty())
        places.push_back(page);
    // The pane counts only while it is visible.
    if (m_bookmarkPane->isVisible())
        places.emplace_back(m_bookmarkPane->mapToGlobal(QPoint()), m_bookmarkPane->size());
    return places;
}

void MainWindow::pageShownChanged()
{
    // Navigation in the pane can change the page shown, so the front view is redrawn.
    if (DocumentTab* front = frontDocument()) {
        front->pageView()->refresh();
        front->pageView()->viewport()->update();
    }
    showStatus();
}

void MainWindow::pageViewDidChange(host::AVPageView* view, int16_t, void* clientData)
{
    auto* window = static_cast<MainWindow*>(clientData);
    DocumentTab* front = window->frontDocument();
    // Only changes to the front tab's view matter; the int16_t argument is not used.
    if (front && front->pageView()->view() == view)
        window->followFront();
}

void MainWindow::pagesDidChange(host::PDDoc doc, void* clientData)
{
    auto* window = static_cast<MainWindow*>(clientData);
    DocumentTab* front = window->frontDocument();
    // Pages added to, removed from or changed in a document that is not at the front are picked up
    // when its tab comes forward or at the next idle refresh.
    if (front && front->doc()->pdDoc() == doc)
        window->followFront();
}

void MainWindow::followFront()
{
    // Once the change is over; a search may turn many pages in a row.
    if (m_followQueued)
        return;
    // Cleared when the queued update runs, so the next change after it queues one again.
    m_followQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_followQueued = false;
        if (DocumentTab* front = frontDocument()) {
            front->pageView()->refresh();
            front->pageView()->viewport()->update();
        }
        showStatus();
    });
}

void MainWindow::showStatus()
{
    DocumentTab* front = frontDocument();
    QString title = QString::fromLatin1(kWindowTitle);
    QString status;
    if (front) {
        // For example, "report.pdf * - Orvindale Workbench".
        title = front->title() + QStringLiteral(" - ") + title;
        const host::AVPageView* model = front->pageView()->view();
        // For example, page index 4 of 12 at zoom 1.25 gives "Page 5 of 12    125%".
        status = tr("Page %1 of %2    %3%")
                     .arg(model->pageNumber() + 1)
                     .arg(model->pageCount())
                     .arg(qRound(model->zoom() * 100));
    }
    setWindowTitle(title);
    m_status->setText(status);
}

void MainWindow::runCommand(const std::function<void()>& command)
{
    // A nested command, one during a host modal dialog, and any after a stop is requested are
    // dropped. The caller sees no error: a result it set from the command stays at its starting
    // value, such as openFile's false.
    if (m_commandRunning || host::modalDepth() > 0 || m_stopping)
        return;
    m_commandRunning = true;
    // A cancel request left over from an earlier command does not carry over into this one.
    host::clearCancel();
    // A stop signal that came before this command and is not yet heard
    // cancels it all the same.
    if (host::stopSignalled())
        host::requestCancel();
    command();
    // Progress the command left running is ended, so its dialog does not stay up.
    host::endProgressIfRunning();
    m_commandRunning = false;
    // Not at once: the action that started the command may be one the
    // update takes away.
    QTimer::singleShot(0, this, &MainWindow::updateFromHost);
    // A stop requested while the command ran takes effect now that it is over.
    endIfStopping();
}

void MainWindow::stop()
{
    // The stop happens now if nothing is running, otherwise at the end of the command or at an
    // idle tick.
    m_stopping = true;
    endIfStopping();
}

void MainWindow::stopOnStopSignals()
{
    // The window may be gone when a stop signal comes; the QPointer then makes the call do
    // nothing.
    host::closeDialogsOnStopSignals([window = QPointer<MainWindow>(this)] {
        if (window)
            window->stop();
    });
}

void MainWindow::endIfStopping()
{
    // A dialog's event loop, or a job that takes events, returns first:
    // what it works on must not go from under it. The main event loop's
    // idle timer tries again.
    if (!m_stopping || m_commandRunning || host::modalDepth() > 0 || QThread::currentThread()->loopLevel() != 1)
        return;
    // Cleared first; then the documents, the plug-ins' dialogs and the window placement go, in
    // that order, before the event loop ends with kExitStopped.
    m_stopping = false;
    // Nobody is there to be asked: unsaved changes are not saved.
    for (host::AVDoc* doc : host::openDocs())
        host::closeDoc(doc);
    m_dialogs->closeAll();
    saveWindowPlacement(this);
    QCoreApplication::exit(kExitStopped);
}

void MainWindow::updateFromHost()
{
    // Everything the host can change is brought up to date after a command: Window and host menus,
    // toolbars and their states, tab titles and drawings, the pane, the Hand Tool check and the
    // status.
    fillWindowMenu();
    m_menus->update();
    m_toolbars->update();
    m_toolbars->refreshStates();
    m_documents->refresh();
    m_bookmarkPane->refresh();
    showActiveTool();
    showStatus();
}

void MainWindow::showActiveTool()
{
    m_handTool->setChecked(host::toolType(host::activeTool()) == host::atomFromString(host::HandToolName));
}

void MainWindow::onIdle()
{
    // Called before the guard below, so a stop waiting on a dialog or command is tried again every
    // 100 ms.
    endIfStopping();
    if (m_commandRunning || host::modalDepth() > 0)
        return;
    // Idle procedures run only outside commands and host modal dialogs.
    host::runIdleProcs();
    showActiveTool();
    m_toolbars->refreshStates();
    m_documents->refresh();
    m_bookmarkPane->refresh();
}

bool MainWindow::openFile(const QString& path)
{
    bool opened = false;
    // Opens through runCommand; a command already running leaves opened false.
    runCommand([&] { opened = host::openDocFromFile(host::pathFromText(path.toStdString())) != nullptr; });
    if (opened)
        m_recent->add(path);
    return opened;
}

QString MainWindow::chooseSavePath(DocumentTab* tab)
{
    // The document being saved suggests its own file, or its title: never
    // another document's file.
    QString suggested;
    if (tab) {
        const host::ASPathName own = host::documentPath(tab->doc()->pdDoc());
        suggested = own.isNull() ? QString::fromStdString(tab->doc()->title()) : QString::fromStdString(own.path());
        // A new document made from another is offered that one's folder.
        if (const std::string folder = host::documentSaveFolder(tab->doc()->pdDoc()); own.isNull() && !folder.empty())
            suggested = QDir(QString::fromStdString(folder)).filePath(suggested);
    }
    // A replacement chooser, when one is set, gets the suggestion instead of the file dialog.
    if (m_chooseSavePath)
        return m_chooseSavePath(suggested);
    QFileDialog dialog(this, tr("Save As"), suggested, kPdfFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without a suffix is saved as a PDF file, as the filter says.
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // Cancelling answers an empty path, which the callers take as not saving.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

bool MainWindow::saveFront()
{
    DocumentTab* front = frontDocument();
    bool saved = false;
    // The save is asked for through runCommand; a Save As path, when needed, comes from
    // chooseSavePath.
    if (front)
        runCommand([&] { saved = front->save([this, front] { return chooseSavePath(front); }); });
    return saved;
}

bool MainWindow::saveFrontAs(const QString& path)
{
    DocumentTab* front = frontDocument();
    bool saved = false;
    if (front)
        runCommand([&] { saved = front->saveAs(path); });
    // The recent files get the path only when the save succeeded.
    if (saved)
        m_recent->add(path);
    return saved;
}

bool MainWindow::closeFront() { return closeDocument(frontDocument()); }

bool MainWindow::revertFront()
{
    DocumentTab* front = frontDocument();
    if (!front)
        return false;
    host::AVDoc* doc = front->doc();
    const host::ASPathName path = host::documentPath(doc->pdDoc());
    // Only a document with a file and unsaved changes; anything else answers false without a
    // question.
    if (path.isNull() || !front->needsSave())
        return false;
    bool reverted = false;
    runCommand([&] {
        // None of the plug-ins' changes can be undone: reading the file
        // again is the way back, and it drops every change since it was saved.
        const int answer = host::alert({doc, "Revert",
                                        "Revert \"" + doc->title() + "\" to the file last saved? Every change made "
                                        "since then is lost.",
                                        host::AlertIconWarning, false, {"Revert", "Cancel"}});
        // 1 is Revert, the first button; Cancel or any other answer leaves the document as it is.
        if (answer != 1)
            return;
        // The page is taken before closing, since the document and its view go with it; the
        // reopened document shows the same page index.
        const int page = doc->pageView()->pageNumber();
        host::closeDoc(doc);
        host::AVDoc* reopened = host::openDocFromFile(path);
        // A file that can no longer be read leaves no document open, and the answer is false.
        if (!reopened)
            return;
        reopened->pageView()->goToPage(page);
        reverted = true;
    });
    return reverted;
}

bool MainWindow::closeDocument(DocumentTab* tab)
{
    bool closed = false;
    // The save question and any save path come from the tab, all inside one command.
    if (tab)
        runCommand([&] { closed = tab->closeAsking([this, tab] { return chooseSavePath(tab); }); });
    return closed;
}

void MainWindow::applyToFront(ViewCommand command)
{
    if (DocumentTab* front = frontDocument()) {
        // The view changes first and is then redrawn, with the status showing the new page and
        // zoom.
        applyViewCommand(*front->pageView()->view(), command);
        front->pageView()->refresh();
        front->pageView()->viewport()->update();
        showStatus();
    }
}

void MainWindow::goToPageOfFront(int page)
{
    if (DocumentTab* front = frontDocument()) {
        // page counts from 0, as the host does.
        front->pageView()->view()->goToPage(page);
        front->pageView()->refresh();
        front->pageView()->viewport()->update();
        showStatus();
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Accepted when at least one URL is a local file; the rest are skipped at the drop.
    if (std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); }))
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    // During a command or host modal dialog the files are not opened and the drop is not accepted.
    if (m_commandRunning || host::modalDepth() > 0)
        return;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            openFile(url.toLocalFile());
    event->acceptProposedAction();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // Refused while a command or host modal dialog is running, since the documents they work on
    // must not close under them.
    if (m_commandRunning || host::modalDepth() > 0) {
        event->ignore();
        return;
    }
    // Closes documents from the front one by one, each with its save question; Cancel or a failed
    // save keeps the window and the remaining documents open.
    while (frontDocument()) {
        if (!closeFront()) {
            event->ignore();
            return;
        }
    }
    // The plug-ins' dialogs go with the window: the program ends.
    m_dialogs->closeAll();
    saveWindowPlacement(this);
    event->accept();
}

} // namespace workbench
