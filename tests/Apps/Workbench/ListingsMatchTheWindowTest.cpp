// What orvindale-batch --list-menus and --list-toolbars print as
// "(disabled)" is what the window greys, item by item, with the plug-in
// started and no document open: both ask the one rule of what can be chosen
// now (a submenu none of whose items can be chosen is greyed too).
#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "MainWindow.h"
#include "MenuBarBuilder.h"
#include "Shell/TolvekOrvindaleInit.h"
#include "TestPaths.h"
#include "ToolbarBuilder.h"
#include "host/menus.h"
#include "host/view_documents.h"
#include "host/view_toolbars.h"

namespace {

// Name -> whether the listing prints it as available, from lines
// "<indent>TEXT <NAME>[ (disabled)][ (checked)]" (menus) or
// "  NAME "LABEL"[ (disabled)]" (toolbar buttons).
std::map<std::string, bool> listed(const std::string& action, const QRegularExpression& line)
{
    std::string output;
    EXPECT_EQ(testsupport::runCommand("QT_QPA_PLATFORM=offscreen " + testsupport::binDir() + "/orvindale-batch " + action,
                                      output),
              0)
        << output;
    std::map<std::string, bool> available;
    for (const QString& text : QString::fromStdString(output).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = line.match(text);
        if (match.hasMatch())
            available[match.captured(1).toStdString()] = !text.contains(QStringLiteral(" (disabled)"));
    }
    return available;
}

// Opens `menu` and every submenu as a person does, so that the window asks
// each item's state; records each item's action by its name.
void openAll(workbench::MenuBarBuilder& menus, host::AVMenu* menu, std::map<std::string, const QAction*>& actions)
{
    emit menus.menuFor(menu)->aboutToShow();
    for (host::AVMenuItem* item : menu->items()) {
        if (item->isSeparator())
            continue;
        actions[item->name()] = menus.actionFor(item);
        if (item->submenu())
            openAll(menus, item->submenu(), actions);
    }
}

TEST(Listings, DisabledIsWhatTheWindowGreysWithoutADocument)
{
    ASSERT_TRUE(PluginInit());
    host::closeAllDocs();
    workbench::MainWindow window;
    window.menus().update();
    window.toolbars().update();

    std::map<std::string, const QAction*> items;
    for (host::AVMenu* menu : host::menubar().menus())
        openAll(window.menus(), menu, items);
    const std::map<std::string, bool> menuListing =
        listed("--list-menus", QRegularExpression(QStringLiteral("^ +.+ <([^>]+)>")));
    ASSERT_GT(menuListing.size(), 60u);
    int greyed = 0;
    for (const auto& [name, available] : menuListing) {
        const auto found = items.find(name);
        ASSERT_NE(found, items.end()) << name << " is listed but not in the window";
        ASSERT_NE(found->second, nullptr) << name;
        EXPECT_EQ(found->second->isEnabled(), available) << name;
        greyed += available ? 0 : 1;
    }
    // The window shows what a plug-in started in it made, the listing what
    // the runner's plug-in made: the same items.
    EXPECT_EQ(items.size(), menuListing.size());
    EXPECT_GT(greyed, 10) << "without a document most commands cannot act";

    window.toolbars().refreshStates();
    const std::map<std::string, bool> buttonListing =
        listed("--list-toolbars", QRegularExpression(QStringLiteral("^  (.+?) \"")));
    size_t buttons = 0;
    for (const host::AVToolBar* toolBar : host::toolBars())
        for (const host::AVToolButton* button : toolBar->buttons()) {
            if (button->isSeparator())
                continue;
            ++buttons;
            const std::string name = host::atomToString(button->name());
            const auto found = buttonListing.find(name);
            ASSERT_NE(found, buttonListing.end()) << name << " is in the window but not listed";
            const QAction* action = window.toolbars().actionFor(button);
            ASSERT_NE(action, nullptr) << name;
            EXPECT_EQ(action->isEnabled(), found->second) << name;
        }
    EXPECT_EQ(buttons, buttonListing.size());
}

} // namespace
