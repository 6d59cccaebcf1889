// The procedures that menu items and toolbar buttons carry, found by the
// names the modules' menu rows give them among the procedures their faces
// list. An item whose procedures are not all built stays disabled.
#pragma once

#include <span>
#include <vector>

#include "Services/MenuEntries.h"

// What an item or button is given. An item whose named procedures are not
// all built gets no execute or check-mark procedure and is disabled by
// ModuleNotBuiltEnabled; an item that names none keeps the host's defaults.
struct MenuProcedures {
    host::AVExecuteProc execute = nullptr;
    host::AVComputeEnabledProc enable = nullptr;
    host::AVComputeMarkedProc marked = nullptr;
};

// Resolves against every procedure the modules' faces list.
MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names);
MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names, std::span<const BuiltMenuProcedure> built);

// The enable procedure of every item whose module is not built yet.
bool ModuleNotBuiltEnabled(void* clientData);

// Every procedure the modules' faces list, face by face.
const std::vector<BuiltMenuProcedure>& BuiltMenuProcedures();
