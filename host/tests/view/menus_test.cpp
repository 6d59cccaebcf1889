/*
 * Tests the menu bar: named lookup of menus and items anywhere in the tree, insertion positions,
 * the text tree from describe(), and how execute and popUpMenu run an item's procedure. Items
 * added to the shared host menus are removed before a test ends, so later tests see the bar
 * unchanged. Errors thrown from procedures become error alerts, and pop-ups run inside a modal
 * state.
 */
#include <gtest/gtest.h>

#include "host/menus.h"
#include "host/view_alerts.h"
#include "host/view_modal.h"

using namespace host;

namespace {

bool answerFalse(void*) { return false; }
bool answerTrue(void*) { return true; }
void throwing(void*) { throw std::runtime_error("procedure failed"); }
void count(void* data) { ++*static_cast<int*>(data); }

TEST(Menus, HostMenusExistAndItemsAreFoundAnywhere)
{
    // Each of these menus is expected to exist before any test adds anything.
    for (const char* name : {"File", "Edit", "View", "Extensions", "Prefs", "AboutExtensions", "UsingExtensions"})
        EXPECT_NE(menubar().menuByName(name), nullptr) << name;
    EXPECT_EQ(menubar().menuByName("NoSuchMenu"), nullptr);
    AVMenu* prefs = menubar().menuByName("Prefs");
    AVMenuItem* item = menuItemNew("My Prefs...", "Test::MenusPrefsItem");
    prefs->addItem(item, 9999);
    EXPECT_EQ(menubar().menuItemByName("Test::MenusPrefsItem"), item);
    item->remove();
    EXPECT_EQ(menubar().menuItemByName("Test::MenusPrefsItem"), nullptr);

    AVMenu* sub = menuNew("", "Test::NestedSub");
    AVMenu* inner = menuNew("", "Test::NestedInner");
    // The third argument makes the item a holder for the sub menu, so lookup descends into it.
    AVMenuItem* holder = menuItemNew("Sub", "Test::NestedSubItem", sub);
    menubar().menuByName("Window")->addItem(holder, 9999);
    sub->addItem(menuItemNew("Inner", "Test::NestedInnerItem", inner), 9999);
    AVMenuItem* deep = menuItemNew("Deep", "Test::DeepItem");
    inner->addItem(deep, 9999);
    EXPECT_EQ(menubar().menuItemByName("Test::DeepItem"), deep);
    EXPECT_EQ(menubar().menuByName("Test::NestedInner"), inner);
    // Removing the holder takes the whole nested tree out of reach of lookup.
    holder->remove();
    EXPECT_EQ(menubar().menuItemByName("Test::DeepItem"), nullptr);
}

TEST(Menus, ItemsGoAtTheirPositionAnd9999Appends)
{
    AVMenu* menu = menuNew("", "Test::PositionMenu");
    AVMenuItem* a = menuItemNew("A", "Test::A");
    AVMenuItem* b = menuItemNew("B", "Test::B");
    AVMenuItem* c = menuItemNew("C", "Test::C");
    menu->addItem(a, 9999);
    menu->addItem(b, 9999);
    // Position 0 inserts at the front, and 9999 appends.
    menu->addItem(c, 0);
    EXPECT_EQ(menu->items(), (std::vector<AVMenuItem*>{c, a, b}));
    // An item already in the menu is moved, not duplicated.
    menu->addItem(c, 9999);
    EXPECT_EQ(menu->items(), (std::vector<AVMenuItem*>{a, b, c})) << "adding again moves the item";
}

TEST(Menus, DescribeShowsStatesAndSeparators)
{
    AVMenu* sub = menuNew("Sub", "Test::Sub");
    AVMenuItem* holder = menuItemNew("Sub", "Test::SubItem", sub);
    AVMenuItem* off = menuItemNew("Off", "Test::Off");
    off->setComputeEnabledProc(&answerFalse, nullptr);
    AVMenuItem* checked = menuItemNew("On", "Test::On");
    checked->setComputeMarkedProc(&answerTrue, nullptr);
    // addItem with no position appends.
    sub->addItem(off);
    sub->addItem(menuItemNew("-", "Test::Sep"));
    sub->addItem(checked);
    menubar().menuByName("Extensions")->addItem(holder);
    const std::string tree = menubar().describe();
    // Each level indents by two more spaces. Items show their name and then their identifier in
    // angle brackets, with disabled and checked states in parentheses. An item named "-" prints as
    // a bare separator.
    EXPECT_NE(tree.find("Extensions <Extensions>\n  Sub <Test::SubItem>\n    Off <Test::Off> (disabled)\n    -\n    On <Test::On> (checked)\n"),
              std::string::npos) << tree;
    holder->remove();
}

// A menu nobody added an item to has nothing to list and is left out; it is
// listed once it holds one.
TEST(Menus, DescribeLeavesOutAMenuWithoutItems)
{
    AVMenu* window = menubar().menuByName("Window");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->items().empty());
    EXPECT_EQ(menubar().describe().find("Window <Window>"), std::string::npos) << menubar().describe();
    EXPECT_NE(menubar().describe().find("Edit <Edit>\n"), std::string::npos) << menubar().describe();

