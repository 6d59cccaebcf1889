// An integer rectangle. Top is the smaller vertical coordinate and left the
// smaller horizontal one; the fields are stored top, left, bottom, right while
// the constructor and SetRect take left, top, right, bottom.
#pragma once

#include <cstdint>

class CRect {
public:
    CRect() { SetRectEmpty(); }
    CRect(int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom) { SetRect(inLeft, inTop, inRight, inBottom); }

    void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    void SetRect(int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom)
    {
        left = inLeft;
        top = inTop;
        right = inRight;
        bottom = inBottom;
    }
    // This rectangle becomes the overlap of a and b. Rectangles that only
    // touch along an edge meet (the overlap has zero width or height); when
    // they do not meet this one becomes all 0 and the answer is false.
    bool IntersectRect(const CRect& a, const CRect& b);

    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};
