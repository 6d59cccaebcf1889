// The wait for a lock another run holds, shared by every writer that takes
// one (the settings files, the stamp log): bounded, and ended by a stop
// asked for meanwhile (a stop signal, a window's Cancel), so that a lock
// held for ever never holds the run with it. What the lock guards is then
// left as it is, with a note; the caller says which.
#pragma once

#include <functional>

namespace host::lockwait {

// How long a run waits for a lock another run holds.
inline constexpr int kSeconds = 5;

// One try for the lock, without waiting.
enum class Attempt {
    Taken, // the lock is the caller's now
    Held,  // another run holds it: try again
    Failed // it cannot be had at all (the caller says why): no wait
};

enum class Outcome { Taken, Failed, Stopped, TimedOut };

// Whether a stop is asked for from now on: `stop`, unless it answered true
// already when this was made. A run cancelled before it came to write
// (what it writes says so) still keeps it if the lock comes in time; one
// stopped while it writes waits no longer. Made as the writer begins, so
// that a stop asked for before the wait itself begins counts.
std::function<bool()> StopFromNowOn(std::function<bool()> stop);

// Tries for the lock until it is taken, it cannot be had, `seconds` have
// passed, or `stop` answers true (asked after each try; it may let a
// window's events through). Between tries the thread sleeps a tenth of a
// second. With no seconds at all, one try: the lock is had only if it is
// free now.
Outcome Wait(const std::function<Attempt()>& attempt, const std::function<bool()>& stop, int seconds = kSeconds);

} // namespace host::lockwait
