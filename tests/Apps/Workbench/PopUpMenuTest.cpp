// Host pop-up menus as Qt menus.
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "PopUpMenu.h"
#include "host/menus.h"

using namespace host;

namespace {

// Procedures for the menu items' enabled and marked states; the data pointer is ignored.
bool no(void*) { return false; }
bool yes(void*) { return true; }

TEST(PopUpMenuTest, ItemsShowEnabledAndMarkedAsAskedWithSubmenusAndSeparators)
{
    AVMenu* menu = menuNew("Links", "Test::LinkContext");
    AVMenuItem* copy = menuItemNew("Copy Links", "Test::CopyLinks");
    AVMenuItem* paste = menuItemNew("Paste Links", "Test::PasteLinks");
    paste->setComputeEnabledProc(no, nullptr);
    AVMenuItem* hints = menuItemNew("Show Hints", "Test::Hints");
    hints->setComputeMarkedProc(yes, nullptr);
    AVMenu* align = menuNew("Align", "Test::Align");
    align->addItem(menuItemNew("Left", "Test::AlignLeft"));
    menu->addItem(copy);
    menu->addItem(paste);
    // An item titled "-" becomes a separator action, which maps back to no item.
    menu->addItem(menuItemNew("-", "Test::Separator"));
    menu->addItem(hints);
    menu->addItem(menuItemNew("Align", "Test::AlignItem", align));

    QMenu shown;
    workbench::fillPopUpMenu(shown, menu);
    const QList<QAction*> actions = shown.actions();
    // Copy, Paste, the separator, Hints and the Align submenu give five actions, in the order they
    // were added.
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(workbench::popUpItemOf(actions[0]), copy);
    EXPECT_TRUE(actions[0]->isEnabled());
    EXPECT_FALSE(actions[1]->isEnabled());
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(workbench::popUpItemOf(actions[2]), nullptr);
    EXPECT_TRUE(actions[3]->isChecked());
    ASSERT_NE(actions[4]->menu(), nullptr);
    // Actions inside a submenu also map back to the host items they were built from.
    EXPECT_EQ(workbench::popUpItemOf(actions[4]->menu()->actions().value(0)), align->items()[0]);
}

} // namespace
