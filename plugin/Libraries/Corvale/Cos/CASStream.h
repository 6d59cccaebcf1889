// The holder of one open host data stream; closing it (or dropping the
// holder) closes the stream.
#pragma once

#include <cstdint>

#include "host/files.h"

class CASStream {
public:
    CASStream();
    virtual ~CASStream();
    CASStream(const CASStream&) = delete;
    CASStream& operator=(const CASStream&) = delete;

    // Takes the stream over, closing the one held before unless it is the
    // same stream.
    void SetStream(host::ASStream* stream);
    // Up to count items of itemSize bytes into buffer; answers the items
    // read, 0 at the end (and when no stream is held).
    int32_t Read(void* buffer, int32_t itemSize, int32_t count);
    // Closes the stream held, if any.
    void Close();

protected:
    host::ASStream* mStm = nullptr;
};
