#pragma once

#include <cstdint>

class UMemUtils {
public:
    // Sets `length` bytes from `buffer` on to zero; a length of 0 or less
    // writes nothing.
    static void ZeroMem(void* buffer, int32_t length);
};
