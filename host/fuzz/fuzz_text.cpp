// Feeds arbitrary bytes to the PDF text decoders and the bounded conversion.
#include <cstdint>
#include <string>
#include <vector>

#include "host/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string utf8 = host::pdfTextToUtf8(bytes);
    const std::string back = host::utf8ToPdfText(utf8);
    (void)host::utf8Prefix(host::utf8Sanitized(bytes), size / 2);
    std::vector<char> buffer(bytes.begin(), bytes.end());
    if (!buffer.empty())
        host::convertToHostEncoding(buffer.data(), buffer.size(), buffer.data());
    return 0;
}
