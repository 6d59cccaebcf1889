/*
 * Tests the host menu bar against its shared, process-wide state. Built-in menus and added items
 * are looked up by name, and an item can be found until it is removed. describe() renders nested
 * menus with indentation and state markers. execute() runs an item's procedure only while it is
 * enabled and sends any exception it throws to the procedure error report. The helpers in the
 * anonymous namespace supply fixed enable and mark answers, a throwing procedure and a counter.
 */
#include <gtest/gtest.h>

#include "host/menus.h"

using namespace host;

namespace {
bool answerFalse(void*) { return false; }
bool answerTrue(void*) { return true; }
void throwing(void*) { throw std::runtime_error("procedure failed"); }
void count(void* data) { ++*static_cast<int*>(data); }
} // namespace

TEST(Menus, HostMenusExistAndItemsAreFoundAnywhere)
{
    for (const char* name : {"File", "Edit", "View", "Extensions", "Prefs", "AboutExtensions", "UsingExtensions"})
        EXPECT_NE(menubar().menuByName(name), nullptr) << name;
    AVMenu* prefs = menubar().menuByName("Prefs");
    AVMenuItem* item = menuItemNew("My Prefs...", "Test::MenusPrefsItem");
    prefs->addItem(item, 9999);
    EXPECT_EQ(menubar().menuItemByName("Test::MenusPrefsItem"), item);
    // Removing the item makes the lookup return null again, which leaves the shared menubar as the
    // other tests expect it.
    item->remove();
    EXPECT_EQ(menubar().menuItemByName("Test::MenusPrefsItem"), nullptr);
}

TEST(Menus, DescribeShowsStatesAndSeparators)
{
    AVMenu* sub = menuNew("Sub", "Test::Sub");
    AVMenuItem* holder = menuItemNew("Sub", "Test::SubItem", sub);
    AVMenuItem* off = menuItemNew("Off", "Test::Off");
    off->setComputeEnabledProc(&answerFalse, nullptr);
    AVMenuItem* checked = menuItemNew("On", "Test::On");
    checked->setComputeMarkedProc(&answerTrue, nullptr);
    sub->addItem(off);
    // An item titled "-" is rendered by describe() as a bare separator line, without its name in
    // angle brackets.
    sub->addItem(menuItemNew("-", "Test::Sep"));
    sub->addItem(checked);
    menubar().menuByName("Extensions")->addItem(holder);
    const std::string tree = menubar().describe();
    // Each nesting level adds two spaces. The disabled and checked markers come from the compute
    // procedures set above.
    EXPECT_NE(tree.find("Extensions <Extensions>\n  Sub <Test::SubItem>\n    Off <Test::Off> (disabled)\n    -\n    On <Test::On> (checked)\n"),
              std::string::npos) << tree;
    // Holder is the only link from Extensions to the submenu, so removing it takes the whole
    // subtree out of the shared menubar.
    holder->remove();
}

TEST(Menus, ExecuteRespectsEnableAndGuardsEscapes)
{
    int runs = 0;
    AVMenuItem* item = menuItemNew("Run", "Test::Run");
    item->setExecuteProc(&count, &runs);
    // count receives &runs as its data and increments it, so a true result here goes with runs
    // becoming 1.
    EXPECT_TRUE(item->execute());
    item->setComputeEnabledProc(&answerFalse, nullptr);
    // Once the enable procedure answers false, execute returns false without calling the
    // procedure, so runs stays at 1.
    EXPECT_FALSE(item->execute());
    EXPECT_EQ(runs, 1);

    std::string reported;
    // The report hook is global. It is reset to a no-op at the end so that no later test writes
    // through a reference to this test's destroyed local.
    setProcedureErrorReport([&](const std::string& message) { reported = message; });
    AVMenuItem* bad = menuItemNew("Bad", "Test::Bad");
    bad->setExecuteProc(&throwing, nullptr);
    // The exception does not escape execute. The call returns false and the exception's message
    // reaches the hook.
    EXPECT_FALSE(bad->execute());
    EXPECT_EQ(reported, "procedure failed");
    setProcedureErrorReport([](const std::string&) {});
}
