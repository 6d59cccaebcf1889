// The host's menus as the window's menu bar: structure, items a plug-in adds
// later, enable and check-mark procedures, and shortcuts.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include "MainWindow.h"
#include "MenuBarBuilder.h"
#include "MenuTexts.h"
#include "host/menus.h"

using namespace host;
using workbench::MainWindow;

namespace {

// State shared between a test and its plug-in item's procedures: enabled and marked are what the
// procedures answer when the host asks, and runs counts each time the item executes.
struct ItemState {
    bool enabled = true;
    bool marked = false;
    int runs = 0;
};

// Each procedure casts its void* back to the ItemState that PluginItem registered with it, so that
// state must outlive the item.
void countRun(void* data) { ++static_cast<ItemState*>(data)->runs; }
bool askEnabled(void* data) { return static_cast<ItemState*>(data)->enabled; }
bool askMarked(void* data) { return static_cast<ItemState*>(data)->marked; }

// A plug-in's item under "Extensions", taken away again at the end.
class PluginItem {
public:
    // The item's procedures all receive &state, so the test changes what the item answers just by
    // assigning fields of state.
    PluginItem(const std::string& title, const std::string& name, ItemState& state)
        : m_item(menuItemNew(title, name))
    {
        m_item->setExecuteProc(countRun, &state);
        m_item->setComputeEnabledProc(askEnabled, &state);
        m_item->setComputeMarkedProc(askMarked, &state);
        menubar().menuByName("Extensions")->addItem(m_item);
    }
    // Removes the item from the Extensions menu when the test ends, so later tests see the menu
    // without it.
    ~PluginItem() { m_item->remove(); }
    AVMenuItem* item() const { return m_item; }

private:
    AVMenuItem* m_item;
};

// Separators are written as "-", so a whole menu can be compared in order against one expected
// list.
QStringList titlesOf(const QList<QAction*>& actions)
{
    QStringList titles;
    for (QAction* action : actions)
        titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return titles;
}

QMenu* topMenu(MainWindow& window, const char* name)
{
    return window.menus().menuFor(menubar().menuByName(name));
}

// Opens a menu the way a person does, so that its procedures are asked.
void open(QMenu* menu) { emit menu->aboutToShow(); }
// Emitting aboutToHide lets the builder put a closed menu's actions back into their shortcut
// state.
void close(QMenu* menu) { emit menu->aboutToHide(); }

TEST(MenuBarBuilderTest, TheBarHoldsTheHostMenusWithTheirSubmenus)
{
    MainWindow window;
    // The top-level order is checked exactly; submenus below are checked only for containing some
    // titles.
    EXPECT_EQ(titlesOf(window.menuBar()->actions()),
              (QStringList{"File", "Edit", "View", "Extensions", "Window", "Help"}));

    const QStringList edit = titlesOf(topMenu(window, "Edit")->actions());
    for (const char* title : {"Cut", "Copy", "Paste", "Delete", "Select All", "Preferences"})
        EXPECT_TRUE(edit.contains(QString::fromLatin1(title))) << title;
    // "Prefs" is a host menu of its own, shown as a submenu titled Preferences.
    EXPECT_EQ(topMenu(window, "Prefs")->title(), "Preferences");
    EXPECT_EQ(titlesOf(topMenu(window, "Help")->actions()), (QStringList{"About Extensions", "Using Extensions"}));
    EXPECT_TRUE(titlesOf(topMenu(window, "File")->actions()).contains("Quit"));
}

TEST(MenuBarBuilderTest, ItemsAPlugInAddsOrRenamesLaterShowWhenTheMenuOpens)
{
    MainWindow window;
    ItemState state;
    PluginItem item("Split Document...", "Test::SplitItem", state);
    QMenu* extensions = topMenu(window, "Extensions");
    open(extensions);
    ASSERT_NE(window.menus().actionFor(item.item()), nullptr);
    EXPECT_EQ(window.menus().actionFor(item.item())->text(), "Split Document...");

    item.item()->setTitle("Split & Merge");
    open(extensions);
    // Qt reads a single & in an action's text as a mnemonic marker, so the host title "Split &
    // Merge" must show up doubled.
    EXPECT_EQ(window.menus().actionFor(item.item())->text(), "Split && Merge");

    item.item()->remove();
    // The item is gone from the host; updateFromHost is what drops its action, after which
    // actionFor answers null.
    window.updateFromHost();
    EXPECT_EQ(window.menus().actionFor(item.item()), nullptr);
}

TEST(MenuBarBuilderTest, EnableAndCheckMarkAreAskedWhenTheMenuOpens)
{
    MainWindow window;
    ItemState state;
    PluginItem item("Show Page Marks", "Test::MarksItem", state);
    QMenu* extensions = topMenu(window, "Extensions");

    // The fields are set before the menu opens, because the procedures are only asked on
    // aboutToShow.
    state.enabled = false;
    state.marked = true;
    open(extensions);
    QAction* action = window.menus().actionFor(item.item());
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->isCheckable());
    EXPECT_TRUE(action->isChecked());

