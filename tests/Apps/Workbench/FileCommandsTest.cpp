// The window's own file commands and memory: Save As has its keys, the
// window opens where it was last closed, and Revert reads the saved file
// again after asking (the plug-ins' changes have no undo).
#include <QAction>
#include <QMenu>
#include <QScreen>
#include <gtest/gtest.h>

#include "MenuBarBuilder.h"
#include "WorkbenchFixture.h"
#include "host/menus.h"
#include "host/outlines.h"
#include "host/pd.h"

using namespace workbenchtest;

namespace {

using FileCommands = WorkbenchFixture;

// Finds a File menu action by object name, or returns nullptr if none has it.
QAction* fileAction(workbench::MainWindow& window, const char* name)
{
    QMenu* file = window.menus().menuFor(host::menubar().menuByName("File"));
    for (QAction* action : file->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

TEST_F(FileCommands, SaveAsHasItsKeys)
{
    QAction* saveAs = fileAction(*window, "saveAsAction");
    ASSERT_NE(saveAs, nullptr);
    EXPECT_EQ(saveAs->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+S")));
}

TEST_F(FileCommands, TheWindowOpensWhereItWasLastClosed)
{
    const QRect screen = window->screen()->availableGeometry();
    // Offsets from the available area and half its size, so the placement is distinct from any
    // default.
    const QRect placed(screen.left() + 40, screen.top() + 30, screen.width() / 2, screen.height() / 2);
    window->setGeometry(placed);
    settle();
    // The geometry is kept when the window closes, and the next window reads it.
    ASSERT_TRUE(window->close());

    workbench::MainWindow next;
    next.show();
    settle();
    EXPECT_EQ(next.geometry(), placed);
}

TEST_F(FileCommands, RevertReadsTheSavedFileAgainAfterAsking)
{
    const std::string path = copyOf("handbook.pdf");
    ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
    // Moves to page 2 to check that Revert keeps the page shown.
    window->goToPageOfFront(2);
    const host::PDBookmark root = host::outlineRoot(front()->doc()->pdDoc());
    const size_t saved = host::bookmarkChildren(root).size();
    // A change made through the host's outline calls, which the document has no undo for.
    host::addNewChild(root, "Added by mistake");

    QMenu* file = window->menus().menuFor(host::menubar().menuByName("File"));
    QAction* revert = fileAction(*window, "revertAction");
    ASSERT_NE(revert, nullptr);
    // Revert is enabled only as the menu is about to show.
    emit file->aboutToShow();
    EXPECT_TRUE(revert->isEnabled());
    emit file->aboutToHide();

    // "Cancel" keeps the changes.
    host::queueAlertAnswer(2);
    EXPECT_FALSE(window->revertFront());
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_NE(host::recordedAlerts()[0].request.message.find("handbook.pdf"), std::string::npos);
    EXPECT_TRUE(front()->needsSave());

    // Answer 1 confirms the revert.
    host::queueAlertAnswer(1);
    EXPECT_TRUE(window->revertFront());
    settle();
    ASSERT_NE(front(), nullptr);
    EXPECT_EQ(window->documents().count(), 1);
    EXPECT_FALSE(front()->needsSave());
    // The reverted document is read from the same path.
    EXPECT_EQ(host::documentPath(front()->doc()->pdDoc()).path(), path);
    EXPECT_EQ(host::bookmarkChildren(host::outlineRoot(front()->doc()->pdDoc())).size(), saved);
    EXPECT_EQ(frontView()->pageNumber(), 2) << "the page shown stays";

    // Nothing to revert now.
    emit file->aboutToShow();
    EXPECT_FALSE(revert->isEnabled());
    emit file->aboutToHide();
}

} // namespace
