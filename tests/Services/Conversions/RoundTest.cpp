// Round: exact halves go down, whatever the sign.
#include <climits>
#include <cmath>
#include <gtest/gtest.h>

#include "Libraries/Corvale/Utilities/Rounding.h"

namespace {

TEST(RoundTest, HalvesRoundDown)
{
    struct Case {
        double x;
        int expected;
    } cases[] = {
        {0.5, 0}, {1.5, 1}, {2.5, 2}, {-0.5, -1}, {-2.5, -3}, {2.51, 3}, {3.7, 4}, {-3.7, -4},
        {0.0, 0}, {-0.2, 0}, {7.0, 7}, {1e12, INT_MAX}, {-1e12, INT_MIN}, {NAN, 0},
    };
    // Halves go toward minus infinity, so 2.5 gives 2 and -0.5 gives -1. Values beyond the int
    // range clamp to INT_MAX or INT_MIN, and NaN gives 0.
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.x), c.expected) << c.x;
}

} // namespace
