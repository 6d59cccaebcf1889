/*
 * Creates tool bars and tool buttons held by static deques, so returned pointers stay valid, and
 * lists tool bars in creation order. Each new tool bar gets a show/hide menu item that toggles its
 * visibility and is marked while it is shown. A button belongs to at most one tool bar, and adding
 * it somewhere moves it there. Enabling and running a button go through plugin procedures or a
 * pop-up menu. Position records are kept as raw bytes per tool bar name, and describeToolBars
 * renders a text listing.
 */
#include "host/view_toolbars.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include "host/view_alerts.h"
#include "host_commands.h"

namespace host {
namespace {

struct ToolBarStore {
    std::deque<std::unique_ptr<AVToolBar>> owned;
    std::deque<std::unique_ptr<AVToolButton>> buttons;
    std::vector<AVToolBar*> toolBars;
    std::map<std::string, std::vector<uint8_t>> positions;
};

ToolBarStore& store()
{
    static ToolBarStore* instance = new ToolBarStore;
    return *instance;
}

void toggleToolBar(void* clientData)
{
    auto* toolBar = static_cast<AVToolBar*>(clientData);
    toolBar->setVisible(!toolBar->isVisible());
}

bool toolBarShown(void* clientData) { return static_cast<AVToolBar*>(clientData)->isVisible(); }

AVMenuItem* makeShowHideItem(AVToolBar* toolBar)
{
    // The item's name is the prefix plus the tool bar name. It joins the Toolbars menu only if
    // that menu exists, but is returned either way.
    AVMenuItem* item = menuItemNew(toolBar->title(), ShowHideToolbarPrefix + toolBar->name());
    item->setExecuteProc(toggleToolBar, toolBar);
    item->setComputeMarkedProc(toolBarShown, toolBar);
    if (AVMenu* holder = menubar().menuByName(ToolbarsMenuName))
        holder->addItem(item);
    return item;
}

std::string quoted(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

bool AVToolButton::isEnabled() const
{
    // Separators are never enabled; otherwise askPlugin is asked, with true as its fallback value.
    return !m_separator && askPlugin(m_enabled, m_enabledData, true);
}

bool AVToolButton::isAvailable() const
{
    // An enabled button is available when it has an execute procedure, has no menu, or has a menu
    // that offers an item.
    return isEnabled() && (m_execute || !m_menu || menuOffersAnItem(m_menu));
}

bool AVToolButton::execute()
{
    if (!isEnabled())
        return false;
    if (m_execute)
        return callPlugin([&] { m_execute(m_executeData); });
    if (m_menu)
        return popUpMenu(m_menu, nullptr, 0, 0) != nullptr;
    return false;
}

void AVToolButton::remove()
{
    if (!m_toolBar)
        return;
    auto& buttons = m_toolBar->m_buttons;
    // Only the tool bar's list changes; the store still owns the button.
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
    m_toolBar = nullptr;
}

AVToolButton* toolButtonNew(ASAtom name, AVIcon* icon, bool longMenusOnly, bool separator)
{
    auto& buttons = store().buttons;
    buttons.push_back(std::unique_ptr<AVToolButton>(new AVToolButton));
    AVToolButton* button = buttons.back().get();
    button->m_name = name;
    button->m_icon = icon;
    button->m_longOnly = longMenusOnly;
    button->m_separator = separator;
    return button;
}

void AVToolBar::addButton(AVToolButton* button, bool before, AVToolButton* reference)
{
    // Placing a button next to itself is ignored.
    if (!button || button == reference)
        return;
    // The button is removed first so that re-adding it moves it rather than listing it twice; the
    // reference is looked up afterwards, so its position is current.
    button->remove();
    auto at = std::find(m_buttons.begin(), m_buttons.end(), reference);
    // A null reference, or one not on this tool bar, appends at the end.
    if (!reference || at == m_buttons.end())
        at = m_buttons.end();
    else if (!before)
        ++at;
    m_buttons.insert(at, button);
    button->m_toolBar = this;
}

AVToolButton* AVToolBar::buttonByName(ASAtom name) const
{
    for (AVToolButton* button : m_buttons)
        if (button->name() == name)
            return button;
    return nullptr;
}

AVToolBar* toolBarByName(const std::string& name)
{
    for (AVToolBar* toolBar : store().toolBars)
        if (toolBar->name() == name)
            return toolBar;
    return nullptr;
}

AVToolBar* toolBarNew(const std::string& name, const std::string& title)
{
    // Empty and duplicate names are refused with null.
    if (name.empty() || toolBarByName(name))
        return nullptr;
    auto& owned = store().owned;
    owned.push_back(std::unique_ptr<AVToolBar>(new AVToolBar));
    AVToolBar* toolBar = owned.back().get();
    toolBar->m_name = name;
    toolBar->m_title = title;
    toolBar->m_showHide = makeShowHideItem(toolBar);
    store().toolBars.push_back(toolBar);
    return toolBar;
}

const std::vector<AVToolBar*>& toolBars() { return store().toolBars; }

bool registerToolBarPosition(const std::string& toolBarName, bool, const void* record)
{
    if (!record)
        return false;
    uint32_t size = 0;
    // The record's first four bytes give its total size, including those four bytes; it must be at
    // least 4 and at most MaxToolBarPositionBytes. The flag argument is not used.
    std::memcpy(&size, record, sizeof size);
    if (size < sizeof size || size > MaxToolBarPositionBytes)
        return false;
    const auto* bytes = static_cast<const uint8_t*>(record);
    // Replaces any earlier record for the same name.
    store().positions[toolBarName].assign(bytes, bytes + size);
    return true;
}

std::vector<uint8_t> toolBarPosition(const std::string& toolBarName)
{
    auto found = store().positions.find(toolBarName);
    // An unknown name returns an empty vector.
    return found == store().positions.end() ? std::vector<uint8_t>{} : found->second;
}

std::string describeToolBars()
{
    std::string out;
    for (const AVToolBar* toolBar : store().toolBars) {
        out += toolBar->name() + " " + quoted(toolBar->title()) + "\n";
        for (const AVToolButton* button : toolBar->buttons())
            out += "  " + std::string(atomToString(button->name())) + " " + quoted(button->label().utf8())
                   + (button->isAvailable() ? "" : " (disabled)") + "\n";
    }
    return out;
}

} // namespace host
