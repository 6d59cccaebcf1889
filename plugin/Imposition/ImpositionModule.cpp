#include "ImpositionModule.h"

namespace {

using namespace menurows;

constexpr ModuleMenu kMenu = {
    Item("Imposition", "Tolvek::IMPMenuItemIName", "IMP1_Imposition_Icon", "UIMPCallbacks::ImpositionExec",
         "UIMPCallbacks::ImpositionEnabled"),
    {"Imposition", "IMP1_Imposition_Icon", {"UIMPCallbacks::ImpositionExec", "UIMPCallbacks::ImpositionEnabled"}},
};

} // namespace

constinit const ModuleFace kImpositionModule = {
    .name = "Imposition",
    .menu = &kMenu,
    .menuSlot = StartupSlot::ImpositionMenu,
};
