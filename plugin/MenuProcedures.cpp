#include "MenuProcedures.h"

namespace {

bool IsBuilt(const char* name) { return !name || FindBuiltMenuProcedure(name); }

} // namespace

const std::vector<BuiltMenuProcedure>& BuiltMenuProcedures()
{
    // Each module adds its own procedures to its own section, under the
    // names its menu table uses, as it is built.
    static const std::vector<BuiltMenuProcedure> procedures = {
        // The shell: preferences, About and the user guide (UOrvindaleUtils).

        // Split and merge (USMCallbacks).

        // Stamps (USCallbacks).

        // Bookmarks (UBCallbacks).

        // Links (ULCallbacks, the link audit and the reports).

        // Table of contents (UTocCallbacks).

        // Imposition (UIMPCallbacks).

        // Mail merge (UDCallbacks).
    };
    return procedures;
}

const BuiltMenuProcedure* FindBuiltMenuProcedure(std::string_view name)
{
    for (const BuiltMenuProcedure& procedure : BuiltMenuProcedures())
        if (name == procedure.name)
            return &procedure;
    return nullptr;
}

bool ModuleNotBuiltEnabled(void*) { return false; }

MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names)
{
    MenuProcedures procedures;
    if (!names.execute && !names.enable && !names.marked)
        return procedures;
    if (!IsBuilt(names.execute) || !IsBuilt(names.enable) || !IsBuilt(names.marked)) {
        procedures.enable = &ModuleNotBuiltEnabled;
        return procedures;
    }
    if (names.execute)
        procedures.execute = FindBuiltMenuProcedure(names.execute)->execute;
    if (names.enable)
        procedures.enable = FindBuiltMenuProcedure(names.enable)->test;
    if (names.marked)
        procedures.marked = FindBuiltMenuProcedure(names.marked)->test;
    return procedures;
}
