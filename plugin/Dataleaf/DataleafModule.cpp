/*
 * Describes the Dataleaf module: one "Mail Merge" menu entry whose exec and enabled procedures are
 * named by strings, and a table pairing those names with the UDCallbacks functions. Each row of
 * that table supplies only an exec or only an enabled function.
 */
#include "DataleafModule.h"

#include "Ui/UDCallbacks.h"

namespace {

using namespace menurows;

constexpr ModuleMenu kMenu = {
    Item("Mail Merge", "Tolvek::DataleafMenuItemIName", "dataleaf_icon", "UDCallbacks::DataleafExec",
         "UDCallbacks::DataleafEnabled"),
    {"Mail Merge", "dataleaf_icon", {"UDCallbacks::DataleafExec", "UDCallbacks::DataleafEnabled"}},
};

const BuiltMenuProcedure kProcedures[] = {
    {"UDCallbacks::DataleafExec", &UDCallbacks::DataleafExec, nullptr},
    {"UDCallbacks::DataleafEnabled", nullptr, &UDCallbacks::DataleafEnabled},
};

} // namespace

constinit const ModuleFace kDataleafModule = {
    .name = "Dataleaf",
    .menu = &kMenu,
    .menuSlot = StartupSlot::DataleafMenu,
    .procedures = kProcedures,
};
