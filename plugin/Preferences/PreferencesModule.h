// The plug-in's items in the host's own menus (preferences, About, the user
// guide), as the shell sees them.
#pragma once

#include "Services/ModuleFace.h"

extern const ModuleFace kPreferencesModule;

namespace preferencesmodule {
// The items, for the tests that look for them in the host's menus.
extern const HostMenuEntry kPrefsItem;
extern const HostMenuEntry kAboutItem;
extern const HostMenuEntry kUserGuideItem;
} // namespace preferencesmodule
