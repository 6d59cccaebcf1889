// The plug-ins' modeless dialogs over the workbench window: each stays
// above the window (it is the dialog's transient parent, also for a level
// dialog whose own parent hides itself), opens beside the page rather than
// over it, and closes when the window closes, so that the program ends.
// The window's file keys work while such a dialog has the focus.
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <utility>
#include <gtest/gtest.h>
#include <vector>

#include "AppDataScope.h"
#include "DialogKeeper.h"
#include "DialogLayout.h"
#include "PdfFixtures.h"
#include "Radidezive/Ui/BuildBookmarksDialogs.h"
#include "Radidezive/Ui/CAddBookmarksDlg.h"
#include "Radidezive/Ui/CBuildBookmarksDlg.h"
#include "Radidezive/Ui/CCollapseExpandDlg.h"
#include "Radidezive/Ui/CFindBookmarksDlg.h"
#include "Radidezive/Ui/CSortBookmarksDlg.h"
#include "Preferences/Ui/CUpdatesDlg.h"
#include "SM/Ui/CMergeDlg.h"
#include "TOC/Ui/CSetHeadingLevelsDlg.h"
#include "Vezavi/Ui/Creation/CPageLinksDlg.h"
#include "Vezavi/Ui/ExportImport/CExportImportLinksDlg.h"
#include "Vezavi/Ui/Properties/CDeleteLinksDlg.h"
#include "Vezavi/Ui/Properties/CSetLinkPropsDlg.h"
#include "TOC/Ui/UTocCallbacks.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Vezavi/Ui/Audit/CAuditorDlg.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "BookmarkPane.h"
#include "MenuBarBuilder.h"
#include "WorkbenchFixture.h"
#include "host/menus.h"

using namespace workbenchtest;

namespace {

// Pairs the name shown in failure messages with the call that opens that dialog.
struct Opener {
    const char* name;
    std::function<void()> open;
};

// Each opener is run in turn by the first test, which takes the first newly shown top-level widget
// after the call as its dialog; an opener that shows no window fails that test's assertion.
const std::vector<Opener> kModelessDialogs = {
    {"Build Bookmarks", [] { ShowBuildBookmarksDialog(); }},
    {"Create Keyword Links", [] { ULCallbacks::LKeywordLinkExec(nullptr); }},
    {"Find/Replace Destinations", [] { ULCallbacks::LFindReplaceDestinationsFileExec(nullptr); }},
    {"Audit Links", [] { LAuditorExec(nullptr); }},
    {"Table of Contents", [] { UTocCallbacks::TocExec(nullptr); }},
};

// The visible windows other than `except`.
std::vector<QWidget*> shownWindows(const QWidget* except)
{
    // QApplication::topLevelWidgets also lists hidden widgets, so only visible ones are kept here.
    std::vector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget != except && widget->isVisible())
            shown.push_back(widget);
    return shown;
}

// Returns the first visible top-level widget, other than `except`, that is absent from `before`,
// or nullptr if there is none. The order is that of QApplication::topLevelWidgets. Callers take
// `before` just before opening, so dialogs still open from earlier steps are not taken for the new
// one.
QWidget* newWindow(const QWidget* except, const std::vector<QWidget*>& before)
{
    for (QWidget* widget : shownWindows(except))
        if (std::find(before.begin(), before.end(), widget) == before.end())
            return widget;
    return nullptr;
}

class DialogsOverWindow : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        WorkbenchFixture::SetUp();
        // A small window at the screen's left leaves room beside it.
        const QRect screen = window->screen()->availableGeometry();
        // A third of the available width, so on a 1920-pixel-wide screen the window is 640 wide
        // and leaves about 1280 pixels for a dialog beside it.
        window->setGeometry(screen.left(), screen.top(), screen.width() / 3, screen.height() * 2 / 3);
        const std::string path = scratch.file("doc.pdf");
        // With an outline, so that the bookmarks pane shows beside the page.
        testsupport::PdfBuilder().pages(3).bookmark("First", 0).bookmark("Second", 1).write(path);
        ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
        settle();
    }
    void TearDown() override
    {
        // The widgets are first gathered as QPointers, because deleting one top-level widget can
        // delete others it owns. Those pointers then read null, and deleting null does nothing, so
        // no widget is deleted twice.
        std::vector<QPointer<QWidget>> left;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != window.get())
                left.emplace_back(widget);
        for (const QPointer<QWidget>& widget : left)
            delete widget.data();
        WorkbenchFixture::TearDown();
    }
    testsupport::AppDataScope appData;
};

