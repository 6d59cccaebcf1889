// The host's menus as the window's menu bar.
//
// Each host menu is mirrored by one QMenu, filled from the host's items when
// the bar is brought up to date and again each time the menu opens, so that
// items a plug-in adds, removes or renames show. Enable and check-mark
// procedures are asked when a menu opens; while it is closed its items stay
// enabled, so that a shortcut reaches the item, whose execute asks again.
#pragma once

#include <QList>
#include <QObject>
#include <map>
#include <string>
#include <vector>

#include "CommandRunner.h"

class QAction;
class QMenu;
class QMenuBar;

namespace host {
class AVMenu;
class AVMenuItem;
} // namespace host

namespace workbench {

class MenuBarBuilder : public QObject {
    Q_OBJECT
public:
    MenuBarBuilder(QMenuBar* bar, CommandRunner run, QObject* parent = nullptr);
    ~MenuBarBuilder() override;

    // The workbench's own actions in the host menu of that name, before and
    // after the host's items. The caller keeps them.
    void setOwnActions(const std::string& menuName, QList<QAction*> before, QList<QAction*> after = {});
    // Brings the bar and every mirrored menu in line with the host's menus.
    void update();

    // The Qt menu that mirrors a host menu; made (and filled) on first use.
    QMenu* menuFor(host::AVMenu* menu);
    // The action of a host item in its mirrored menu; null when the item is
    // in no mirrored menu.
    QAction* actionFor(const host::AVMenuItem* item) const;

private:
    struct Mirror {
        QMenu* menu = nullptr;
        std::vector<std::pair<host::AVMenuItem*, QAction*>> items;
    };
    struct OwnActions {
        QList<QAction*> before, after;
    };

    void fill(host::AVMenu* menu);
    void askStates(host::AVMenu* menu);
    void enableAll(host::AVMenu* menu);
    QAction* addHostItem(Mirror& mirror, host::AVMenuItem* item);

    QMenuBar* m_bar;
    CommandRunner m_run;
    std::map<host::AVMenu*, Mirror> m_mirrors;
    std::map<std::string, OwnActions> m_own;
    std::vector<host::AVMenu*> m_topLevel;
};

} // namespace workbench
