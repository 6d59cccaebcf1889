/*
 * Turns a host menu into a Qt menu and back. fill walks the host items recursively, adding a
 * separator, a submenu or an action for each one. It stores each action's host item pointer in the
 * action's data, so popUpItemOf can recover the item from the action that exec answers.
 */
#include "PopUpMenu.h"

#include <QAction>
#include <QMenu>

#include "IconImages.h"
#include "MenuTexts.h"
#include "host/menus.h"

namespace workbench {
namespace {

constexpr int kMaxDepth = 32;

void fill(QMenu& shown, host::AVMenu* menu, int depth)
{
    // Deeper nesting is dropped silently, so a menu reached again through its own submenus stops
    // after 33 levels instead of recursing without end.
    if (!menu || depth > kMaxDepth)
        return;
    for (host::AVMenuItem* item : menu->items()) {
        if (item->isSeparator()) {
            shown.addSeparator();
            continue;
        }
        if (item->submenu()) {
            QMenu* submenu = shown.addMenu(actionText(item->title()));
            submenu->setEnabled(item->isEnabled());
            fill(*submenu, item->submenu(), depth + 1);
            continue;
        }
        QAction* action = shown.addAction(iconOf(item->icon()), actionText(item->title()));
        action->setData(QVariant::fromValue(reinterpret_cast<quintptr>(item)));
        action->setEnabled(item->isEnabled());
        const bool marked = item->isMarked();
        // An unmarked item gets a plain action, so only marked items show a check.
        action->setCheckable(marked);
        action->setChecked(marked);
    }
}

} // namespace

void fillPopUpMenu(QMenu& shown, host::AVMenu* menu) { fill(shown, menu, 0); }

host::AVMenuItem* popUpItemOf(const QAction* action)
{
    if (!action)
        return nullptr;
    return reinterpret_cast<host::AVMenuItem*>(action->data().value<quintptr>());
}

host::AVMenuItem* pickFromPopUpMenu(host::AVMenu* menu, QPoint globalPosition)
{
    QMenu shown;
    fillPopUpMenu(shown, menu);
    return popUpItemOf(shown.exec(globalPosition));
}

} // namespace workbench
