// Reads arbitrary bytes as a cabinet file. Whatever reads must write, read
// back equal, and write the very bytes it was read from: the format has one
// spelling for each cabinet.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "host/cabinet.h"
#include "host/files.h"

namespace {

std::string bytesOf(const host::ASCab& cabinet)
{
    std::string bytes;
    host::cabinetWriteStream(cabinet, *host::memoryWriteStream(bytes));
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<host::ASCab> first;
    try {
        first = host::cabinetReadStream(*host::memoryReadStream(input, false));
    } catch (const host::HostError&) {
        return 0;
    }
    // From here on a host error escapes and counts as a failure.
    const std::string written = bytesOf(*first);
    if (input.substr(0, written.size()) != written)
        std::abort();
    const auto second = host::cabinetReadStream(*host::memoryReadStream(written, false));
    if (!(*second == *first))
        std::abort();

    host::ASCab merged;
    merged.putNull("\x01 key the file may lack");
    merged.copyFrom(*second);
    if (merged.count() < first->count() || !(*merged.duplicate() == merged))
        std::abort();
    return 0;
}
