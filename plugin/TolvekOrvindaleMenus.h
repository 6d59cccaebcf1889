// The plug-in's submenu and toolbar, and the set-up functions that start-up
// calls to put every module's menus and buttons into the host.
#pragma once

namespace host {
class AVMenu;
class AVToolBar;
} // namespace host

// The plug-in's submenu under "Extensions", made on the first call.
host::AVMenu* GetTolvekOrvindaleMenu();
// The plug-in's toolbar, made and positioned on the first call; null when
// the host cannot make it.
host::AVToolBar* GetTolvekOrvindaleToolbar();

void SetupHelpAndAboutMenu();
void SetupSplitMergeMenu();
void SetupStamperMenu();
void SetupRadideziveMenu();
void SetupVezaviMenu();
void SetupTOCMenu();
void SetupImpositionMenu();
void SetupDataleafMenu();
void SetupTolvekOrvindalePrefsMenuItem();
