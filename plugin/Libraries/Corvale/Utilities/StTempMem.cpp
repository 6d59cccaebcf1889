#include "Libraries/Corvale/Utilities/StTempMem.h"

#include <new>

#include "host/core.h"

namespace {
constexpr int16_t kMemoryFullError = -108;
}

StTempMem::StTempMem(long size) : mBuffer(size >= 0 ? new (std::nothrow) char[size] : nullptr)
{
    if (!mBuffer)
        throw host::PluginError(kMemoryFullError, "cannot allocate a temporary buffer");
}

StTempMem::~StTempMem() { delete[] mBuffer; }
