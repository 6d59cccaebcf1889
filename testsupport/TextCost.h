// For the tests that time text work: this process's processor time, and
// texts of characters that no installed font has.
#pragma once

#include <sys/resource.h>

#include <cstddef>
#include <ctime>
#include <string>

namespace testsupport {

inline double ProcessorSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec / 1e9;
}

// This process's processor time in its own code alone: the time the
// system spends for it (on pages, mostly) grows with what else the machine
// is doing, not only with the work.
inline double UserProcessorSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6;
}

// `n` (at most 655,360) different characters no installed font has: the
// unassigned planes 4 to 13. (Private use is no such place: fonts give
// it glyphs of their own, Tibetan fonts their stacks.)
inline std::u32string FontlessCharacters(size_t n)
{
    std::u32string text;
    text.reserve(n);
    for (size_t i = 0; i < n; ++i)
        text += char32_t(0x40000 + i);
    return text;
}

} // namespace testsupport
