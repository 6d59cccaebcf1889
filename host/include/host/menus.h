// The viewer's menus as data: a menubar of menus, each an ordered list of
// items; an item may open a submenu. Items are found by their
// language-independent name. Every menu and item lives until the process
// ends, so a handle never dangles, even after removal.
//
// The host's own menus exist from the start: "File", "Edit" (with the
// selection commands and the "Prefs" submenu), "View" (with the "Toolbars"
// submenu of show/hide items), "Extensions", "Window" and "Help" (with the
// "AboutExtensions" and "UsingExtensions" submenus).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/view_types.h"

namespace host {

class AVIcon;
class AVMenu;

using AVExecuteProc = void (*)(void* clientData);
using AVComputeEnabledProc = bool (*)(void* clientData);
using AVComputeMarkedProc = bool (*)(void* clientData);

// Modifier flags of a shortcut.
enum AVMenuItemFlags : unsigned {
    ShortcutShift = 0x1,
    ShortcutOption = 0x2,
    ShortcutCommand = 0x4, // Ctrl on Linux
    ShortcutNone = 0x8,    // the command key is not implied
};

class AVMenuItem {
public:
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }
    const std::string& name() const { return m_name; }
    bool isSeparator() const { return m_title == "-"; }
    AVMenu* submenu() const { return m_submenu; }
    AVMenu* parent() const { return m_parent; }
    char shortcut() const { return m_shortcut; }
    unsigned flags() const { return m_flags; }
    AVIcon* icon() const { return m_icon; }
    void setIcon(AVIcon* icon) { m_icon = icon; }

    void setExecuteProc(AVExecuteProc proc, void* clientData) { m_execute = proc; m_executeData = clientData; }
    void setComputeEnabledProc(AVComputeEnabledProc proc, void* clientData) { m_enabled = proc; m_enabledData = clientData; }
    void setComputeMarkedProc(AVComputeMarkedProc proc, void* clientData) { m_marked = proc; m_markedData = clientData; }
    bool hasExecuteProc() const { return m_execute != nullptr; }

    // An item with no enable procedure is enabled; a separator never is.
    bool isEnabled() const;
    // Whether the item can be chosen now: enabled, and when it opens a
    // submenu, that submenu offers an item (menuOffersAnItem). The window
    // greys, and the menu listing marks disabled, what cannot.
    bool isAvailable() const;
    bool isMarked() const;
    // Runs the execute procedure if the item is enabled. Anything thrown by
    // the procedure becomes an error alert and the call answers false.
    bool execute();
    // Takes the item out of its menu.
    void remove();

private:
    friend AVMenuItem* menuItemNew(const std::string&, const std::string&, AVMenu*, char, unsigned, AVIcon*);
    friend class AVMenu;
    AVMenuItem() = default;
    std::string m_title, m_name;
    AVIcon* m_icon = nullptr;
    AVMenu* m_submenu = nullptr;
    AVMenu* m_parent = nullptr;
    char m_shortcut = 0;
    unsigned m_flags = 0;
    AVExecuteProc m_execute = nullptr;
    void* m_executeData = nullptr;
    AVComputeEnabledProc m_enabled = nullptr;
    void* m_enabledData = nullptr;
    AVComputeMarkedProc m_marked = nullptr;
    void* m_markedData = nullptr;
};

class AVMenu {
public:
    const std::string& title() const { return m_title; }
    const std::string& name() const { return m_name; }
    AVMenuItem* parentItem() const { return m_parentItem; }
    const std::vector<AVMenuItem*>& items() const { return m_items; }
    int count() const { return static_cast<int>(m_items.size()); }
    // Adds at `index`; a negative index or one past the end (such as 9999
    // or AppendMenuItem) appends. An item already in a menu moves.
    void addItem(AVMenuItem* item, int index = AppendMenuItem);
    // The index of an item, or -1.
    int indexOf(const AVMenuItem* item) const;
    // Searches this menu only; the menubar searches the whole tree.
    AVMenuItem* itemByName(const std::string& name) const;
    static constexpr int AppendMenuItem = 0x7FFFFFFF;

private:
    friend AVMenu* menuNew(const std::string&, const std::string&);
    friend class AVMenuItem;
    friend AVMenuItem* menuItemNew(const std::string&, const std::string&, AVMenu*, char, unsigned, AVIcon*);
    AVMenu() = default;
    std::string m_title, m_name;
    AVMenuItem* m_parentItem = nullptr;
    std::vector<AVMenuItem*> m_items;
};

// Whether some item of `menu`, or of a submenu it opens, can be chosen now.
bool menuOffersAnItem(const AVMenu* menu);

AVMenu* menuNew(const std::string& title, const std::string& name);
// A title of "-" makes a separator.
AVMenuItem* menuItemNew(const std::string& title, const std::string& name, AVMenu* submenu = nullptr,
                        char shortcut = 0, unsigned flags = 0, AVIcon* icon = nullptr);

// The menubar: the top-level menus of the viewer.
class AVMenubar {
public:
    const std::vector<AVMenu*>& menus() const { return m_menus; }
    void addMenu(AVMenu* menu, int index = AVMenu::AppendMenuItem);
    void removeMenu(AVMenu* menu);
    // Searches every menu and submenu.
    AVMenu* menuByName(const std::string& name) const;
    AVMenuItem* menuItemByName(const std::string& name) const;
    // The tree one line per item, indented two spaces per level:
    // "Title <name>" then " (disabled)" (not AVMenuItem::isAvailable) and/or
    // " (checked)"; separators "-". A menu without items is left out.
    std::string describe() const;

private:
    std::vector<AVMenu*> m_menus;
};

// The process's menubar, built with the host's own menus on first use.
AVMenubar& menubar();

// Pops a menu up at a point of a page view (the view may be null) and runs
// the item the user picks, when it is enabled. Answers the item picked, or
// null when none was.
AVMenuItem* popUpMenu(AVMenu* menu, AVPageView* view, AVDevCoord x, AVDevCoord y);
// Shows a pop-up menu and answers the item picked (or null). Headless there
// is no one to pick: the default presenter picks nothing.
using PopUpPresenter = std::function<AVMenuItem*(AVMenu* menu, AVPageView* view, AVDevPoint at)>;
void setPopUpPresenter(PopUpPresenter presenter);

} // namespace host
