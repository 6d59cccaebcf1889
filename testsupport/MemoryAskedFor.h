// The memory this thread asks for through operator new, counted: a measure
// of work that does not depend on what else the machine is doing. Code that
// copies what it has already built at every step (the rest of a line at
// each break, an operator sequence at each glyph) asks for memory that
// grows with the square of its input; code that works in step with its
// input asks for memory in step with it.
//
// A test program that uses it replaces the global operator new with one
// that counts (the rest of the program and the libraries it loads allocate
// through it too); memory asked for through malloc alone is not counted.
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

namespace testsupport {

// Bytes asked for through operator new on this thread so far.
uint64_t BytesAskedForOnThisThread();

struct WorkDone {
    uint64_t bytesAskedFor = 0;
    // This thread's processor time. Only for a bound far above any run (a
    // hundred times and more) that catches a run that never ends, never to
    // compare runs: a time depends on what else the machine is doing.
    double processorSeconds = 0;
};

inline double ThreadProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// What `work` did on this thread.
inline WorkDone WorkOf(const std::function<void()>& work)
{
    const uint64_t bytes = BytesAskedForOnThisThread();
    const double seconds = ThreadProcessorSeconds();
    work();
    return {BytesAskedForOnThisThread() - bytes, ThreadProcessorSeconds() - seconds};
}

} // namespace testsupport
