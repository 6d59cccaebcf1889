/*
 * Collects every face's procedures into one list, built once on first use in ModuleFaces order.
 * Menu procedure names are resolved against this list through the two-argument
 * ResolveMenuProcedures.
 */
#include "MenuProcedures.h"

#include "ModuleFaces.h"

const std::vector<BuiltMenuProcedure>& BuiltMenuProcedures()
{
    static const std::vector<BuiltMenuProcedure> procedures = [] {
        std::vector<BuiltMenuProcedure> all;
        for (const ModuleFace* face : ModuleFaces())
            all.insert(all.end(), face->procedures.begin(), face->procedures.end());
        return all;
    }();
    return procedures;
}

MenuProcedures ResolveMenuProcedures(const MenuProcedureNames& names)
{
    return ResolveMenuProcedures(names, BuiltMenuProcedures());
}
