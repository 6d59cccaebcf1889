// The host's toolbars as Qt toolbars of the main window.
//
// Every registered toolbar shows with its buttons (icon, label, help text,
// drop-down menu) and is shown or hidden as the host says (its
// "ShowHideToolbar" item toggles that). Buttons are enabled as their enable
// procedures answer each time the states are refreshed.
#pragma once

#include <QObject>
#include <map>
#include <vector>

#include "CommandRunner.h"

class QAction;
class QMainWindow;
class QToolBar;

namespace host {
class AVToolBar;
class AVToolButton;
} // namespace host

namespace workbench {

class MenuBarBuilder;

class ToolbarBuilder : public QObject {
    Q_OBJECT
public:
    ToolbarBuilder(QMainWindow* window, MenuBarBuilder& menus, CommandRunner run, QObject* parent = nullptr);

    // Adds toolbars made since, rebuilds those whose buttons changed, and
    // shows or hides each as the host says.
    void update();
    // Asks every button's enable procedure.
    void refreshStates();

    QToolBar* toolBarFor(const host::AVToolBar* toolBar) const;
    QAction* actionFor(const host::AVToolButton* button) const;

private:
    struct Mirror {
        QToolBar* bar = nullptr;
        std::vector<host::AVToolButton*> shown;
        std::vector<std::pair<host::AVToolButton*, QAction*>> actions;
    };
    void fill(host::AVToolBar* toolBar, Mirror& mirror);
    QAction* addButton(Mirror& mirror, host::AVToolButton* button);

    QMainWindow* m_window;
    MenuBarBuilder& m_menus;
    CommandRunner m_run;
    std::map<const host::AVToolBar*, Mirror> m_mirrors;
};

} // namespace workbench
