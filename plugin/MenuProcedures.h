// The procedures that menu items and toolbar buttons carry, found by the
// names the menu tables give them. A module binds its own procedures here
// when it is built; until then its items stay disabled.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "host/menus.h"

// The names of an item's procedures; null where it has none.
struct MenuProcedureNames {
    const char* execute = nullptr;
    const char* enable = nullptr;
    const char* marked = nullptr;
};

// What an item or button is given. An item whose named procedures are not
// all built gets no execute or check-mark procedure and is disabled by
// ModuleNotBuiltEnabled; an item that names none keeps the host's defaults.
struct MenuProcedures {
    host::AVExecuteProc execute = nullptr;
    host::AVComputeEnabledProc enable = nullptr;
    host::AVComputeMarkedProc marked = nullptr;
};

// One built procedure under its name. Execute procedures fill `execute`;
// enable and check-mark procedures fill `test`.
struct BuiltMenuProcedure {
    const char* name;
    host::AVExecuteProc execute;
    host::AVComputeEnabledProc test;
};

// Resolves against every procedure bound so far.
MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names);
MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names, std::span<const BuiltMenuProcedure> built);

// The enable procedure of every item whose module is not built yet.
bool ModuleNotBuiltEnabled(void* clientData);

// Every procedure bound so far.
const std::vector<BuiltMenuProcedure>& BuiltMenuProcedures();
