// A property a fuzz target checks: a broken one stops the run as a crash.
#pragma once

inline void Require(bool condition)
{
    if (!condition)
        __builtin_trap();
}
