#include <gtest/gtest.h>

#include "host/menus.h"
#include "host/view_alerts.h"
#include "host/view_modal.h"

using namespace host;

namespace {

class MenusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearRecordedAlerts();
        clearQueuedAlertAnswers();
    }
    void TearDown() override { setPopUpPresenter(nullptr); }
};

int gExecuted = 0;
void countExecution(void*) { ++gExecuted; }
bool answerFalse(void*) { return false; }
bool answerTrue(void*) { return true; }
void throwPluginError(void*) { throw PluginError(8000, "bad state"); }

TEST_F(MenusTest, HostMenusAreFoundByNameAnywhereInTheTree)
{
    for (const char* name : {"File", "Edit", "View", "Extensions", "Prefs", "AboutExtensions", "UsingExtensions"}) {
        AVMenu* menu = menubar().menuByName(name);
        ASSERT_NE(menu, nullptr) << name;
        EXPECT_EQ(menu->name(), name);
    }
    EXPECT_EQ(menubar().menuByName("NoSuchMenu"), nullptr);
    EXPECT_EQ(menubar().menuItemByName("NoSuchItem"), nullptr);
}

TEST_F(MenusTest, ItemsGoAtTheirPositionAnd9999AppendsThenRemoveTakesThemOut)
{
    AVMenu* menu = menuNew("", "Test::PositionMenu");
    AVMenuItem* a = menuItemNew("A", "Test::A");
    AVMenuItem* b = menuItemNew("B", "Test::B");
    AVMenuItem* c = menuItemNew("C", "Test::C");
    menu->addItem(a, 9999);
    menu->addItem(b, 9999);
    menu->addItem(c, 0);
    ASSERT_EQ(menu->count(), 3);
    EXPECT_EQ(menu->items()[0], c);
    EXPECT_EQ(menu->items()[1], a);
    EXPECT_EQ(menu->items()[2], b);

    a->remove();
    EXPECT_EQ(menu->indexOf(a), -1);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(menu->count(), 2);
}

TEST_F(MenusTest, ItemInANestedSubmenuIsFoundFromTheMenubar)
{
    AVMenu* sub = menuNew("", "Test::NestedSub");
    AVMenu* inner = menuNew("", "Test::NestedInner");
    menubar().menuByName("Extensions")->addItem(menuItemNew("Sub", "Test::NestedSubItem", sub), 9999);
    sub->addItem(menuItemNew("Inner", "Test::NestedInnerItem", inner), 9999);
    AVMenuItem* deep = menuItemNew("Deep", "Test::DeepItem");
    inner->addItem(deep, 9999);

    EXPECT_EQ(menubar().menuItemByName("Test::DeepItem"), deep);
    EXPECT_EQ(menubar().menuByName("Test::NestedInner"), inner);
}

TEST_F(MenusTest, EnableAndCheckMarkProceduresDecideStateAndExecution)
{
    AVMenuItem* plain = menuItemNew("Plain", "Test::Plain");
    plain->setExecuteProc(countExecution, nullptr);
    AVMenuItem* disabled = menuItemNew("Disabled", "Test::Disabled");
    disabled->setExecuteProc(countExecution, nullptr);
    disabled->setComputeEnabledProc(answerFalse, nullptr);
    disabled->setComputeMarkedProc(answerTrue, nullptr);

    EXPECT_TRUE(plain->isEnabled());
    EXPECT_FALSE(plain->isMarked());
    EXPECT_FALSE(disabled->isEnabled());
    EXPECT_TRUE(disabled->isMarked());
    EXPECT_FALSE(menuItemNew("-", "Test::Separator")->isEnabled());

    gExecuted = 0;
    EXPECT_TRUE(plain->execute());
    EXPECT_FALSE(disabled->execute());
    EXPECT_EQ(gExecuted, 1);
}

TEST_F(MenusTest, AnErrorEscapingAnExecuteProcedureBecomesAnErrorAlert)
{
    AVMenuItem* item = menuItemNew("Throws", "Test::Throws");
    item->setExecuteProc(throwPluginError, nullptr);
    EXPECT_FALSE(item->execute());
    ASSERT_EQ(recordedAlerts().size(), 1u);
    EXPECT_EQ(recordedAlerts()[0].request.icon, AlertIconError);
    EXPECT_NE(recordedAlerts()[0].request.message.find("8000"), std::string::npos);
    EXPECT_NE(recordedAlerts()[0].request.message.find("bad state"), std::string::npos);
    EXPECT_EQ(modalDepth(), 0);
}

TEST_F(MenusTest, DescribeShowsTheTreeWithStates)
{
    AVMenubar bar;
    AVMenu* menu = menuNew("Top", "Test::DescribeTop");
    AVMenu* sub = menuNew("", "Test::DescribeSub");
    AVMenuItem* checked = menuItemNew("Checked", "Test::DescribeChecked");
    checked->setComputeMarkedProc(answerTrue, nullptr);
    AVMenuItem* grey = menuItemNew("Grey", "Test::DescribeGrey");
    grey->setComputeEnabledProc(answerFalse, nullptr);
    menu->addItem(menuItemNew("Sub", "Test::DescribeSubItem", sub));
    sub->addItem(checked);
    menu->addItem(menuItemNew("-", "Test::DescribeSep"));
    menu->addItem(grey);
    bar.addMenu(menu);

    EXPECT_EQ(bar.describe(), "Top <Test::DescribeTop>\n"
                              "  Sub <Test::DescribeSubItem>\n"
                              "    Checked <Test::DescribeChecked> (checked)\n"
                              "  -\n"
                              "  Grey <Test::DescribeGrey> (disabled)\n");
}

TEST_F(MenusTest, PopUpRunsThePickedItemInsideAModalState)
{
    AVMenu* menu = menuNew("", "Test::PopUp");
    AVMenuItem* item = menuItemNew("Pick me", "Test::PopUpItem");
    item->setExecuteProc(countExecution, nullptr);
    menu->addItem(item);

    EXPECT_EQ(popUpMenu(menu, nullptr, 10, 20), nullptr) << "headless: nobody picks";

    AVDevPoint seenAt;
    int depthSeen = -1;
    setPopUpPresenter([&](AVMenu* shown, AVPageView*, AVDevPoint at) {
        seenAt = at;
        depthSeen = modalDepth();
        return shown->items().front();
    });
    gExecuted = 0;
    EXPECT_EQ(popUpMenu(menu, nullptr, 10, 20), item);
    EXPECT_EQ(gExecuted, 1);
    EXPECT_EQ(seenAt, (AVDevPoint{10, 20}));
    EXPECT_EQ(depthSeen, 1);
    EXPECT_EQ(modalDepth(), 0);
}

} // namespace
