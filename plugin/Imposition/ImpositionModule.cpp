/*
 * Describes Imposition to the shell: one menu entry, placed at the imposition startup slot, whose
 * execute and enable procedure names resolve through kProcedures to the UIMPCallbacks functions.
 */
#include "ImpositionModule.h"

#include "Imposition/Ui/UIMPCallbacks.h"

namespace {

using namespace menurows;

constexpr ModuleMenu kMenu = {
    Item("Imposition", "Tolvek::IMPMenuItemIName", "IMP1_Imposition_Icon", "UIMPCallbacks::ImpositionExec",
         "UIMPCallbacks::ImpositionEnabled"),
    {"Imposition", "IMP1_Imposition_Icon", {"UIMPCallbacks::ImpositionExec", "UIMPCallbacks::ImpositionEnabled"}},
};

// Each row fills exactly one of the two function slots: the execute row has no enabler and the
// enable row no executor.
const BuiltMenuProcedure kProcedures[] = {
    {"UIMPCallbacks::ImpositionExec", &UIMPCallbacks::ImpositionExec, nullptr},
    {"UIMPCallbacks::ImpositionEnabled", nullptr, &UIMPCallbacks::ImpositionEnabled},
};

} // namespace

constinit const ModuleFace kImpositionModule = {
    .name = "Imposition",
    .menu = &kMenu,
    .menuSlot = StartupSlot::ImpositionMenu,
    .procedures = kProcedures,
};