TEST_F(DialogsOverWindow, ModelessDialogsStayAboveTheWindowBesideThePageAndPaneAndCloseWithIt)
{
    // The first page's device rectangle, clipped to the visible viewport and moved into global
    // coordinates, so it compares directly with the dialogs' frame geometry.
    const QRect page = host::qrectOfDeviceRect(frontView()->pageDeviceRect(0))
                           .intersected(front()->pageView()->viewport()->rect())
                           .translated(front()->pageView()->viewport()->mapToGlobal(QPoint()));
    ASSERT_FALSE(page.isEmpty());
    QWidget& pane = window->bookmarkPane();
    ASSERT_TRUE(pane.isVisible());
    const QRect paneArea(pane.mapToGlobal(QPoint()), pane.size());
    for (const Opener& opener : kModelessDialogs) {
        const std::vector<QWidget*> before = shownWindows(window.get());
        opener.open();
        settle();
        QWidget* dialog = newWindow(window.get(), before);
        ASSERT_NE(dialog, nullptr) << opener.name;
        ASSERT_NE(dialog->windowHandle(), nullptr) << opener.name;
        EXPECT_EQ(dialog->windowHandle()->transientParent(), window->windowHandle())
            << opener.name << " does not stay above the window";
        // The overlap checks run only when the dialog fits in the width the window leaves free.
        // With a 1920 screen and a 650-pixel frame, a dialog wider than 1270 must cover part of
        // the window, so it is not checked.
        if (dialog->width() <= window->screen()->availableGeometry().width() - window->frameGeometry().width())
        {
            EXPECT_FALSE(dialog->frameGeometry().intersects(page)) << opener.name << " opens over the page";
            EXPECT_FALSE(dialog->frameGeometry().intersects(paneArea)) << opener.name << " opens over the pane";
        }
    }

    // Dialogs from every opener are still open here, so closing the window must take each of them
    // down with it.
    window->close();
    settle();
    EXPECT_FALSE(window->isVisible());
    for (QWidget* left : shownWindows(window.get()))
        ADD_FAILURE() << left->windowTitle().toStdString() << " outlives the window";
}

TEST_F(DialogsOverWindow, TheLevelDialogStaysAboveTheWindowWhileItsDialogIsHidden)
{
    const std::vector<QWidget*> before = shownWindows(window.get());
    ShowBuildBookmarksDialog();
    settle();
    // SetLevel(1) hides this dialog and shows a level dialog. Because the hidden dialog no longer
    // counts as shown, the same `before` list now yields the level dialog.
    auto* build = qobject_cast<CBuildBookmarksDlg*>(newWindow(window.get(), before));
    ASSERT_NE(build, nullptr);
    build->SetLevel(1);
    settle();
    EXPECT_FALSE(build->isVisible());
    QWidget* level = newWindow(window.get(), before);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->windowHandle(), nullptr);
    EXPECT_EQ(level->windowHandle()->transientParent(), window->windowHandle());

    // Closing the window closes the level dialog and the dialog it shows again.
    window->close();
    settle();
    for (QWidget* left : shownWindows(window.get()))
        ADD_FAILURE() << left->windowTitle().toStdString() << " outlives the window";
}

