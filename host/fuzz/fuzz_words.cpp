// Feeds arbitrary bytes to the word finder and the document-font scan: a
// host error is fine, a crash is not.
#include <cstdint>
#include <string>

#include "host/core.h"
#include "host/fonts.h"
#include "host/words.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        const host::WordFinder finder(bytes);
        const int pages = std::min(finder.pageCount(), 4);
        for (int page = 0; page < pages; ++page) {
            const host::PageWords words = finder.pageWords(page);
            for (const host::Word& word : words) {
                (void)word.utf16Text();
                for (size_t i = 0; i < word.charCount(); ++i)
                    (void)word.charStyle(i);
            }
        }
        if (pages > 0)
            (void)host::documentFonts(bytes, 0, pages - 1);
    } catch (const host::HostError&) {
    }
    return 0;
}
