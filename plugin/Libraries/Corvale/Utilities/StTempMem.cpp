/*
 * Allocates the buffer without throwing std::bad_alloc; a failed or negative-size request becomes
 * the host's plug-in error. The destructor frees the buffer.
 */
#include "Libraries/Corvale/Utilities/StTempMem.h"

#include <new>

#include "Libraries/Corvale/Headers/CorvaleErrors.h"
#include "host/core.h"

StTempMem::StTempMem(long size) : mBuffer(size >= 0 ? new (std::nothrow) char[size] : nullptr)
{
    if (!mBuffer)
        throw host::PluginError(kMemoryFullError, "cannot allocate a temporary buffer");
}

StTempMem::~StTempMem() { delete[] mBuffer; }
