// The shared 8-bit helpers: case-insensitive comparison with its signed-byte
// order, the process-wide text buffer, and atoi without overflow.
#include <climits>
#include <gtest/gtest.h>
#include <string>

#include "Libraries/Corvale/Utilities/TextHelpers.h"

namespace {

TEST(TextHelpersTest, CaseInsensitiveComparison)
{
    struct Case {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Abc", "aBC", 0}, {"ab", "abc", -1}, {"abc", "ab", 1}, {"", "", 0},
        {"abc", "abd", -1}, {"B", "a", 1},
        // Bytes above 0x7F compare as negative values: they sort before ASCII.
        {"\xE9", "a", -1}, {"a", "\xE9", 1}, {"ab", "a\xE9", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BMK_stricmp(c.a, c.b), c.expected) << c.a << " vs " << c.b;

    char text[] = "MiXeD Case 1";
    EXPECT_EQ(BMK_strlwr(text), text);
    EXPECT_STREQ(text, "mixed case 1");
}

TEST(TextHelpersTest, ResStrHoldsTextOfAnyLengthUntilTheNextCall)
{
    const std::string longText(5000, 'r');
    const char* first = ResStr(CString(longText.c_str()));
    EXPECT_EQ(std::string(first), longText);
    const char* second = ResStr(CString("short"));
    EXPECT_STREQ(second, "short");
}

TEST(TextHelpersTest, LeadingIntegersReadAsAtoiWithoutOverflow)
{
    struct Case {
        const char* text;
        int expected;
    } cases[] = {
        {"12", 12}, {"  7x", 7}, {"-5", -5}, {"+3", 3}, {"x7", 0}, {"", 0}, {"3.5", 3},
        {"99999999999999999999", INT_MAX}, {"-99999999999999999999", INT_MIN},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReadLeadingInt(c.text), c.expected) << c.text;
}

} // namespace
