// The link module's menu and context-menu procedures.
#pragma once

namespace host {
class AVMenu;
}

class ULCallbacks {
public:
    // The "Links" submenu, which is also the link tool's context menu.
    static host::AVMenu* smRightClickMenu;
};
