/*
 * Mirrors the host's menu tree as Qt menus on the window's bar. update rebuilds the bar only when
 * the host's top-level list changes, then refills every menu mirrored so far. menuFor makes one
 * mirror per host menu and refills it each time it opens. fill rebuilds a menu's actions from
 * scratch: the caller's own actions before, the host's items, then the caller's own actions after.
 * Host items execute through the command runner given at construction.
 */
#include "MenuBarBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "IconImages.h"
#include "MenuTexts.h"
#include "host/menus.h"

namespace workbench {
namespace {

// The host's Help submenu that holds the user guides.
constexpr const char* kHelpGuidesMenu = "UsingExtensions";

} // namespace

MenuBarBuilder::MenuBarBuilder(QMenuBar* bar, CommandRunner run, QObject* parent)
    : QObject(parent), m_bar(bar), m_run(std::move(run))
{
}

MenuBarBuilder::~MenuBarBuilder() = default;

void MenuBarBuilder::setOwnActions(const std::string& menuName, QList<QAction*> before, QList<QAction*> after)
{
    m_own[menuName] = {std::move(before), std::move(after)};
}

void MenuBarBuilder::update()
{
    const std::vector<host::AVMenu*>& wanted = host::menubar().menus();
    // The vectors compare pointer by pointer, so the bar is cleared and refilled only when a top
    // menu is added, removed or moved; menuFor hands back the same QMenu objects each time.
    if (wanted != m_topLevel) {
        m_bar->clear();
        for (host::AVMenu* menu : wanted)
            m_bar->addMenu(menuFor(menu));
        m_topLevel = wanted;
    }
    // The keys are copied first because filling can make mirrors of new submenus through menuFor;
    // those are filled when made, so this loop covers only the menus known before it.
    std::vector<host::AVMenu*> known;
    for (const auto& entry : m_mirrors)
        known.push_back(entry.first);
    for (host::AVMenu* menu : known)
        fill(menu);
}

QMenu* MenuBarBuilder::menuFor(host::AVMenu* menu)
{
    if (!menu)
        return nullptr;
    auto found = m_mirrors.find(menu);
    if (found != m_mirrors.end())
        return found->second.menu;
    auto* qmenu = new QMenu(actionText(menu->title()), m_bar);
    qmenu->setObjectName(QString::fromStdString(menu->name()));
    // The mirror must be stored before the first fill, since fill looks the QMenu up in m_mirrors.
    m_mirrors[menu].menu = qmenu;
    connect(qmenu, &QMenu::aboutToShow, this, [this, menu] {
        fill(menu);
        askStates(menu);
    });
    connect(qmenu, &QMenu::aboutToHide, this, [this, menu] { enableAll(menu); });
    fill(menu);
    return qmenu;
}

// Searches every mirror in turn; the action answered lasts only until its menu is next filled,
// since fill clears the menu's actions and makes new ones.
QAction* MenuBarBuilder::actionFor(const host::AVMenuItem* item) const
{
    for (const auto& entry : m_mirrors)
        for (const auto& [hostItem, action] : entry.second.items)
            if (hostItem == item)
                return action;
    return nullptr;
}

QAction* MenuBarBuilder::addHostItem(Mirror& mirror, host::AVMenuItem* item)
{
    if (item->isSeparator())
        return mirror.menu->addSeparator();
    if (item->submenu()) {
        QMenu* submenu = menuFor(item->submenu());
        submenu->setTitle(actionText(item->title()));
        return mirror.menu->addMenu(submenu);
    }
    auto* action = new QAction(actionText(item->title()), mirror.menu);
    action->setObjectName(QString::fromStdString(item->name()));
    // The host's own shortcut wins; only an item without one gets the platform's standard key for
    // its name.
    const QKeySequence own = shortcutOf(item->shortcut(), item->flags());
    action->setShortcut(own.isEmpty() ? standardShortcutOf(item->name()) : own);
    if (item->icon())
        action->setIcon(iconOf(item->icon()));
    connect(action, &QAction::triggered, this, [this, item] { m_run([item] { item->execute(); }); });
    mirror.menu->addAction(action);
    return action;
}

void MenuBarBuilder::fill(host::AVMenu* menu)
{
    Mirror& mirror = m_mirrors[menu];
    mirror.menu->clear();
    mirror.items.clear();
    const OwnActions& own = m_own[menu->name()];
    mirror.menu->addActions(own.before);
    if (!own.before.isEmpty() && menu->count() > 0)
        mirror.menu->addSeparator();
    for (host::AVMenuItem* item : menu->items())
        mirror.items.emplace_back(item, addHostItem(mirror, item));
    // The help menu's first guide takes the help key, from every window.
    if (menu->name() == kHelpGuidesMenu && !mirror.items.empty() && !mirror.items.front().first->isSeparator() &&
        !mirror.items.front().first->submenu() && mirror.items.front().second->shortcut().isEmpty()) {
        QAction* guide = mirror.items.front().second;
        guide->setShortcut(QKeySequence::HelpContents);
        guide->setShortcutContext(Qt::ApplicationShortcut);
    }
    if (!own.after.isEmpty() && (menu->count() > 0 || !own.before.isEmpty()))
        mirror.menu->addSeparator();
    mirror.menu->addActions(own.after);
}

void MenuBarBuilder::askStates(host::AVMenu* menu)
{
    for (const auto& [item, action] : m_mirrors[menu].items) {
        if (item->isSeparator())
            continue;
        action->setEnabled(item->isAvailable());
        if (item->submenu())
            continue;
        const bool marked = item->isMarked();
        // An unmarked item is made uncheckable, so it shows no check box at all rather than an
        // empty one.
        action->setCheckable(marked);
        action->setChecked(marked);
    }
}

void MenuBarBuilder::enableAll(host::AVMenu* menu)
{
    for (const auto& [item, action] : m_mirrors[menu].items)
        if (!item->isSeparator())
            action->setEnabled(true);
}

} // namespace workbench
