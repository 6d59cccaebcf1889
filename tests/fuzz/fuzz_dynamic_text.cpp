// Arbitrary text with dynamic-text tokens and counters picked by the input:
// the replacement ends, leaves a text without '$' as it is, and never grows
// a text beyond what its tokens' values can add.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>

#include "FuzzRequire.h"
#include "Stamper/Engine/DynamicText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6)
        return 0;
    const int32_t values[] = {0, 1, -1, 7, 3999999, 4000000, INT_MAX, INT_MIN};
    DynamicTextCounters counters;
    counters.pageNumber = values[data[0] % 8];
    counters.startOnPage = values[data[1] % 8];
    counters.continuousNumber = values[data[2] % 8];
    counters.pageCount = values[data[3] % 8];
    counters.continuousCount = values[data[3] % 8];
    NumberStyle style;
    style.roman = data[4] % 3;
    style.batesLength = data[5] % 40;
    const std::string text(reinterpret_cast<const char*>(data) + 6, size - 6);
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5));
    const std::string result = DynamicText::Replace(text, counters, style, now);
    if (text.find('$') == std::string::npos)
        Require(result == text);
    // Every value is shorter than 64 bytes and replaces at least 4.
    Require(result.size() <= text.size() * 16 + 64);
    return 0;
}
