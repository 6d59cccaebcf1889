// The procedures of the "Table of Contents" menu item and toolbar button.
#pragma once

class UTocCallbacks {
public:
    // A new build dialog on a cabinet of its own, shown modeless.
    static void TocExec(void* clientData);
    static bool TocEnabled(void* clientData);
};
