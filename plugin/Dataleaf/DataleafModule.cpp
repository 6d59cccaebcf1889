#include "DataleafModule.h"

namespace {

using namespace menurows;

constexpr ModuleMenu kMenu = {
    Item("Mail Merge", "Tolvek::DataleafMenuItemIName", "dataleaf_icon", "UDCallbacks::DataleafExec",
         "UDCallbacks::DataleafEnabled"),
    {"Mail Merge", "dataleaf_icon", {"UDCallbacks::DataleafExec", "UDCallbacks::DataleafEnabled"}},
};

} // namespace

constinit const ModuleFace kDataleafModule = {
    .name = "Dataleaf",
    .menu = &kMenu,
    .menuSlot = StartupSlot::DataleafMenu,
};
