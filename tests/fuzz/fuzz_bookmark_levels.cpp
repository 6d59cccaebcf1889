// Feeds arbitrary text to the grammar of bookmark levels and nodes (the
// sort specification and the defined-levels list of collapse and expand).
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "FuzzRequire.h"
#include "Radidezive/Engine/BookmarkSpec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> items = SpecItems(text);
    // The items are the pieces between commas: joined again they give the
    // text back.
    Require(!items.empty());
    std::string joined = items.front();
    for (size_t i = 1; i < items.size(); ++i)
        joined += "," + items[i];
    Require(joined == text);
    for (const std::string& item : items) {
        Require(item.find(',') == std::string::npos);
        const int value = RecognizeNode(item.c_str());
        if (std::strlen(item.c_str()) > 49) {
            Require(value == 0);
            continue;
        }
        // A level item names its level as a negative value (a level written
        // as a negative number turns into a position); no value overflows.
        const bool level = !item.empty() && (item[0] == 'L' || item[0] == 'l');
        const long long read = std::strtoll(item.c_str() + (level ? 1 : 0), nullptr, 10);
        const long long clamped = read > INT_MAX ? INT_MAX : read < INT_MIN ? INT_MIN : read;
        const long long expected = level ? -clamped : clamped;
        Require(value == (expected > INT_MAX ? INT_MAX : expected));
    }
    return 0;
}
