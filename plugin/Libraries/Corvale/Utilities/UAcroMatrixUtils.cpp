#include "Libraries/Corvale/Utilities/UAcroMatrixUtils.h"

void UAcroMatrixUtils::TransformPointToUser(const CAcroMatrix& m, double x, double y, host::ASFixedPoint& out)
{
    m.TransformPoint(x, y);
    out.h = host::fixedFromDouble(x);
    out.v = host::fixedFromDouble(y);
}
