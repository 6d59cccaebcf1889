// Feeds arbitrary text to the page-range parser and the interval checks.
// The first two bytes give the document's page count, the rest is the text.
#include <cstdint>
#include <string>

#include "Services/CPageRange.h"
#include "FuzzRequire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int pageCount = 1 + (data[0] | (data[1] << 8)) % 300;
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    CPageRange range(pageCount);
    if (range.SetPageRange(text.c_str())) {
        for (int i = 0; i < range.GetTotalIntervals(); ++i) {
            const CInterval* interval = range.GetInterval(i);
            Require(interval->GetFrom() >= 1 && interval->GetFrom() <= pageCount);
            Require(interval->GetTo() >= 1 && interval->GetTo() <= pageCount);
        }
        (void)range.GetTotalPagesInIntervals();
        (void)range.IsInPageRange(pageCount / 2);
    } else {
        Require(std::string(range.GetError()).rfind("The page range ", 0) == 0);
    }

    const size_t half = text.size() / 2;
    CInterval interval;
    (void)interval.SetInterval(text.substr(0, half).c_str(), text.substr(half).c_str());
    const int from = data[0] - 16;
    const int to = data[1] - 16;
    (void)range.SetPageRange(from, to);
    (void)range.SetPageRangeEveryPage(from, to);
    return 0;
}
