// What the window shows must not mislead: a toolbar button or a submenu
// whose items are all unavailable looks unavailable, the View menu shows the
// keys that turn pages, Go to Page tells how many pages there are, and the
// page-mark import chooser opens over the window, not at a screen corner.
#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <gtest/gtest.h>

#include "MenuBarBuilder.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "ToolbarBuilder.h"
#include "WorkbenchFixture.h"
#include "host/menus.h"
#include "host/view_toolbars.h"

using namespace workbenchtest;

namespace {

bool gAvailable = false;
bool available(void*) { return gAvailable; }
void nothing(void*) {}

// A family as a plug-in registers it: a submenu under "Extensions" with one
// item whose availability the test sets, a toolbar button opening the same
// submenu, and an item whose submenu the plug-in fills later (empty now).
struct Family {
    host::AVMenu* menu = host::menuNew("Links", "Test::LooksLinksMenu");
    host::AVMenuItem* familyItem = host::menuItemNew("Links", "Test::LooksLinks", menu);
    host::AVMenu* stampMenu = host::menuNew("Stamp Document", "Test::LooksStampMenu");
    host::AVMenuItem* stampItem = host::menuItemNew("Stamp Document", "Test::LooksStamp", stampMenu);
    host::AVToolBar* bar = host::toolBarNew("Test::LooksToolbar", "Looks");
    host::AVToolButton* button = host::toolButtonNew(host::atomFromString("Test:LooksLinks"), nullptr, false, false);

    Family()
    {
        host::AVMenuItem* item = host::menuItemNew("Set Base URL...", "Test::LooksBaseUrl");
        item->setExecuteProc(nothing, nullptr);
        item->setComputeEnabledProc(available, nullptr);
        menu->addItem(item);
        host::AVMenu* extensions = host::menubar().menuByName("Extensions");
        extensions->addItem(familyItem);
        extensions->addItem(stampItem);
        button->setLabel(host::ASText::fromUtf8("Links"), 700);
        button->setMenu(menu);
        bar->addButton(button, false, nullptr);
    }
    ~Family()
    {
        familyItem->remove();
        stampItem->remove();
        bar->setVisible(false);
    }
};

using MisleadingLooks = WorkbenchFixture;

TEST_F(MisleadingLooks, AFamilyWithNothingAvailableLooksUnavailable)
{
    Family family;
    window->updateFromHost();
    QAction* button = window->toolbars().actionFor(family.button);
    ASSERT_NE(button, nullptr);
    QMenu* extensions = window->menus().menuFor(host::menubar().menuByName("Extensions"));

    gAvailable = false;
    window->toolbars().refreshStates();
    emit extensions->aboutToShow();
    EXPECT_FALSE(button->isEnabled()) << "every item of its menu is unavailable";
    EXPECT_FALSE(window->menus().menuFor(family.menu)->menuAction()->isEnabled());
    EXPECT_FALSE(window->menus().menuFor(family.stampMenu)->menuAction()->isEnabled()) << "an empty submenu";

    gAvailable = true;
    window->toolbars().refreshStates();
    emit extensions->aboutToShow();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(window->menus().menuFor(family.menu)->menuAction()->isEnabled());
    EXPECT_FALSE(window->menus().menuFor(family.stampMenu)->menuAction()->isEnabled());
}

TEST_F(MisleadingLooks, TheViewMenuShowsThePageKeysAndGoToPageThePageCount)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("handbook.pdf"))));
    QMenu* view = window->menus().menuFor(host::menubar().menuByName("View"));
    QStringList shown;
    for (QAction* action : view->actions())
        shown << action->text();
    for (const char* entry : {"Next Page\tPgDown", "Previous Page\tPgUp", "First Page\tHome", "Last Page\tEnd"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(entry))) << entry;

    QAction* goTo = nullptr;
    for (QAction* action : view->actions())
        if (action->text().startsWith(QStringLiteral("Go to Page")))
            goTo = action;
    ASSERT_NE(goTo, nullptr);
    QString label;
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            label = dialog->labelText();
            dialog->reject();
        }
    });
    goTo->trigger();
    EXPECT_EQ(label, QStringLiteral("Page (1 to 30):")) << "the handbook has 30 pages";
}

TEST_F(MisleadingLooks, ThePageMarkImportChooserOpensOverTheWindow)
{
    ASSERT_TRUE(window->openFile(QString::fromStdString(copyOf("handbook.pdf"))));
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QWidget* owner = reinterpret_cast<QWidget*>(1);
    QTimer::singleShot(0, [&] {
        if (auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            owner = chooser->parentWidget();
            chooser->reject();
        }
    });
    USMPageMarkUtils::ImportPageMarks();
    EXPECT_EQ(owner, window.get());
}

} // namespace
