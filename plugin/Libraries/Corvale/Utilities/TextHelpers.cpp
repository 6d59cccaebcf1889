/*
 * Small C-string helpers: case-blind comparison and lowering through the C locale's tolower, a
 * copy into one shared buffer, and a clamped leading-integer read.
 */
#include "Libraries/Corvale/Utilities/TextHelpers.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int LowerByte(char byte) { return std::tolower(static_cast<unsigned char>(byte)); }

} // namespace

int BMK_stricmp(const char* a, const char* b)
{
    for (;; ++a, ++b) {
        // After lowering, bytes compare as signed chars, so a byte of 0x80 or more sorts below
        // every ASCII byte and below the terminator.
        const auto left = static_cast<signed char>(LowerByte(*a));
        const auto right = static_cast<signed char>(LowerByte(*b));
        if (left < right)
            return -1;
        if (left > right)
            return 1;
        if (left == 0)
            return 0;
    }
}

char* BMK_strlwr(char* s)
{
    for (char* p = s; *p; ++p)
        *p = static_cast<char>(LowerByte(*p));
    return s;
}

char* ResStr(CString s)
{
    // One buffer is kept and grown across calls, so each call overwrites the text the previous one
    // returned.
    static std::vector<char> sgText(1024);
    const size_t length = std::strlen(s);
    if (sgText.size() < length + 1)
        sgText.resize(length + 1);
    std::memcpy(sgText.data(), static_cast<const char*>(s), length + 1);
    return sgText.data();
}

int ReadLeadingInt(const char* text)
{
    if (!text)
        return 0;
    // strtoll skips leading whitespace and stops at the first non-digit, so "12px" gives 12 and
    // text with no number gives 0.
    const long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}
