// The window's own file commands and memory: Save As has its keys and the
// window opens where it was last closed.
#include <QAction>
#include <QMenu>
#include <QScreen>
#include <gtest/gtest.h>

#include "MenuBarBuilder.h"
#include "WorkbenchFixture.h"
#include "host/menus.h"

using namespace workbenchtest;

namespace {

using FileCommands = WorkbenchFixture;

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
    const QRect placed(screen.left() + 40, screen.top() + 30, screen.width() / 2, screen.height() / 2);
    window->setGeometry(placed);
    settle();
    ASSERT_TRUE(window->close());

    workbench::MainWindow next;
    next.show();
    settle();
    EXPECT_EQ(next.geometry(), placed);
}

} // namespace
