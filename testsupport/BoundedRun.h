// orvindale-batch run as a child process under bounds this process sets and
// enforces: its address space and processor time through resource limits,
// its wall-clock time by killing it. The run's peak memory is measured.
#pragma once

#include <string>
#include <sys/resource.h>
#include <vector>

#include "TestPaths.h"

namespace testsupport {

// Whether this build (and so the orvindale-batch beside it) has the address
// sanitizer: its allocator holds freed memory back and adds shadow memory,
// so a run's peak memory then measures the sanitizer as much as the program.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitized = true;
#else
inline constexpr bool kAddressSanitized = false;
#endif
#else
inline constexpr bool kAddressSanitized = false;
#endif

struct RunBounds {
    rlim_t addressSpace = rlim_t(6) << 30;
    rlim_t cpuSeconds = 120;
    int wallSeconds = 300;
};

struct BoundedRun {
    bool killed = false;     // still running at the wall-clock bound
    int signal = 0;          // the signal that ended it, if any
    int status = -1;         // its exit status otherwise
    long peakKilobytes = 0;  // its largest resident set
    std::string output;      // standard output and error together
};

// Runs orvindale-batch with the built plug-in, in `folder`, with
// `arguments`; `environment` entries (NAME=VALUE) are added to this
// process's own.
BoundedRun runBatchBounded(const ScratchFolder& folder, const std::vector<std::string>& arguments,
                           const RunBounds& bounds = {}, const std::vector<std::string>& environment = {});

// Checks a run of a sweep: it ended by itself within its bounds, with exit
// status 0 or 1 and the line of `document` ("DOCUMENT: done", or
// "DOCUMENT: failed: " and a reason that names what went wrong, not a vague
// or memory failure).
void expectRunEndedWithItsLine(const BoundedRun& run, const std::string& document, const RunBounds& bounds);

} // namespace testsupport
