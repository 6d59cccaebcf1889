// Icons of menu items and toolbar buttons, made from the PNG pictures
// among the plug-in's resources.
#pragma once

namespace host {
class AVIcon;
}

class COVIconHelper {
public:
    // A new icon from the PNG resource of that name (without ".png"); null
    // when there is no such resource or it is empty or no PNG picture.
    static host::AVIcon* CreateFromPNG(const char* name);
};
