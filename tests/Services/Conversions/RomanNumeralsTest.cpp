// Roman numerals in lower case, with the overline thousands written as a
// letter and "_", up to 3,999,999.
#include <cstring>
#include <gtest/gtest.h>

#include "Services/RomanNumerals.h"

namespace {

TEST(RomanNumeralsTest, WritesEveryPlace)
{
    struct Case {
        long value;
        const char* expected;
    } cases[] = {
        {0, ""}, {1, "i"}, {4, "iv"}, {9, "ix"}, {14, "xiv"}, {40, "xl"}, {90, "xc"}, {400, "cd"},
        {900, "cm"}, {1999, "mcmxcix"}, {3999, "mmmcmxcix"}, {4000, "mv_"}, {9000, "mx_"},
        {10000, "x_"}, {1000000, "m_"}, {3999999, "m_m_m_c_m_x_c_mx_cmxcix"},
        {3888888, "m_m_m_d_c_c_c_l_x_x_x_v_mmmdccclxxxviii"},
    };
    for (const auto& c : cases) {
        char buffer[kRomanBufferSize];
        // Filling the buffer with 'z' first means the string comparison passes only if
        // ConvertToRoman writes its own terminator.
        std::memset(buffer, 'z', sizeof buffer);
        // On success the result is the buffer that was passed in. Above 3999 each thousands letter
        // carries a trailing '_', so 4000 reads mv_ and 10000 reads x_.
        EXPECT_EQ(UOrvindaleUtils::ConvertToRoman(c.value, buffer), buffer) << c.value;
        EXPECT_STREQ(buffer, c.expected) << c.value;
    }
}

TEST(RomanNumeralsTest, ValuesBeyondTheLimitGiveNullAndAnEmptyBuffer)
{
    // 4000000 is one past the limit, and both negatives are refused too. Each returns nullptr and
    // leaves the buffer empty even though it held "stale".
    for (const long value : {4000000L, -1L, -3999L}) {
        char buffer[kRomanBufferSize] = "stale";
        EXPECT_EQ(UOrvindaleUtils::ConvertToRoman(value, buffer), nullptr) << value;
        EXPECT_STREQ(buffer, "") << value;
    }
}

TEST(RomanNumeralsTest, OneDigitAppendsToTheBuffer)
{
    char buffer[kRomanBufferSize] = "m";
    // roman_digit appends one decimal digit from its one, five and ten symbols. Here 7 with c, d
    // and m appends dcc to "m", while the digits 0 and 10 below append nothing.
    roman_digit(Roman_100, Roman_500, Roman_1000, 7, buffer);
    EXPECT_STREQ(buffer, "mdcc");
    roman_digit(Roman_10, Roman_50, Roman_100, 0, buffer);
    roman_digit(Roman_10, Roman_50, Roman_100, 10, buffer);
    EXPECT_STREQ(buffer, "mdcc");
}

} // namespace
