/*
 * Rounds a double to int32 by flooring, stepping up only past an exact half, then clamping.
 */
#include "Libraries/Corvale/Utilities/Rounding.h"

#include <cmath>

int32_t Round(double x)
{
    if (std::isnan(x))
        return 0;
    // Example: -2.4 floors to -3 with fraction 0.6, which is over one half, so it rounds to -2.
    const double rounded = x - std::floor(x) > 0.5 ? std::ceil(x) : std::floor(x);
    if (rounded >= 2147483647.0)
        return INT32_MAX;
    if (rounded <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int32_t>(rounded);
}
