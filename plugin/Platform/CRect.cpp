#include "Platform/CRect.h"

#include <algorithm>

namespace {

// Two spans [aLow, aHigh] and [bLow, bHigh] meet, touching ends included.
bool SpansMeet(int32_t aLow, int32_t aHigh, int32_t bLow, int32_t bHigh)
{
    return (aLow < bLow && aHigh >= bLow) || (aLow >= bLow && aLow <= bHigh);
}

} // namespace

bool CRect::IntersectRect(const CRect& a, const CRect& b)
{
    SetRect(std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom));
    if (SpansMeet(a.left, a.right, b.left, b.right) && SpansMeet(a.top, a.bottom, b.top, b.bottom))
        return true;
    SetRectEmpty();
    return false;
}
