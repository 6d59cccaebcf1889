// For the tests that time text work: this process's processor time, and
// texts of characters that no installed font has.
#pragma once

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

// `n` different characters no installed font has: private use of plane 15,
// then the unassigned planes from 4 on.
inline std::u32string FontlessCharacters(size_t n)
{
    std::u32string text;
    text.reserve(n);
    for (size_t i = 0; i < n; ++i)
        text += i < 65534 ? char32_t(0xF0000 + i) : char32_t(0x40000 + (i - 65534));
    return text;
}

} // namespace testsupport