    state.enabled = true;
    state.marked = false;
    // The menu is closed and opened again, so the procedures are asked a second time and see the
    // new values.
    close(extensions);
    open(extensions);
    action = window.menus().actionFor(item.item());
    EXPECT_TRUE(action->isEnabled());
    EXPECT_FALSE(action->isChecked());
}

TEST(MenuBarBuilderTest, TriggeringRunsTheItemOnlyWhenItsEnableProcedureAgrees)
{
    MainWindow window;
    ItemState state;
    PluginItem item("Stamp", "Test::StampItem", state);
    QMenu* extensions = topMenu(window, "Extensions");
    open(extensions);
    // The procedure says enabled here, so one trigger counts one run.
    window.menus().actionFor(item.item())->trigger();
    EXPECT_EQ(state.runs, 1);

    // Closed, the item is enabled for its shortcut; the host asks again.
    state.enabled = false;
    close(extensions);
    QAction* action = window.menus().actionFor(item.item());
    EXPECT_TRUE(action->isEnabled());
    // The action looks enabled, but the host asks the procedure again, gets false and skips the
    // run, so runs stays 1.
    action->trigger();
    EXPECT_EQ(state.runs, 1);
}

TEST(MenuTextsTest, HostShortcutsBecomeKeySequences)
{
    struct Case {
        char key;
        unsigned flags;
        const char* expected;
    };
    // Ctrl is the default modifier: 's' with no flags gives "Ctrl+S". ShortcutNone drops Ctrl, so
    // 'k' with None|Shift gives "Shift+K". The lowercase key is uppercased, and key 0 or '\n'
    // gives an empty sequence.
    const Case cases[] = {
        {'s', 0, "Ctrl+S"},
        {'S', ShortcutShift, "Ctrl+Shift+S"},
        {'b', ShortcutOption, "Ctrl+Alt+B"},
        {'5', ShortcutNone, "5"},
        {'k', ShortcutNone | ShortcutShift, "Shift+K"},
        {0, 0, ""},
        {'\n', 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(workbench::shortcutOf(c.key, c.flags).toString(QKeySequence::PortableText), c.expected)
            << "key " << int(c.key) << " flags " << c.flags;
}

TEST(MenuBarBuilderTest, AnItemShortcutIsOnItsAction)
{
    MainWindow window;
    AVMenuItem* item = menuItemNew("Bookmarks", "Test::BookmarksItem", nullptr, 'b', ShortcutShift);
    menubar().menuByName("Extensions")->addItem(item);
    // No menu is opened here, so updateFromHost is what creates the action that carries the
    // shortcut.
    window.updateFromHost();
    EXPECT_EQ(window.menus().actionFor(item)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    item->remove();
}

} // namespace
