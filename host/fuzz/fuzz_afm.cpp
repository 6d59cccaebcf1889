// Feeds arbitrary text to the AFM reader.
#include <cstdint>
#include <string_view>

#include "../src/fonts/afm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    (void)host::parseAfm(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
