#include "MemoryAskedFor.h"

#include <cstdlib>
#include <new>

namespace {

// Constant-initialised: no code runs when a thread first touches it, not
// even inside operator new.
thread_local uint64_t tBytesAskedFor = 0;

} // namespace

namespace testsupport {

uint64_t BytesAskedForOnThisThread() { return tBytesAskedFor; }

} // namespace testsupport

// The other forms of operator new (arrays, nothrow) call this one; the
// default operator delete frees what malloc gave.
void* operator new(std::size_t size)
{
    tBytesAskedFor += size;
    for (;;) {
        if (void* memory = std::malloc(size == 0 ? 1 : size))
            return memory;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}
