// The plug-in's own submenu and toolbar, into which every module puts its
// entry and button (see each module's face for its rows).
#pragma once

#include <vector>

#include "Services/MenuEntries.h"

namespace menutables {

// The plug-in's submenu under the host's "Extensions" menu.
extern const HostMenuEntry kMainMenu;
constexpr const char* kMainMenuName = "Tolvek::OrvindaleMainMenuIName";

// The plug-in's toolbar.
constexpr const char* kToolbarName = "Tolvek::OrvindaleMainToolbarIName";
constexpr const char* kToolbarTitle = "Tolvek PDF Orvindale 11";

// The modules' entries in the order start-up sets them up: the order of the
// plug-in's submenu and toolbar.
const std::vector<const ModuleMenu*>& ModulesInOrder();

} // namespace menutables
