// Rounding to a whole number with the system's own rule: exact halves go
// down (2.5 gives 2, -2.5 gives -3, 2.51 gives 3).
#pragma once

#include <cstdint>

// Values beyond the 32-bit range answer its nearest end; NaN answers 0.
int32_t Round(double x);
