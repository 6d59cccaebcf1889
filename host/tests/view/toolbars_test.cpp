/*
 * Tests the host's toolbar layer through its public calls: creating and finding toolbars by name,
 * placing buttons relative to a reference button, the show/hide menu item each toolbar gets, label
 * copying, button execution, position records and the text description. Toolbars are kept in a
 * registry shared by all tests, and toolBarNew refuses a name already present, so each test uses
 * toolbar names of its own. The two helpers build a labelled button and flatten a toolbar's
 * buttons into their names in stored order, so an order can be compared with a vector literal.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "host/menus.h"
#include "host/view_alerts.h"
#include "host/view_toolbars.h"

using namespace host;

namespace {

// Builds a button named by the given atom string and labels it at priority 700, passing nullptr,
// true and false as every other toolButtonNew call here does.
AVToolButton* labelledButton(const char* name, const char* label)
{
    AVToolButton* button = toolButtonNew(atomFromString(name), nullptr, true, false);
    button->setLabel(ASText::fromUtf8(label), 700);
    return button;
}

std::vector<std::string> buttonNames(const AVToolBar* toolBar)
{
    std::vector<std::string> names;
    for (const AVToolButton* button : toolBar->buttons())
        names.push_back(atomToString(button->name()));
    return names;
}

TEST(ToolBarsTest, FindOrCreateByNameAndNamesAreUnique)
{
    // The lookup must fail before creation, so no other test in this binary may create
    // "Test::FindBar".
    EXPECT_EQ(toolBarByName("Test::FindBar"), nullptr);
    AVToolBar* bar = toolBarNew("Test::FindBar", "Find Bar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(toolBarByName("Test::FindBar"), bar);
    // A repeated name gives nullptr rather than the existing bar, and an empty name is refused the
    // same way.
    EXPECT_EQ(toolBarNew("Test::FindBar", "Again"), nullptr);
    EXPECT_EQ(toolBarNew("", "No name"), nullptr);
    // A newly created toolbar goes to the end of toolBars().
    EXPECT_EQ(toolBars().back(), bar);
}

TEST(ToolBarsTest, ButtonsWithoutReferenceKeepTheOrderOfAdditionWhateverTheBeforeFlag)
{
    AVToolBar* bar = toolBarNew("Test::OrderBar", "Order");
    // With no reference button the before flag is ignored and each button is appended, giving
    // Prev, Next, Page.
    bar->addButton(labelledButton("Test:Prev", "P"), false, nullptr);
    bar->addButton(labelledButton("Test:Next", "N"), true, nullptr);
    bar->addButton(labelledButton("Test:Page", "G"), false, nullptr);
    EXPECT_EQ(buttonNames(bar), (std::vector<std::string>{"Test:Prev", "Test:Next", "Test:Page"}));

    AVToolButton* next = bar->buttonByName(atomFromString("Test:Next"));
    // With a reference button, true inserts before it and false after it, so BeforeNext lands
    // between Prev and Next and AfterNext between Next and Page.
    bar->addButton(labelledButton("Test:BeforeNext", ""), true, next);
    bar->addButton(labelledButton("Test:AfterNext", ""), false, next);
    EXPECT_EQ(buttonNames(bar), (std::vector<std::string>{"Test:Prev", "Test:BeforeNext", "Test:Next",
                                                          "Test:AfterNext", "Test:Page"}));
    // remove() detaches in both directions: the bar no longer finds the button, and the button
    // reports no toolbar.
    next->remove();
    EXPECT_EQ(bar->buttonByName(atomFromString("Test:Next")), nullptr);
    EXPECT_EQ(next->toolBar(), nullptr);
}

TEST(ToolBarsTest, EveryToolbarHasAShowHideItemThatTogglesItAndShowsItsState)
{
    AVToolBar* bar = toolBarNew("ZEMO:TestDeadLinkToolbar", "Dead Link Toolbar");
    // The item's name is "ShowHideToolbar" followed directly by the toolbar's name; it sits in the
    // Toolbars menu and carries the toolbar's title.
    AVMenuItem* item = menubar().menuItemByName("ShowHideToolbarZEMO:TestDeadLinkToolbar");
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item, bar->showHideItem());
    EXPECT_EQ(item->parent(), menubar().menuByName("Toolbars"));
    EXPECT_EQ(item->title(), "Dead Link Toolbar");
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(bar->isVisible());
    // The item's mark mirrors visibility, and a new toolbar starts visible.
    EXPECT_TRUE(item->isMarked());

    // Each execute flips visibility: the first hides the bar and clears the mark, the second shows
    // it again.
    EXPECT_TRUE(item->execute());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(item->isMarked());
    EXPECT_TRUE(item->execute());
    EXPECT_TRUE(bar->isVisible());
}

TEST(ToolBarsTest, TheLabelIsTheHostsOwnCopy)
{
    // One ASText is reused for both labels and changed between them, so the first label can only
    // survive if setLabel keeps its own copy.
    ASText shared = ASText::fromUtf8("Find Previous Dead Link");
    AVToolButton* first = toolButtonNew(atomFromString("Test:LabelFirst"), nullptr, true, false);
    first->setLabel(shared, 700);
    shared.setUtf8("Find Next Dead Link");
    AVToolButton* second = toolButtonNew(atomFromString("Test:LabelSecond"), nullptr, true, false);
    second->setLabel(shared, 700);
    EXPECT_EQ(first->label().utf8(), "Find Previous Dead Link");
    EXPECT_EQ(second->label().utf8(), "Find Next Dead Link");
    EXPECT_EQ(first->labelPriority(), 700);
}

// Counts runs of runButton across the whole file, so each test resets it before counting.
int gButtonRuns = 0;
void runButton(void*) { ++gButtonRuns; }
// Answers false as the enabled state, so any button given it as its compute-enabled procedure is
// disabled.
bool buttonDisabled(void*) { return false; }

TEST(ToolBarsTest, ExecuteRunsTheProcedureOrPopsTheDropDownMenuUp)
{
    AVToolButton* plain = toolButtonNew(atomFromString("Test:Run"), nullptr, true, false);
    plain->setExecuteProc(runButton, nullptr);
    AVToolButton* grey = toolButtonNew(atomFromString("Test:Grey"), nullptr, true, false);
    grey->setExecuteProc(runButton, nullptr);
    grey->setComputeEnabledProc(buttonDisabled, nullptr);
    gButtonRuns = 0;
    EXPECT_TRUE(plain->execute());
    // A disabled button's execute returns false without running its procedure, so the count stays
    // at 1.
    EXPECT_FALSE(grey->execute());
    EXPECT_EQ(gButtonRuns, 1);

    AVMenu* dropDown = menuNew("", "Test::DropDown");
    AVMenuItem* entry = menuItemNew("Entry", "Test::DropDownEntry");
    entry->setExecuteProc(runButton, nullptr);
    dropDown->addItem(entry);
    AVToolButton* menuButton = toolButtonNew(atomFromString("Test:Menu"), nullptr, true, false);
    menuButton->setMenu(dropDown);
    AVMenu* shown = nullptr;
    // Stands in for the real pop-up: it records which menu was shown and picks its first item,
    // whose procedure then runs and brings the count to 2.
    setPopUpPresenter([&](AVMenu* menu, AVPageView*, AVDevPoint) {
        shown = menu;
        return menu->items().front();
    });
    EXPECT_TRUE(menuButton->execute());
    // The lambda captures the local shown by reference, so the presenter is cleared before the
    // test ends.
    setPopUpPresenter(nullptr);
    EXPECT_EQ(shown, dropDown);
    EXPECT_EQ(gButtonRuns, 2);
}

TEST(ToolBarsTest, PositionRecordIsCopiedAndImplausibleSizesAreRefused)
{
    // A 48-byte record whose first four bytes hold its size (48), with 1 at offset 12 and
    // 0x7FFFFFFF at offsets 16 and 20, in native byte order.
    uint8_t record[48] = {};
    const uint32_t size = 48, one = 1, big = 0x7FFFFFFF;
    std::memcpy(record, &size, 4);
    std::memcpy(record + 12, &one, 4);
    std::memcpy(record + 16, &big, 4);
    std::memcpy(record + 20, &big, 4);
    EXPECT_TRUE(registerToolBarPosition("Test::PositionBar", false, record));
    // Changing the caller's buffer after registration must not reach the stored copy, so kept[12]
    // is still 1.
    record[12] = 9;
    const std::vector<uint8_t> kept = toolBarPosition("Test::PositionBar");
    ASSERT_EQ(kept.size(), 48u);
    EXPECT_EQ(kept[12], 1);
    // On a little-endian machine the low byte 0xFF of 0x7FFFFFFF comes first, and the large value
    // is kept as given.
    EXPECT_EQ(kept[16], 0xFF);

    // A leading size of 2 or of 1<<20 (1048576) is refused, as is a null record; only four bytes
    // are readable here, and a refused registration stores nothing.
    uint32_t bad = 2;
    EXPECT_FALSE(registerToolBarPosition("Test::BadPosition", false, &bad));
    bad = 1u << 20;
    EXPECT_FALSE(registerToolBarPosition("Test::BadPosition", false, &bad));
    EXPECT_FALSE(registerToolBarPosition("Test::BadPosition", false, nullptr));
    EXPECT_TRUE(toolBarPosition("Test::BadPosition").empty());
}

TEST(ToolBarsTest, DescribeListsToolbarsThenTheirButtonsWithLabels)
{
    AVToolBar* bar = toolBarNew("Test::DescribeBar", "Describe \"Bar\"");
    bar->addButton(labelledButton("Test:One", "First"), true, nullptr);
    bar->addButton(toolButtonNew(atomFromString("Test:Two"), nullptr, true, false), true, nullptr);
    AVToolButton* off = labelledButton("Test:Off", "Off");
    off->setComputeEnabledProc([](void*) { return false; }, nullptr);
    bar->addButton(off, true, nullptr);
    // find is used because toolbars made by earlier tests also appear in the description; quotes
    // inside the title are backslash-escaped, buttons are indented two spaces, an unlabelled
    // button shows "" and a disabled one gets " (disabled)".
    const std::string all = describeToolBars();
    EXPECT_NE(all.find("Test::DescribeBar \"Describe \\\"Bar\\\"\"\n"
                       "  Test:One \"First\"\n"
                       "  Test:Two \"\"\n"
                       "  Test:Off \"Off\" (disabled)\n"),
              std::string::npos)
        << all;
}

} // namespace
