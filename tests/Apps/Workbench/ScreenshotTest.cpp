// What a person sees: the window with a sample document open, the plug-in's
// menu opened and its toolbar, grabbed to a PNG (left in the build folder
// to look at) and checked not to be blank.
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>
#include <gtest/gtest.h>

#include "MenuBarBuilder.h"
#include "ToolbarBuilder.h"
#include "WorkbenchFixture.h"
#include "host/menus.h"
#include "host/view_toolbars.h"

using namespace workbenchtest;

namespace {

// What a plug-in registers at start-up: a submenu under "Extensions" and a
// toolbar.
struct PlugInRegistrations {
    // The menu item is kept so the destructor can take it back out of the Extensions menu.
    host::AVMenuItem* submenuItem;
    host::AVToolBar* toolBar;

    // The registrations go into the host's menubar and toolbars before the window reads them, so
    // the test constructs this object first and then calls updateFromHost.
    PlugInRegistrations()
    {
        host::AVMenu* tools = host::menuNew("Orvindale Tools", "Test::ShotToolsMenu");
        tools->addItem(host::menuItemNew("Split Document...", "Test::ShotSplit"));
        tools->addItem(host::menuItemNew("Merge Documents...", "Test::ShotMerge"));
        tools->addItem(host::menuItemNew("Stamps...", "Test::ShotStamps"));
        // The item carries the tools menu as its submenu, and its title is the text the test later
        // looks for among the Extensions menu's actions.
        submenuItem = host::menuItemNew("Orvindale Tools", "Test::ShotToolsItem", tools);
        host::menubar().menuByName("Extensions")->addItem(submenuItem);
        toolBar = host::toolBarNew("Test::ShotToolbar", "Orvindale");
        for (const char* label : {"Content Assembly", "Stamps", "Bookmarks", "Links"}) {
            host::AVToolButton* button = host::toolButtonNew(host::atomFromString(label), nullptr, false, false);
            button->setLabel(host::ASText::fromUtf8(label), 700);
            toolBar->addButton(button, false, nullptr);
        }
    }
    // host::menubar() outlives the test, so the submenu item is removed as the object goes out of
    // scope; the toolbar is only hidden.
    ~PlugInRegistrations()
    {
        submenuItem->remove();
        toolBar->setVisible(false);
    }
};

using ScreenshotTest = WorkbenchFixture;

TEST_F(ScreenshotTest, TheWindowShowsThePageWithThePlugInsMenuAndToolbar)
{
    PlugInRegistrations plugIn;
    // The window builds its Qt menus and toolbars from the host's current state, including the
    // registrations made just above.
    window->updateFromHost();
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("handbook.pdf"))));
    settle();

    // Finds the QMenu the window built for the host's Extensions menu.
    QMenu* extensions = window->menus().menuFor(host::menubar().menuByName("Extensions"));
    const QRect entry = window->menuBar()->actionGeometry(extensions->menuAction());
    // Opens the menu at the bottom-left corner of its entry in the menu bar, which is where a
    // click would drop it.
    extensions->popup(window->menuBar()->mapToGlobal(entry.bottomLeft()));
    settle();
    ASSERT_TRUE(extensions->isVisible());
    QStringList titles;
    for (QAction* action : extensions->actions())
        titles << action->text();
    EXPECT_TRUE(titles.contains("Orvindale Tools"));

    // The window with the open menu over it, as the screen shows them.
    QImage shot = window->grab().toImage();
    // A popup menu is a top-level widget of its own, so grabbing the window does not capture it;
    // it is grabbed separately and painted onto the shot.
    const QImage menuImage = extensions->grab().toImage();
    {
        // The painter's scope ends before save, so the painting is finished by the time the image
        // is written.
        QPainter painter(&shot);
        // The offset converts the menu's position into window coordinates: a menu at global (300,
        // 120) over a window at (100, 50) is drawn at (200, 70).
        painter.drawImage(extensions->mapToGlobal(QPoint()) - window->mapToGlobal(QPoint()), menuImage);
    }
    const QString path = QStringLiteral(ORVINDALE_BUILD_DIR "/workbench-screenshot.png");
    ASSERT_TRUE(shot.save(path));
    extensions->hide();

    // Reading the PNG back checks the file that was actually written, not the image held in
    // memory.
    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    workbench::PageView* pageView = front()->pageView();
    // Page 0's rectangle is given in viewport coordinates. It is moved into window coordinates and
    // clipped to the image, so darkPixels only reads pixels that exist.
    const QRect page = host::qrectOfDeviceRect(frontView()->pageDeviceRect(0))
                           .translated(pageView->viewport()->mapTo(window.get(), QPoint()))
                           .intersected(saved.rect());
    EXPECT_GT(darkPixels(saved, page), 500) << "the page's text shows";
    EXPECT_GT(darkPixels(menuImage, menuImage.rect()), 50) << "the menu's titles show";

    // Maps the host toolbar the plug-in registered to the QToolBar the window made for it.
    QToolBar* toolBar = window->toolbars().toolBarFor(plugIn.toolBar);
    ASSERT_NE(toolBar, nullptr);
    EXPECT_TRUE(toolBar->isVisible());
    const QRect toolBarArea(toolBar->mapTo(window.get(), QPoint()), toolBar->size());
    EXPECT_GT(darkPixels(saved, toolBarArea), 50) << "the toolbar's labels show";
}

} // namespace
