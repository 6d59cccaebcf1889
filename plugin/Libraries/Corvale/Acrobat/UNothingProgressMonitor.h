// The progress monitor to use: the viewer's document progress monitor, or,
// when the viewer offers none, a silent one that only keeps its values.
#pragma once

#include <cstdint>

#include "host/view_progress.h"

class UNothingProgressMonitor {
public:
    // Writes the monitor's client data to `clientData` (the silent monitor
    // ignores its client data).
    static host::ASProgressMonitor GetProgressMonitor(void** clientData);

    static void BeginOperation(void* clientData);
    static void EndOperation(void* clientData);
    static void SetDuration(int32_t duration, void* clientData);
    static void SetCurrValue(int32_t value, void* clientData);
    static int32_t GetDuration(void* clientData);
    static int32_t GetCurrValue(void* clientData);

    // The silent monitor; it shows no text.
    static const host::ASProgressMonitorRec smNothingProgressMonitor;
    static int32_t smDuration;
    static int32_t smCurrValue;
};
