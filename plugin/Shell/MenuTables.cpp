#include "MenuTables.h"

#include <algorithm>

#include "ModuleFaces.h"

namespace menutables {

// constinit makes the entry constant-initialized, ready before any dynamic initializer that reads
// it.
constinit const HostMenuEntry kMainMenu = {
    "Extensions",
    menurows::Submenu("Tolvek PDF Orvindale 11", "Tolvek::OrvindaleMainMenuItemIName", nullptr, kMainMenuName, {},
                      menurows::kFlags2),
};

// Faces without a menu are dropped and the rest are sorted by menuSlot, once, on first use.
const std::vector<const ModuleMenu*>& ModulesInOrder()
{
    static const std::vector<const ModuleMenu*> menus = [] {
        std::vector<const ModuleFace*> faces;
        for (const ModuleFace* face : ModuleFaces())
            if (face->menu)
                faces.push_back(face);
        // stable_sort keeps faces with equal slots in their ModuleFaces order.
        std::stable_sort(faces.begin(), faces.end(),
                         [](const ModuleFace* a, const ModuleFace* b) { return a->menuSlot < b->menuSlot; });
        std::vector<const ModuleMenu*> menus;
        for (const ModuleFace* face : faces)
            menus.push_back(face->menu);
        return menus;
    }();
    return menus;
}

} // namespace menutables
