// The plug-in started once in this test process: its menus and toolbars
// are host objects that live until the process ends, so every test of this
// folder looks at the same ones.
#pragma once

#include "Shell/TolvekOrvindaleInit.h"

inline void EnsurePluginStarted()
{
    static const bool started = PluginInit();
    (void)started;
}
