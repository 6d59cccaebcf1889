/*
 * Tests device points against element outlines, and disposes of outlines held by StRgnHandle.
 */
#include "Libraries/Corvale/Pde/StRgnHandle.h"

#include <cstddef>

bool PtInRgn(const host::AVDevPoint& point, const OpaqueRgnHandle* region)
{
    // The empty case is checked first because p.size() - 1 would wrap to the largest size_t.
    if (!region || region->points.empty())
        return false;
    const auto& p = region->points;
    bool inside = false;
    // Ray casting, with j trailing i and starting at the last corner so the closing edge is
    // tested. For the square (0,0),(10,0),(10,10),(0,10) and point (5,5), only the edges at x=0
    // and x=10 cross y=5. Only x=10 lies right of the point, so there is one toggle and the point
    // is inside.
    for (std::size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        // Horizontal edges never count as crossing, so the division below never has a zero
        // denominator.
        const bool crosses = (p[i].y > point.y) != (p[j].y > point.y);
        if (crosses) {
            const double x = p[j].x + double(point.y - p[j].y) * (p[i].x - p[j].x) / double(p[i].y - p[j].y);
            if (point.x < x)
                inside = !inside;
        }
    }
    return inside;
}

void StRgnHandle::Dispose()
{
    if (mOwns && mRegion)
        delete mRegion;
    // Cleared after deleting, so a later Dispose from the destructor deletes nothing twice.
    mRegion = nullptr;
    mOwns = 0;
}
