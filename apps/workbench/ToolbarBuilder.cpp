/*
 * Mirrors each host toolbar as a QToolBar on the main window, kept in m_mirrors under the host
 * toolbar's pointer. update creates missing bars, rebuilds a bar from scratch whenever its button
 * list differs from the one last shown, and matches visibility. refreshStates later walks the
 * stored button and action pairs to enable the actions. Each action runs its button's execute
 * through the CommandRunner.
 */
#include "ToolbarBuilder.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include "IconImages.h"
#include "MenuBarBuilder.h"
#include "MenuTexts.h"
#include "host/core.h"
#include "host/view_toolbars.h"

namespace workbench {
namespace {

// What a button shows: its label, else its name.
QString buttonText(const host::AVToolButton* button)
{
    const std::string label = button->label().utf8();
    // A button with an empty label shows its name atom as its text instead.
    return actionText(label.empty() ? std::string(host::atomToString(button->name())) : label);
}

} // namespace

ToolbarBuilder::ToolbarBuilder(QMainWindow* window, MenuBarBuilder& menus, CommandRunner run, QObject* parent)
    : QObject(parent), m_window(window), m_menus(menus), m_run(std::move(run))
{
}

void ToolbarBuilder::update()
{
    for (host::AVToolBar* toolBar : host::toolBars()) {
        // operator[] makes an empty mirror for a toolbar seen for the first time; its null bar
        // marks it as still to be built.
        Mirror& mirror = m_mirrors[toolBar];
        if (!mirror.bar) {
            mirror.bar = new QToolBar(QString::fromStdString(toolBar->title()), m_window);
            mirror.bar->setObjectName(QString::fromStdString(toolBar->name()));
            // Shown or hidden only through the host's item, so that the two
            // never disagree.
            mirror.bar->toggleViewAction()->setEnabled(false);
            m_window->addToolBar(mirror.bar);
        }
        // The lists are compared by button pointers and order, so a changed label on the same
        // button does not rebuild the bar.
        if (mirror.shown != toolBar->buttons())
            fill(toolBar, mirror);
        mirror.bar->setVisible(toolBar->isVisible());
    }
}

void ToolbarBuilder::fill(host::AVToolBar* toolBar, Mirror& mirror)
{
    mirror.bar->clear();
    // The pairs are rebuilt together with the bar, so actionFor and refreshStates never reach an
    // action from an earlier fill.
    mirror.actions.clear();
    for (host::AVToolButton* button : toolBar->buttons())
        mirror.actions.emplace_back(button, addButton(mirror, button));
    mirror.shown = toolBar->buttons();
}

QAction* ToolbarBuilder::addButton(Mirror& mirror, host::AVToolButton* button)
{
    if (button->isSeparator())
        return mirror.bar->addSeparator();
    auto* action = new QAction(iconOf(button->icon()), buttonText(button), mirror.bar);
    action->setObjectName(QString::fromStdString(host::atomToString(button->name())));
    const QString help = QString::fromStdString(button->helpText());
    action->setToolTip(help.isEmpty() ? action->text() : help);
    action->setStatusTip(help);
    connect(action, &QAction::triggered, this, [this, button] { m_run([button] { button->execute(); }); });
    mirror.bar->addAction(action);

    // widgetForAction gives the QToolButton the bar made for the action; without one, only the
    // plain action is set up.
    auto* widget = qobject_cast<QToolButton*>(mirror.bar->widgetForAction(action));
    if (!widget)
        return action;
    const bool hasIcon = button->icon() != nullptr;
    const bool hasLabel = !button->label().utf8().empty();
    widget->setToolButtonStyle(hasIcon && hasLabel ? Qt::ToolButtonTextBesideIcon
                               : hasIcon          ? Qt::ToolButtonIconOnly
                                                  : Qt::ToolButtonTextOnly);
    if (button->menu()) {
        widget->setMenu(m_menus.menuFor(button->menu()));
        // A button with an execute procedure splits into a clickable part and an arrow for the
        // menu; without one, any click opens the menu.
        widget->setPopupMode(button->hasExecuteProc() ? QToolButton::MenuButtonPopup : QToolButton::InstantPopup);
    }
    return action;
}

void ToolbarBuilder::refreshStates()
{
    for (auto& [toolBar, mirror] : m_mirrors)
        for (const auto& [button, action] : mirror.actions)
            if (!button->isSeparator())
                action->setEnabled(button->isAvailable());
}

QToolBar* ToolbarBuilder::toolBarFor(const host::AVToolBar* toolBar) const
{
    auto found = m_mirrors.find(toolBar);
    return found == m_mirrors.end() ? nullptr : found->second.bar;
}

QAction* ToolbarBuilder::actionFor(const host::AVToolButton* button) const
{
    // A linear search over every bar's pairs, answering null when the button is on no mirrored
    // toolbar.
    for (const auto& entry : m_mirrors)
        for (const auto& [hostButton, action] : entry.second.actions)
            if (hostButton == button)
                return action;
    return nullptr;
}

} // namespace workbench
