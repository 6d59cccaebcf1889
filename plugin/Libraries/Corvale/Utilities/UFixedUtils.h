// Comparisons and conversions of the host's fixed-point shapes.
#pragma once

#include "host/fixed.h"

class UFixedUtils {
public:
    // True when left, top, right and bottom are all equal.
    static unsigned char EqualRects(const host::ASFixedRect& first, const host::ASFixedRect& second)
    {
        return first.left == second.left && first.top == second.top && first.right == second.right
            && first.bottom == second.bottom;
    }

    // The host's fixed-to-real conversion, which answers single precision.
    static double FixedToReal(host::ASFixed value) { return static_cast<float>(host::fixedToDouble(value)); }
};
