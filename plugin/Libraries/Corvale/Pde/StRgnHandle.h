// Device-space outlines of page elements: the polygon of an element's four
// corners in a page view, and the scope holder that disposes of one.
#pragma once

#include <vector>

#include "host/view_types.h"

// The outline, its corners in drawing order.
struct OpaqueRgnHandle {
    std::vector<host::AVDevPoint> points;
};

// Whether the device point lies inside the outline (even-odd rule).
bool PtInRgn(const host::AVDevPoint& point, const OpaqueRgnHandle* region);

class StRgnHandle {
public:
    StRgnHandle(OpaqueRgnHandle* region, unsigned char owns) : mRegion(region), mOwns(owns) {}
    ~StRgnHandle() { Dispose(); }
    StRgnHandle(const StRgnHandle&) = delete;
    StRgnHandle& operator=(const StRgnHandle&) = delete;

    // Disposes of an owned region, then forgets it.
    void Dispose();
    operator OpaqueRgnHandle*() const { return mRegion; }

private:
    OpaqueRgnHandle* mRegion;
    unsigned char mOwns;
};
