// The host's toolbars as Qt toolbars: buttons with their labels, help,
// icons and drop-down menus; showing and hiding through the host's item;
// enable states.
#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "MainWindow.h"
#include "MenuBarBuilder.h"
#include "ToolbarBuilder.h"
#include "host/files.h"
#include "host/menus.h"
#include "host/view_icons.h"
#include "host/view_toolbars.h"

using namespace host;
using workbench::MainWindow;

namespace {

// The host procedures receive only a void*, so they share these globals: gRuns counts calls to
// run, and gEnabled is the answer enabled returns.
int gRuns = 0;
bool gEnabled = true;
void run(void*) { ++gRuns; }
bool enabled(void*) { return gEnabled; }

// Makes a host tool button whose atom is `name`, with the given label and help text.
AVToolButton* button(const char* name, const char* label, const char* help)
{
    AVToolButton* made = toolButtonNew(atomFromString(name), nullptr, false, false);
    made->setLabel(ASText::fromUtf8(label), 700);
    made->setHelpText(help);
    return made;
}

// Builds a 16×16 red host icon. The image is encoded as PNG into memory and handed to
// iconBundleNew through a read stream.
AVIcon* redSquare()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    auto stream = memoryReadStream(std::string_view(png.constData(), static_cast<size_t>(png.size())));
    AVIconData record{stream.get(), 0};
    return iconBundleNew(IconDataPNG, &record, 1);
}

TEST(ToolbarBuilderTest, EveryButtonShowsWithItsLabelHelpIconAndMenu)
{
    AVToolBar* bar = toolBarNew("Test::MainToolbar", "Orvindale");
    AVToolButton* stamps = button("Test:Stamps", "Stamps", "Stamp the front document");
    stamps->setIcon(redSquare());
    stamps->setExecuteProc(run, nullptr);
    bar->addButton(stamps, false, nullptr);
    // Per the assertion below, this button (last flag true) appears in the Qt toolbar as a
    // separator.
    bar->addButton(toolButtonNew(atomFromString("Test:Separator"), nullptr, false, true), false, nullptr);
    AVToolButton* links = button("Test:Links", "Links", "");
    AVMenu* linksMenu = menuNew("Links", "Test::LinksMenu");
    linksMenu->addItem(menuItemNew("Delete All Links", "Test::DeleteLinks"));
    links->setMenu(linksMenu);
    bar->addButton(links, false, nullptr);

    // The window is constructed after the toolbar is filled, so it builds the QToolBar from
    // buttons that already exist.
    MainWindow window;
    QToolBar* shown = window.toolbars().toolBarFor(bar);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), "Orvindale");
    // The three actions are Stamps, the separator and Links, in the order they were added.
    ASSERT_EQ(shown->actions().size(), 3);
    EXPECT_TRUE(shown->actions()[1]->isSeparator());

    QAction* stampsAction = window.toolbars().actionFor(stamps);
    EXPECT_EQ(stampsAction->text(), "Stamps");
    EXPECT_EQ(stampsAction->toolTip(), "Stamp the front document");
    EXPECT_FALSE(stampsAction->icon().isNull());
    // Triggering the action calls the execute procedure once, so gRuns goes from 0 to 1.
    stampsAction->trigger();
    EXPECT_EQ(gRuns, 1);

    // No execute procedure: the button only opens its menu.
    auto* linksButton = qobject_cast<QToolButton*>(shown->widgetForAction(window.toolbars().actionFor(links)));
    ASSERT_NE(linksButton, nullptr);
    EXPECT_EQ(linksButton->popupMode(), QToolButton::InstantPopup);
    ASSERT_NE(linksButton->menu(), nullptr);
    EXPECT_EQ(linksButton->menu()->actions().value(0)->text(), "Delete All Links");
    // Without help text the tip is the label.
    EXPECT_EQ(window.toolbars().actionFor(links)->toolTip(), "Links");
}

TEST(ToolbarBuilderTest, TheShowHideItemHidesAndShowsTheToolbar)
{
    AVToolBar* bar = toolBarNew("Test::DeadLinkToolbar", "Dead Links");
    bar->addButton(button("Test:DLNext", "Next", "Next dead link"), false, nullptr);
    MainWindow window;
    window.show();
    QToolBar* shown = window.toolbars().toolBarFor(bar);
    ASSERT_TRUE(shown->isVisible());

    // The show/hide item's name is "ShowHideToolbar" followed by the toolbar's name, which here
    // gives "ShowHideToolbarTest::DeadLinkToolbar".
    QAction* toggle = window.menus().actionFor(menubar().menuItemByName("ShowHideToolbarTest::DeadLinkToolbar"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    // The trigger changes the host toolbar; updateFromHost carries that change onto the QToolBar.
    window.updateFromHost();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(shown->isVisible());

    QMenu* toolbarsMenu = window.menus().menuFor(menubar().menuByName("Toolbars"));
    // The check state is read after aboutToShow, the point where the Toolbars menu is brought up
    // to date, and aboutToHide then closes that pairing.
    emit toolbarsMenu->aboutToShow();
    toggle = window.menus().actionFor(menubar().menuItemByName("ShowHideToolbarTest::DeadLinkToolbar"));
    EXPECT_FALSE(toggle->isChecked());
    emit toolbarsMenu->aboutToHide();

    toggle->trigger();
    window.updateFromHost();
    EXPECT_TRUE(shown->isVisible());
}

TEST(ToolbarBuilderTest, ButtonsAreEnabledAsTheirProceduresAnswerAndButtonsAddedLaterShow)
{
    AVToolBar* bar = toolBarNew("Test::EnableToolbar", "Enable");
    AVToolButton* first = button("Test:First", "First", "");
    // The enable state comes from this procedure, which refreshStates asks each time it runs.
    first->setComputeEnabledProc(enabled, nullptr);
    bar->addButton(first, false, nullptr);
    MainWindow window;

    gEnabled = false;
    window.toolbars().refreshStates();
    EXPECT_FALSE(window.toolbars().actionFor(first)->isEnabled());
    gEnabled = true;
    window.toolbars().refreshStates();
    EXPECT_TRUE(window.toolbars().actionFor(first)->isEnabled());

    AVToolButton* later = button("Test:Later", "Later", "");
    // With the flag true and `first` as the reference, Later goes before First, which is why
    // actions[0] is expected to be "Later".
    bar->addButton(later, true, first);
    // updateFromHost picks up the button added after the window was built.
    window.updateFromHost();
    const QList<QAction*> actions = window.toolbars().toolBarFor(bar)->actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), "Later");
}

} // namespace
