// Point transforms by a CAcroMatrix into the host's fixed-point user space.
#pragma once

#include "Libraries/Corvale/Utilities/CAcroMatrix.h"
#include "host/fixed.h"
#include "host/view_types.h"

class UAcroMatrixUtils {
public:
    // (x, y) transformed by m, each coordinate then converted to fixed point
    // (horizontal first).
    static void TransformPointToUser(const CAcroMatrix& m, double x, double y, host::ASFixedPoint& out);
    // The same point in the view's device space; with `relative` set, taken
    // from the top-left corner of the view's aperture.
    static void TransformPointToDevice(host::AVPageView* view, const CAcroMatrix& m, double x, double y,
                                       host::AVDevPoint& out, unsigned char relative);
};

class UAcroBoxUtils {
public:
    // Grows r by n device units on every side; n is taken as a 16-bit value.
    static void InflateAVRect(host::AVDevRect& r, long n);
};
