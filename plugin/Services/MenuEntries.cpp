/*
 * Matches an item's procedure names against a module's built procedures and gives the item those
 * it names, or only a disabling enable procedure when any named one is missing.
 */
#include "MenuEntries.h"

#include <string_view>

namespace {

// Compares by string content, not by pointer; the first row with the name wins.
const BuiltMenuProcedure* Find(std::span<const BuiltMenuProcedure> built, const char* name)
{
    for (const BuiltMenuProcedure& procedure : built)
        if (std::string_view(name) == procedure.name)
            return &procedure;
    return nullptr;
}

} // namespace

bool ModuleNotBuiltEnabled(void*) { return false; }

MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names, std::span<const BuiltMenuProcedure> built)
{
    const BuiltMenuProcedure* execute = names.execute ? Find(built, names.execute) : nullptr;
    const BuiltMenuProcedure* enable = names.enable ? Find(built, names.enable) : nullptr;
    const BuiltMenuProcedure* marked = names.marked ? Find(built, names.marked) : nullptr;
    MenuProcedures procedures;
    // A name counts as built only when its row exists and fills the field its role needs, so an
    // execute name whose row has a null execute fails the whole item.
    const bool allBuilt = (!names.execute || (execute && execute->execute)) && (!names.enable || (enable && enable->test))
                          && (!names.marked || (marked && marked->test));
    if (!allBuilt) {
        procedures.enable = &ModuleNotBuiltEnabled;
        return procedures;
    }
    procedures.execute = execute ? execute->execute : nullptr;
    procedures.enable = enable ? enable->test : nullptr;
    procedures.marked = marked ? marked->test : nullptr;
    return procedures;
}
