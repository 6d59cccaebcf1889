// The workbench's main window: the open documents in tabs over the viewer
// model, the host's menus and toolbars, and the presenters that put the
// model's alerts, progress, pop-up menus, cursors and mouse on screen.
#pragma once

#include <QMainWindow>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ViewCommands.h"

class QAction;
class QLabel;
class QMenu;
class QTimer;

namespace host {
class AVPageView;
class PDDoc;
} // namespace host

namespace workbench {

// The exit status of a workbench ended by a stop signal (stop()).
constexpr int kExitStopped = 3;

class BookmarkPane;
class DialogKeeper;
class DocumentTab;
class DocumentTabs;
class MenuBarBuilder;
class ModalGuard;
class ProgressDialog;
class RecentFiles;
class ToolbarBuilder;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // Runs something that calls into the plug-in: refused while the viewer
    // is modal or another command runs; the cancel request is cleared
    // before, a progress operation left running is ended after, and the
    // window is brought up to date.
    void runCommand(const std::function<void()>& command);
    // Brings the menu bar, toolbars and documents in line with the host's
    // (after the plug-ins have loaded, after each command).
    void updateFromHost();
    // Ends the program as a stop signal asks (host/stop_signals.h), with
    // nobody there to answer a question: once the command under way has
    // ended (cancelled, its dialogs closed), every document is closed
    // without saving its changes, the plug-ins' dialogs go with the window,
    // and the event loop ends with kExitStopped. Asks nothing.
    void stop();
    // From now on a stop signal (host::cancelOnStopSignals) closes the
    // dialogs as their Cancel would and then stops the window (stop()).
    void stopOnStopSignals();

    // Opens a file as a viewer document (a failure is an alert naming the
    // reason). Answers whether it opened.
    bool openFile(const QString& path);
    // The front document's commands; false when there is none or it did not
    // happen.
    bool saveFront();
    bool saveFrontAs(const QString& path);
    bool closeFront();
    // Reads the front document again from its file, after asking; false
    // when it has no file, no changes, or the person keeps the changes.
    bool revertFront();
    bool closeDocument(DocumentTab* tab);
    void applyToFront(ViewCommand command);
    void goToPageOfFront(int page);

    // Where Save asks for a file name (a dialog unless a test says else);
    // it is handed the name the dialog would suggest.
    void setSavePathChooser(std::function<QString(const QString& suggested)> choose)
    {
        m_chooseSavePath = std::move(choose);
    }

    MenuBarBuilder& menus() { return *m_menus; }
    ToolbarBuilder& toolbars() { return *m_toolbars; }
    ProgressDialog& progress() { return *m_progress; }
    DocumentTabs& documents() { return *m_documents; }
    BookmarkPane& bookmarkPane() { return *m_bookmarkPane; }
    DocumentTab* frontDocument() const;
    QAction* handToolAction() const { return m_handTool; }

protected:
    void closeEvent(QCloseEvent* event) override;
    // Files dropped on the window open as documents.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void installPresenters();
    void removePresenters();
    void createOwnActions();
    QAction* addOwnAction(const QString& text, const QKeySequence& shortcut, std::function<void()> run);
    void fillRecentMenu();
    void fillWindowMenu();
    void frontChanged();
    void showStatus();
    // The front page view and the status bar follow a change of the page
    // shown or of the pages, whoever made it (a search, a dialog, a
    // plug-in), once the events of the moment are handled.
    void followFront();
    static void pageViewDidChange(host::AVPageView* view, int16_t how, void* clientData);
    static void pagesDidChange(host::PDDoc doc, void* clientData);
    // Checks the Hand Tool item while the hand is the active tool.
    void showActiveTool();
    void showBookmarkPaneOfFront();
    void pageShownChanged();
    // Where the front document's page shows on screen (global); empty when
    // none is shown.
    QRect shownPageArea() const;
    // The parts of the screen that show the document: the page, the bookmarks pane.
    std::vector<QRect> shownPlaces() const;
    void onIdle();
    // Ends the program when stop() asked it and nothing is under way any
    // more: no command, no modal state, no event loop inside the main one.
    void endIfStopping();
    QString chooseSavePath(DocumentTab* tab);

    std::unique_ptr<MenuBarBuilder> m_menus;
    std::unique_ptr<ToolbarBuilder> m_toolbars;
    std::unique_ptr<RecentFiles> m_recent;
    DocumentTabs* m_documents;
    BookmarkPane* m_bookmarkPane;
    // Once the person shows or hides the bookmarks pane, it stays so;
    // until then it shows for documents that have bookmarks.
    bool m_bookmarkPaneChosen = false;
    ProgressDialog* m_progress;
    ModalGuard* m_modalGuard;
    DialogKeeper* m_dialogs = nullptr;
    QTimer* m_idle;
    // Menus are filled again from the event loop, never inside the trigger
    // of one of their actions.
    QTimer* m_menuUpdate;
    QLabel* m_status;
    QMenu* m_recentMenu = nullptr;
    QAction* m_handTool = nullptr;
    QAction* m_revert = nullptr;
    QList<QAction*> m_documentActions;
    QList<QAction*> m_windowActions;
    std::function<QString(const QString& suggested)> m_chooseSavePath;
    bool m_commandRunning = false;
    bool m_stopping = false;
    bool m_followQueued = false;
};

} // namespace workbench
