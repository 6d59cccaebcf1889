// Point transforms by a CAcroMatrix into the host's fixed-point user space.
#pragma once

#include "Libraries/Corvale/Utilities/CAcroMatrix.h"
#include "host/fixed.h"

class UAcroMatrixUtils {
public:
    // (x, y) transformed by m, each coordinate then converted to fixed point
    // (horizontal first).
    static void TransformPointToUser(const CAcroMatrix& m, double x, double y, host::ASFixedPoint& out);
};