    AVMenuItem* item = menuItemNew("Tile", "Test::Tile");
    window->addItem(item);
    EXPECT_NE(menubar().describe().find("Window <Window>\n  Tile <Test::Tile>\n"), std::string::npos)
        << menubar().describe();
    item->remove();
    EXPECT_EQ(menubar().describe().find("Window <Window>"), std::string::npos) << menubar().describe();
}

TEST(Menus, ExecuteRespectsEnableAndEscapesBecomeAnErrorAlert)
{
    int runs = 0;
    AVMenuItem* item = menuItemNew("Run", "Test::Run");
    item->setExecuteProc(&count, &runs);
    // An item with no enable procedure counts as enabled.
    EXPECT_TRUE(item->isEnabled()) << "no enable procedure: enabled";
    EXPECT_TRUE(item->execute());
    item->setComputeEnabledProc(&answerFalse, nullptr);
    // A disabled item's execute returns false without running its procedure, so runs stays at 1.
    EXPECT_FALSE(item->execute());
    EXPECT_EQ(runs, 1);
    // An item named "-" is never enabled.
    EXPECT_FALSE(menuItemNew("-", "Test::Separator")->isEnabled());

    clearRecordedAlerts();
    AVMenuItem* bad = menuItemNew("Bad", "Test::Bad");
    bad->setExecuteProc(&throwing, nullptr);
    // A throwing procedure makes execute return false and shows one error alert carrying the
    // exception's message, with the modal depth back at 0 afterwards.
    EXPECT_FALSE(bad->execute());
    ASSERT_EQ(recordedAlerts().size(), 1u);
    EXPECT_EQ(recordedAlerts()[0].request.icon, AlertIconError);
    EXPECT_EQ(recordedAlerts()[0].request.message, "procedure failed");
    EXPECT_EQ(modalDepth(), 0);
}

TEST(Menus, PopUpRunsThePickedItemInsideAModalState)
{
    int runs = 0;
    AVMenu* menu = menuNew("", "Test::PopUp");
    AVMenuItem* item = menuItemNew("Pick me", "Test::PopUpItem");
    item->setExecuteProc(&count, &runs);
    menu->addItem(item);

    // With no presenter set, nothing is picked and null comes back.
    EXPECT_EQ(popUpMenu(menu, nullptr, 10, 20), nullptr) << "headless: nobody picks";

    AVDevPoint seenAt;
    int depthSeen = -1;
    setPopUpPresenter([&](AVMenu* shown, AVPageView*, AVDevPoint at) {
        seenAt = at;
        depthSeen = modalDepth();
        return shown->items().front();
    });
    // The picked item is returned and its procedure is run. The presenter sees the requested point
    // and a modal depth of 1.
    EXPECT_EQ(popUpMenu(menu, nullptr, 10, 20), item);
    // Clearing the presenter makes later pop-ups fall back to the headless path.
    setPopUpPresenter(nullptr);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(seenAt, (AVDevPoint{10, 20}));
    EXPECT_EQ(depthSeen, 1);
    EXPECT_EQ(modalDepth(), 0);
}

} // namespace
