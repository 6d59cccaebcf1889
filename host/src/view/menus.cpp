/*
 * Builds and holds the menu tree: menus and items are created through menuNew and menuItemNew,
 * kept in a store for the life of the process, and linked by raw pointers. An item belongs to at
 * most one menu at a time, and its enabled and marked states are asked of plug-in procedures on
 * each query. The menubar is made on first use with the host's six top-level menus, searched
 * depth-first by name, and described as indented text. Pop-up menus are shown through a presenter
 * set from outside, under a modal scope.
 */
#include "host/menus.h"

#include <algorithm>
#include <deque>
#include <memory>

#include "host/core.h"
#include "host/view_alerts.h"
#include "host/view_modal.h"
#include "host_commands.h"

namespace host {
namespace {

// Every menu and item ever made; they live until the process ends.
struct MenuStore {
    // Deques of unique pointers never move or free an element, so pointers handed out stay valid.
    std::deque<std::unique_ptr<AVMenu>> menus;
    std::deque<std::unique_ptr<AVMenuItem>> items;
};

MenuStore& store()
{
    static MenuStore* instance = new MenuStore;
    return *instance;
}

PopUpPresenter& popUpPresenter()
{
    static PopUpPresenter* presenter = new PopUpPresenter;
    return *presenter;
}

AVMenuItem* findItem(const AVMenu* menu, const std::string& name, int depth)
{
    // The depth limit stops the search after 32 levels, so a submenu that contains its own parent
    // cannot recurse without end.
    if (!menu || depth > 32)
        return nullptr;
    for (AVMenuItem* item : menu->items()) {
        // Each item is checked before its submenu, so the first match in depth-first order wins.
        if (item->name() == name)
            return item;
        if (AVMenuItem* found = findItem(item->submenu(), name, depth + 1))
            return found;
    }
    return nullptr;
}

AVMenu* findMenu(AVMenu* menu, const std::string& name, int depth)
{
    if (!menu || depth > 32)
        return nullptr;
    if (menu->name() == name)
        return menu;
    for (AVMenuItem* item : menu->items())
        if (AVMenu* found = findMenu(item->submenu(), name, depth + 1))
            return found;
    return nullptr;
}

void describeMenu(const AVMenu* menu, int level, std::string& out)
{
    if (level > 32)
        return;
    for (const AVMenuItem* item : menu->items()) {
        // Two spaces per level: an unavailable item one level down reads "  Title <Name>
        // (disabled)".
        out.append(static_cast<size_t>(level) * 2, ' ');
        if (item->isSeparator()) {
            out += "-\n";
            continue;
        }
        out += item->title() + " <" + item->name() + ">";
        if (!item->isAvailable())
            out += " (disabled)";
        if (item->isMarked())
            out += " (checked)";
        out += "\n";
        if (item->submenu())
            describeMenu(item->submenu(), level + 1, out);
    }
}

void addSubmenu(AVMenu* parent, const std::string& title, const std::string& name)
{
    // The item is named after the submenu with "Item" appended: name "Prefs" gives item
    // "PrefsItem".
    parent->addItem(menuItemNew(title, name + "Item", menuNew(title, name)));
}

void fillEditMenu(AVMenu* edit)
{
    addSelectionCommands(edit);
    edit->addItem(menuItemNew("-", "EditSeparatorPrefs"));
    addSubmenu(edit, "Preferences", "Prefs");
}

void fillViewMenu(AVMenu* view) { addSubmenu(view, "Toolbars", ToolbarsMenuName); }

void fillHelpMenu(AVMenu* help)
{
    addSubmenu(help, "About Extensions", "AboutExtensions");
    addSubmenu(help, "Using Extensions", "UsingExtensions");
}

// The host's own menus: what a plug-in finds by name and adds to.
struct HostMenuSpec {
    const char* title;
    const char* name;
    void (*fill)(AVMenu*);
};

AVMenubar* buildHostMenubar()
{
    // Entries without a fill procedure start empty.
    static const HostMenuSpec kHostMenus[] = {
        {"File", "File", nullptr},
        {"Edit", "Edit", fillEditMenu},
        {"View", "View", fillViewMenu},
        {"Extensions", "Extensions", nullptr},
        {"Window", "Window", nullptr},
        {"Help", "Help", fillHelpMenu},
    };
    auto* bar = new AVMenubar;
    for (const auto& spec : kHostMenus) {
        AVMenu* menu = menuNew(spec.title, spec.name);
        if (spec.fill)
            spec.fill(menu);
        bar->addMenu(menu);
    }
    return bar;
}

} // namespace

bool AVMenuItem::isEnabled() const
{
    // Separators are never enabled; otherwise the item's enable procedure decides, with true
    // passed as the default.
    return !isSeparator() && askPlugin(m_enabled, m_enabledData, true);
}

// An item with a submenu is available only if that submenu offers at least one available item,
// checked recursively; an empty submenu makes it unavailable.
bool AVMenuItem::isAvailable() const { return isEnabled() && (!m_submenu || menuOffersAnItem(m_submenu)); }

bool menuOffersAnItem(const AVMenu* menu)
{
    for (const AVMenuItem* item : menu->items())
        if (item->isAvailable())
            return true;
    return false;
}

bool AVMenuItem::isMarked() const
{
    return askPlugin(m_marked, m_markedData, false);
}

bool AVMenuItem::execute()
{
    // No procedure or a disabled item means nothing runs and false is returned.
    if (!m_execute || !isEnabled())
        return false;
    return callPlugin([&] { m_execute(m_executeData); });
}

void AVMenuItem::remove()
{
    if (!m_parent)
        return;
    auto& items = m_parent->m_items;
    // Every occurrence is removed from the parent's list; the item itself stays in the store for
    // reuse.
    items.erase(std::remove(items.begin(), items.end(), this), items.end());
    m_parent = nullptr;
}

void AVMenu::addItem(AVMenuItem* item, int index)
{
    if (!item)
        return;
    // Detaching first keeps an item in one menu only; moving it within the same menu shifts later
    // positions before index is applied.
    item->remove();
    // An index below 0 or past the end appends: with 3 items, index 7 inserts at 3.
    const int at = index < 0 || index > count() ? count() : index;
    m_items.insert(m_items.begin() + at, item);
    item->m_parent = this;
}

int AVMenu::indexOf(const AVMenuItem* item) const
{
    auto found = std::find(m_items.begin(), m_items.end(), item);
    return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
}

AVMenuItem* AVMenu::itemByName(const std::string& name) const
{
    for (AVMenuItem* item : m_items)
        if (item->name() == name)
            return item;
    return nullptr;
}

AVMenu* menuNew(const std::string& title, const std::string& name)
{
    auto& menus = store().menus;
    menus.push_back(std::unique_ptr<AVMenu>(new AVMenu));
    menus.back()->m_title = title;
    menus.back()->m_name = name;
    return menus.back().get();
}

AVMenuItem* menuItemNew(const std::string& title, const std::string& name, AVMenu* submenu, char shortcut,
                        unsigned flags, AVIcon* icon)
{
    auto& items = store().items;
    items.push_back(std::unique_ptr<AVMenuItem>(new AVMenuItem));
    AVMenuItem* item = items.back().get();
    item->m_title = title;
    item->m_name = name;
    item->m_submenu = submenu;
    item->m_shortcut = shortcut;
    item->m_flags = flags;
    item->m_icon = icon;
    if (submenu)
        submenu->m_parentItem = item;
    return item;
}

void AVMenubar::addMenu(AVMenu* menu, int index)
{
    if (!menu)
        return;
    // A menu already on the bar is taken out first, so it appears once.
    m_menus.erase(std::remove(m_menus.begin(), m_menus.end(), menu), m_menus.end());
    const int at = index < 0 || index > static_cast<int>(m_menus.size()) ? static_cast<int>(m_menus.size()) : index;
    m_menus.insert(m_menus.begin() + at, menu);
}

AVMenu* AVMenubar::menuByName(const std::string& name) const
{
    for (AVMenu* menu : m_menus)
        if (AVMenu* found = findMenu(menu, name, 0))
            return found;
    return nullptr;
}

AVMenuItem* AVMenubar::menuItemByName(const std::string& name) const
{
    for (AVMenu* menu : m_menus)
        if (AVMenuItem* found = findItem(menu, name, 0))
            return found;
    return nullptr;
}

std::string AVMenubar::describe() const
{
    std::string out;
    for (const AVMenu* menu : m_menus) {
        // A menu nobody added to (the host's File and Window, whose items
        // a window of its own makes) has nothing to list.
        if (menu->items().empty())
            continue;
        out += menu->title() + " <" + menu->name() + ">\n";
        describeMenu(menu, 1, out);
    }
    return out;
}

AVMenubar& menubar()
{
    // Built on first call and never destroyed.
    static AVMenubar* instance = buildHostMenubar();
    return *instance;
}

void AVMenubar::removeMenu(AVMenu* menu)
{
    m_menus.erase(std::remove(m_menus.begin(), m_menus.end(), menu), m_menus.end());
}

void setPopUpPresenter(PopUpPresenter presenter) { popUpPresenter() = std::move(presenter); }

AVMenuItem* popUpMenu(AVMenu* menu, AVPageView* view, AVDevCoord x, AVDevCoord y)
{
    if (!menu || !popUpPresenter())
        return nullptr;
    AVMenuItem* picked = nullptr;
    {
        // The presenter runs inside the modal scope; the picked item executes after the scope has
        // ended.
        ModalScope modal;
        picked = popUpPresenter()(menu, view, AVDevPoint{x, y});
    }
    // The picked item is returned even when execute declined to run it.
    if (picked)
        picked->execute();
    return picked;
}

} // namespace host
