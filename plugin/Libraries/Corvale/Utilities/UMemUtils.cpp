/*
 * Zeroes a caller-given byte range and ignores non-positive lengths.
 */
#include "Libraries/Corvale/Utilities/UMemUtils.h"

#include <cstring>

void UMemUtils::ZeroMem(void* buffer, int32_t length)
{
    if (length > 0)
        std::memset(buffer, 0, static_cast<size_t>(length));
}
