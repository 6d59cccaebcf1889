// The host's pop-up menus (a right click, a toolbar button without an
// execute procedure) as a Qt context menu.
#pragma once

#include <QPoint>

class QAction;
class QMenu;

namespace host {
class AVMenu;
class AVMenuItem;
} // namespace host

namespace workbench {

// Fills `shown` with the items of `menu` (submenus included), each enabled
// and marked as its procedures answer; the item of an action is in its data.
void fillPopUpMenu(QMenu& shown, host::AVMenu* menu);
// The host item of an action of such a menu, or null.
host::AVMenuItem* popUpItemOf(const QAction* action);

// Shows the menu at a global position and answers the item picked, or null.
host::AVMenuItem* pickFromPopUpMenu(host::AVMenu* menu, QPoint globalPosition);

} // namespace workbench
