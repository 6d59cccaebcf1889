// Idle procedures: called when the viewer has nothing else to do, at most
// once per period. A procedure may unregister itself (or others) while it
// runs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

using AVIdleProc = void (*)(void* clientData);

// Ticks are sixtieths of a second. The first call comes once the period has
// passed after registration.
void registerIdleProc(AVIdleProc proc, void* clientData, uint32_t periodTicks);
// Removes the registration with this procedure and client data.
void unregisterIdleProc(AVIdleProc proc, void* clientData);
size_t idleProcCount();

// Calls every procedure whose period has passed (the event loop does this
// when idle).
void runIdleProcs();
// Calls every registered procedure once, periods regardless (headless
// programs and tests, which have no idle time to wait for).
void runAllIdleProcsNow();

} // namespace host
