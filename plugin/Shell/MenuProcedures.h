// The procedures that menu items and toolbar buttons carry, found by the
// names the modules' menu rows give them among the procedures their faces
// list. An item whose procedures are not all built stays disabled.
#pragma once

#include <span>
#include <vector>

#include "Services/MenuEntries.h"

// Resolves against every procedure the modules' faces list.
MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names);

// Every procedure the modules' faces list, face by face.
const std::vector<BuiltMenuProcedure>& BuiltMenuProcedures();
