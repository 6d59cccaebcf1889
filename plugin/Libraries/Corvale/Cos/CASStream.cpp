/*
 * Owns at most one host stream pointer and deletes it on Close, when another stream replaces it,
 * and at destruction.
 */
#include "Libraries/Corvale/Cos/CASStream.h"

#include "host/core.h"

CASStream::CASStream() = default;

CASStream::~CASStream()
{
    host::releaseInDestructor([this] { Close(); });
}

void CASStream::SetStream(host::ASStream* stream)
{
    if (stream == mStm)
        return;
    Close();
    mStm = stream;
}

int32_t CASStream::Read(void* buffer, int32_t itemSize, int32_t count)
{
    // A missing stream, or a size or count of zero or less, reads nothing and answers 0 without
    // touching buffer.
    if (!mStm || itemSize <= 0 || count <= 0)
        return 0;
    return static_cast<int32_t>(mStm->read(buffer, static_cast<size_t>(itemSize), static_cast<size_t>(count)));
}

void CASStream::Close()
{
    delete mStm;
    // Nulling the pointer lets Close, and a later SetStream or destructor, run again without
    // deleting twice.
    mStm = nullptr;
}
