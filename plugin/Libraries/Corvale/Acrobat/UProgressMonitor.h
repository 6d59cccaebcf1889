// The one progress operation of a long job: a busy cursor while it runs,
// its number of steps, the step reached and a status line.
//
// A job calls StartProcess once; then, before each page or item,
// UCheckForAbort::CheckForAbort (stopping when it answers true), SetText and
// UpdateProgress; and EndProcess once, whether the loop ran out or was
// stopped. Operations do not nest.
#pragma once

#include <cstdint>

#include "host/view_cursors.h"
#include "host/view_progress.h"

class UProgressMonitor {
public:
    // With the system cursor of that resource (callers pass 4, the watch).
    static void StartProcess(short cursorID, long duration);
    // With a viewer cursor (callers pass the standard cursor 1112).
    static void StartProcess(host::AVCursor cursor, long duration);
    static void SetText(const char* text);
    static void UpdateProgress(long value);
    static void UpdateProgressInc(long delta);
    // Ends the operation and gives the viewer its cursor back.
    static void EndProcess();

    static host::ASProgressMonitor sm_ProgressMonitor;
    static void* sm_ProgressMonitorData;
    static host::AVCursor sm_StoredCursor;
    static host::AVCursor sm_CursorHandle;

private:
    static void BeginMonitor(long duration);
};
