/*
 * Describes the contents module to the shell: one menu item whose execute and enabled procedures
 * are named by strings, a table binding those names to functions, and the start and unload steps
 * of the contents command handler.
 */
#include "TOCModule.h"

#include "TOC/Commands/OVTocCommandHandler.h"
#include "TOC/Ui/UTocCallbacks.h"

namespace {

using namespace menurows;

constexpr ModuleMenu kMenu = {
    Item("Table of Contents", "Tolvek::LNTOCMenuItemIName", "LNK12_TOC", "UTocCallbacks::TocExec",
         "UTocCallbacks::TocEnabled"),
    {"Table of Contents", "LNK12_TOC", {"UTocCallbacks::TocExec", "UTocCallbacks::TocEnabled"}},
};

// Each procedure name used by the menu must appear here; the execute entry fills only the first
// pointer and the enabled entry only the second.
const BuiltMenuProcedure kProcedures[] = {
    {"UTocCallbacks::TocExec", &UTocCallbacks::TocExec, nullptr},
    {"UTocCallbacks::TocEnabled", nullptr, &UTocCallbacks::TocEnabled},
};

const StartupStep kStartup[] = {
    {StartupSlot::TOCCommandHandler, "PIInitializeTOCCommandHandler", &PIInitializeTOCCommandHandler},
};

const UnloadStep kUnload[] = {
    {UnloadSlot::TOCCommandHandler, "PITerminateTOCCommandHandler", &PITerminateTOCCommandHandler},
};

} // namespace

constinit const ModuleFace kTOCModule = {
    .name = "TOC",
    .menu = &kMenu,
    .menuSlot = StartupSlot::TOCMenu,
    .procedures = kProcedures,
    .startup = kStartup,
    .unload = kUnload,
};
