// What a module shows the shell, and all the shell knows of it: its entry in
// the plug-in's submenu and toolbar, the procedures its menu items name, and
// its steps of start-up and unload. Each module declares one face in
// <Module>/<Module>Module.h; the shell walks the list of faces.
#pragma once

#include <span>

#include "MenuEntries.h"

// Every step of start-up, in the order the plug-in runs them. A step belongs
// to the shell or to one module; a slot no face fills is skipped.
enum class StartupSlot {
    ApplicationObject,
    HelpAndAboutMenu,
    SplitMergeMenu,
    StamperMenu,
    RadideziveMenu,
    VezaviMenu,
    TOCMenu,
    ImpositionMenu,
    DataleafMenu,
    PrefsMenuItem,
    SplitCommandHandler,
    StampCommandHandler,
    VezaviCommandHandler,
    ReportCommandHandler,
    RadideziveCommandHandler,
    TOCCommandHandler,
    SettingsStore,
    AppDataFolders,
    PageMarkers,
    PageMarkBatchCommand,
    StampDocumentMenuItems,
    UndoController,
    StampClipboard,
    LinkSelectionServer,
    LinkTool,
    HeaderSelectionTool,
    FooterSelectionTool,
    RectangleSelectionTool,
    CosKeys,
    CosKeysFilters,
    ReportFolders,
    LoadAnnounced,
    DocDidSaveNotification,
    DocDidOpenNotification,
};

// Every step of unload, in the order the plug-in runs them.
enum class UnloadSlot {
    SplitCommandHandler,
    StampCommandHandler,
    RadideziveCommandHandler,
    VezaviCommandHandler,
    ReportCommandHandler,
    TOCCommandHandler,
    PageMarksAnnotHandler,
    Notifications,
    LinkSelectionServer,
    LinkTool,
    StampClipboard,
    UndoController,
    SettingsStore,
    ApplicationObject,
};

namespace host {
class AVMenu;
} // namespace host

template <typename Slot>
struct ModuleStep {
    Slot slot;
    const char* what;
    void (*run)();
};

using StartupStep = ModuleStep<StartupSlot>;
using UnloadStep = ModuleStep<UnloadSlot>;

// An item in one of the host's own menus, added in its slot.
struct HostMenuStep {
    StartupSlot slot;
    const HostMenuEntry* entry;
};

struct ModuleFace {
    // The module's folder under plugin/.
    const char* name;
    // Its entry in the plug-in's submenu and its toolbar button, added in
    // `menuSlot`, then its own toolbars; `menuMade` (may be null) is told the
    // module's submenu (null for a plain item). Null `menu`: none.
    const ModuleMenu* menu = nullptr;
    StartupSlot menuSlot = StartupSlot::ApplicationObject;
    void (*menuMade)(host::AVMenu* submenu) = nullptr;
    std::span<const ModuleToolbar> toolbars;
    // Its items in the host's own menus.
    std::span<const HostMenuStep> hostMenuItems;
    // The procedures its menu items and buttons name, as built so far; an
    // item whose procedures are not all here stays disabled.
    std::span<const BuiltMenuProcedure> procedures;
    std::span<const StartupStep> startup;
    std::span<const UnloadStep> unload;
};
