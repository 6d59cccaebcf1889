// The progress of a stamping run or of the stamp undo in the host's
// document progress monitor, with the status text "Stamping page 3 of 10"
// or "Reverting changes 2 of 5", and the watch cursor while it runs. One
// operation at a time.
#pragma once

#include <cstdint>
#include <string>

#include "host/pd.h"
#include "host/view_cursors.h"

class USProgressMonitor {
public:
    // Begins the operation over `steps` steps and shows the watch.
    static void StartProcess(int32_t steps);
    // Advances by `step` and shows the running number: of the document's
    // pages while stamping (`doc` set), of the duration while undoing.
    static void UpdateProgressInc(int32_t step, const host::PDDoc& doc);
    // Ends it and gives back the cursor that was current at its start.
    static void EndProcess();
    // The running number; a profile's run starts each stamp at 1.
    static void SetRunningNumber(int32_t number) { smRunning = number; }
    // The status text for a running number and its total.
    static std::string StatusText(bool stamping, int32_t running, int32_t total);

private:
    static inline int32_t smRunning = 0;
    static inline host::AVCursor smStoredCursor = nullptr;
    static inline bool smCursorStored = false;
};