// Dialogs whose word-wrapped texts Qt's least size leaves out: shown over
// the window, they cannot be made so small that anything in them is cut.
TEST_F(DialogsOverWindow, ADialogDraggedToItsSmallestSizeShowsEverythingWhole)
{
    // Each factory makes a dialog with no parent, owned by the unique_ptr below.
    const std::vector<std::pair<const char*, std::function<QDialog*()>>> dialogs = {
        {"Add Bookmarks", [] { return new CAddBookmarksDlg(nullptr, {}, false, nullptr); }},
        {"Sort Bookmarks", [] { return new CSortBookmarksDlg(); }},
        {"Find Bookmarks", [] { return new CFindBookmarksDlg(); }},
        {"Create Page Links", [] { return new CPageLinksDlg(); }},
        {"Delete Links", [] { return new CDeleteLinksDlg(); }},
        {"Set Link Properties", [] { return new CSetLinkPropsDlg(); }},
        {"Export/Import Links", [] { return new CExportImportLinksDlg(); }},
        {"Collapse/Expand Bookmarks", [] { return new CCollapseExpandDlg(); }},
        {"Merge", [] { return new CMergeDlg(); }},
        {"Set Heading Levels", [] { return new CSetHeadingLevelsDlg(nullptr, nullptr); }},
        {"Updates", [] { return new CUpdatesDlg("11.2.1.36\n"); }},
    };
    for (const auto& [name, make] : dialogs) {
        std::unique_ptr<QDialog> dialog(make());
        // With delete-on-close left on, close() would delete the dialog and the unique_ptr would
        // then delete it a second time.
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        dialog->show();
        settle();
        // The size is recorded so the test can require that the walk through every size restores
        // the dialog's opening size.
        const QSize opened = dialog->size();
        for (const std::string& problem : testsupport::layoutProblemsAtEverySize(dialog.get()))
            ADD_FAILURE() << name << " " << problem;
        EXPECT_EQ(dialog->size(), opened) << name << " changed the size it opened with";
        dialog->close();
    }
}

// The window's action whose keys are `keys`.
QAction* actionWithKeys(QWidget* window, const QKeySequence& keys)
{
    // Returns the first action among the window's descendants whose shortcut equals `keys`. An
    // empty sequence returns nullptr rather than matching some action that has no shortcut.
    for (QAction* action : window->findChildren<QAction*>())
        if (!keys.isEmpty() && action->shortcut() == keys)
            return action;
    return nullptr;
}

// Presses `keys` as the person would, on the widget that has the focus.
void press(const QKeySequence& keys)
{
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    // Only the first key combination of the sequence is pressed, which is all a single-chord
    // shortcut needs.
    const QKeyCombination combination = keys[0];
    QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
}

TEST_F(DialogsOverWindow, TheWindowsFileKeysWorkWhileAModelessDialogHasTheFocus)
{
    const std::vector<QWidget*> before = shownWindows(window.get());
    LAuditorExec(nullptr);
    settle();
    // Quit deletes the dialog with the window: the pointer then reads null.
    QPointer<QWidget> audit = newWindow(window.get(), before);
    ASSERT_FALSE(audit.isNull());
    // The dialog must be the active window before any key is pressed, or the keys would reach the
    // workbench window directly and prove nothing.
    audit->activateWindow();
    QApplication::setActiveWindow(audit);
    ASSERT_TRUE(QTest::qWaitForWindowActive(audit));
    QWidget* inside = audit->focusWidget() ? audit->focusWidget() : audit.data();
    inside->setFocus();
    // Run before each press, this confirms that the key starts inside the dialog, so any effect
    // must come through the window's shortcuts.
    const auto focusStaysInTheDialog = [&] {
        ASSERT_EQ(QApplication::activeWindow(), audit);
        ASSERT_TRUE(audit->isAncestorOf(QApplication::focusWidget()) || QApplication::focusWidget() == audit);
    };

    // The user guide's item, as the plug-in puts it in the Help menu.
    host::AVMenu* guidesMenu = host::menubar().menuByName("UsingExtensions");
    ASSERT_NE(guidesMenu, nullptr);
    int guideOpened = 0;
    host::AVMenuItem* guide = host::menuItemNew("User Guide...", "Test::UserGuide");
    // The item's execute proc only counts its calls into guideOpened, so the Help key's effect can
    // be counted.
    guide->setExecuteProc([](void* opened) { ++*static_cast<int*>(opened); }, &guideOpened);
    guidesMenu->addItem(guide, 0);
    // Removes the added menu item when the test leaves this scope, including when an ASSERT
    // returns early.
    struct Removed {
        host::AVMenuItem* item;
        ~Removed() { item->remove(); }
    } removed{guide};
    // Rebuilds the window's Qt menus from the host menus, so the added item appears as a QAction.
    window->updateFromHost();
    QMenu* guides = window->menus().menuFor(guidesMenu);
    ASSERT_FALSE(guides->actions().isEmpty());
    QAction* help = guides->actions().front();
    EXPECT_EQ(help->shortcut(), QKeySequence(QKeySequence::HelpContents));
    QAction* save = actionWithKeys(window.get(), QKeySequence::Save);
    QAction* open = actionWithKeys(window.get(), QKeySequence::Open);
    // On some platforms QKeySequence::Quit has no keys, so Ctrl+Q is tried first; an empty Quit
    // sequence matches nothing in actionWithKeys.
    QAction* quit = actionWithKeys(window.get(), QStringLiteral("Ctrl+Q"));
    if (!quit)
        quit = actionWithKeys(window.get(), QKeySequence::Quit);
    ASSERT_TRUE(save && open && quit);

    focusStaysInTheDialog();
    // Counts triggered signals, so the test checks that the Save action fired, not what saving
    // did.
    QSignalSpy saved(save, &QAction::triggered);
    press(save->shortcut());
    EXPECT_EQ(saved.count(), 1) << "Save";

    focusStaysInTheDialog();
    press(help->shortcut());
    settle();
    EXPECT_EQ(guideOpened, 1) << "Help";

    // Open shows the file chooser over the window.
    audit->activateWindow();
    QApplication::setActiveWindow(audit);
    focusStaysInTheDialog();
    bool chooserShown = false;
    // The zero-delay timer fires inside the chooser's own modal event loop, notes that it showed
    // and rejects it, so the press below returns. If no chooser opens, the timer has not fired by
    // the check and the flag stays false.
    QTimer::singleShot(0, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            chooserShown = true;
            chooser->reject();
        }
    });
    press(open->shortcut());
    EXPECT_TRUE(chooserShown) << "Open";

    // Close closes the front document.
    audit->activateWindow();
    QApplication::setActiveWindow(audit);
    focusStaysInTheDialog();
    // The count is taken before pressing, so the check is that exactly one document closed.
    const size_t documents = window->documents().documents().size();
    ASSERT_GT(documents, 0u);
    press(QKeySequence(QKeySequence::Close));
    settle();
    EXPECT_EQ(window->documents().documents().size(), documents - 1) << "Close";

    // Quit ends the window and the dialog with it.
    audit->activateWindow();
    QApplication::setActiveWindow(audit);
    focusStaysInTheDialog();
    press(quit->shortcut());
    settle();
    EXPECT_FALSE(window->isVisible()) << "Quit";
    // The dialog has either been deleted with the window, which nulls the QPointer, or is at least
    // hidden.
    EXPECT_TRUE(audit.isNull() || !audit->isVisible());
}

