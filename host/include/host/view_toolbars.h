// Toolbars and their buttons, as data.
//
// Toolbars are found or created by name. Every toolbar has a host menu item
// "ShowHideToolbar" + its name (in the "Toolbars" submenu of "View") whose
// execute procedure shows or hides the toolbar and whose check mark tells
// whether it is shown. A new toolbar is shown.
//
// Button order: a button added with no reference button goes at the end,
// whatever the "before" flag, so buttons show in the order they were added;
// with a reference it goes just before or just after that button.
//
// Toolbars and buttons live until the process ends.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/core.h"
#include "host/menus.h"
#include "host/text.h"

namespace host {

class AVIcon;
class AVToolBar;

class AVToolButton {
public:
    ASAtom name() const { return m_name; }
    AVIcon* icon() const { return m_icon; }
    void setIcon(AVIcon* icon) { m_icon = icon; }
    bool longMenusOnly() const { return m_longOnly; }
    bool isSeparator() const { return m_separator; }
    AVToolBar* toolBar() const { return m_toolBar; }

    void setExecuteProc(AVExecuteProc proc, void* clientData) { m_execute = proc; m_executeData = clientData; }
    void setComputeEnabledProc(AVComputeEnabledProc proc, void* clientData) { m_enabled = proc; m_enabledData = clientData; }
    // A button without one only opens its drop-down menu.
    bool hasExecuteProc() const { return m_execute != nullptr; }
    void setHelpText(std::string text) { m_helpText = std::move(text); }
    const std::string& helpText() const { return m_helpText; }
    // The drop-down menu (may be null).
    void setMenu(AVMenu* menu) { m_menu = menu; }
    AVMenu* menu() const { return m_menu; }
    // The host keeps its own copy of the text.
    void setLabel(const ASText& label, int priority) { m_label = label; m_labelPriority = priority; }
    const ASText& label() const { return m_label; }
    int labelPriority() const { return m_labelPriority; }

    // No enable procedure: enabled. A separator never is.
    bool isEnabled() const;
    // Whether the button can be pressed now: enabled, and when it only pops
    // its drop-down menu up, that menu offers an item (menuOffersAnItem).
    // The window greys, and the toolbar listing marks disabled, what cannot.
    bool isAvailable() const;
    // Runs the execute procedure when enabled; a button without one pops
    // its drop-down menu up instead. Errors become an error alert and the
    // call answers false.
    bool execute();
    // Takes the button off its toolbar.
    void remove();

private:
    friend AVToolButton* toolButtonNew(ASAtom, AVIcon*, bool, bool);
    friend class AVToolBar;
    AVToolButton() = default;
    ASAtom m_name = NullAtom;
    AVIcon* m_icon = nullptr;
    bool m_longOnly = false;
    bool m_separator = false;
    AVToolBar* m_toolBar = nullptr;
    AVExecuteProc m_execute = nullptr;
    void* m_executeData = nullptr;
    AVComputeEnabledProc m_enabled = nullptr;
    void* m_enabledData = nullptr;
    std::string m_helpText;
    AVMenu* m_menu = nullptr;
    ASText m_label;
    int m_labelPriority = 0;
};

AVToolButton* toolButtonNew(ASAtom name, AVIcon* icon, bool longMenusOnly, bool separator);

class AVToolBar {
public:
    const std::string& name() const { return m_name; }
    const std::string& title() const { return m_title; }
    const std::vector<AVToolButton*>& buttons() const { return m_buttons; }
    bool isVisible() const { return m_visible; }
    void setVisible(bool visible) { m_visible = visible; }
    // A button already on a toolbar moves. A reference button that is not
    // on this toolbar counts as none.
    void addButton(AVToolButton* button, bool before, AVToolButton* reference);
    AVToolButton* buttonByName(ASAtom name) const;
    // The host item that shows and hides this toolbar.
    AVMenuItem* showHideItem() const { return m_showHide; }

private:
    friend AVToolBar* toolBarNew(const std::string&, const std::string&);
    friend class AVToolButton;
    AVToolBar() = default;
    std::string m_name, m_title;
    std::vector<AVToolButton*> m_buttons;
    bool m_visible = true;
    AVMenuItem* m_showHide = nullptr;
};

constexpr const char* ShowHideToolbarPrefix = "ShowHideToolbar";

AVToolBar* toolBarByName(const std::string& name);
// Null when the name is empty or a toolbar of that name exists.
AVToolBar* toolBarNew(const std::string& name, const std::string& title);
// Every toolbar, in the order made.
const std::vector<AVToolBar*>& toolBars();

// A toolbar position record: the host's own layout record, whose first
// 32-bit field is its size in bytes. The host keeps a copy under the
// toolbar name. A null record or one whose size field is implausible (under
// 4 or over MaxToolBarPositionBytes) is refused (false).
constexpr uint32_t MaxToolBarPositionBytes = 1024;
bool registerToolBarPosition(const std::string& toolBarName, bool external, const void* record);
// The registered record's bytes; empty when none was registered.
std::vector<uint8_t> toolBarPosition(const std::string& toolBarName);

// Each toolbar as `NAME "TITLE"`, then its buttons in order, one a line,
// indented two spaces, as `name "label"`, followed by " (disabled)" for a
// button that cannot be pressed now (not isAvailable). Quotes and backslashes inside the
// quoted texts are escaped with a backslash.
std::string describeToolBars();

} // namespace host