// Pure geometry on a 1200 by 800 screen with a 300 by 400 dialog, with no widgets involved.
TEST(DialogPlacement, ADialogOpensBesideTheWindowWhereThereIsRoomElseHidingTheLeastOfThePlacesShown)
{
    using workbench::DialogKeeper;
    const QRect screen(0, 0, 1200, 800);
    const QSize dialog(300, 400);
    const QRect pane(0, 50, 150, 300);
    struct Case {
        const char* what;
        QRect window;
        std::vector<QRect> places;
        QPoint expected;
    };
    // For example, with room at the right, a window spanning x 0 to 800 puts the dialog at (800,
    // 0): 800 + 300 = 1100 fits within 1200, and the top is the window's. With room only at the
    // left, a window starting at x 400 gives 400 − 300 = 100, at the window's top y of 50. When
    // nothing fits beside the window, 900 = 1200 − 300 puts the dialog on the screen's right edge,
    // clear of a page ending at x 700.
    const std::vector<Case> cases = {
        {"room at the right of the window", QRect(0, 0, 800, 700), {QRect(200, 100, 400, 500)}, QPoint(800, 0)},
        {"room only at the left", QRect(400, 50, 800, 700), {QRect(600, 100, 400, 500)}, QPoint(100, 50)},
        {"no room: over the window's side that leaves the page clear", screen, {QRect(100, 100, 600, 500)},
         QPoint(900, 0)},
        {"room only below a wide window", QRect(0, 0, 1200, 380), {pane, QRect(300, 50, 800, 300)},
         QPoint(900, 400)},
        // A window as wide as most of the screen, the pane at its left: the
        // dialog hides a strip of the page rather than most of the pane.
        {"no room: a strip of the page rather than the pane", QRect(0, 0, 1100, 800),
         {QRect(0, 100, 250, 600), QRect(300, 100, 750, 600)}, QPoint(900, 0)},
        {"nothing shown: beside the window", QRect(0, 0, 800, 700), {}, QPoint(800, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DialogKeeper::placeBeside(dialog, c.window, screen, c.places), c.expected) << c.what;
}

} // namespace
