/*
 * Implements the matrix through its six-value SetMatrix, which every constructor, assignment and
 * conversion passes through. Fixed-point matrices are read through UFixedUtils::FixedToReal and
 * written back through host::fixedFromDouble.
 */
#include "Libraries/Corvale/Utilities/CAcroMatrix.h"

#include "Libraries/Corvale/Utilities/UFixedUtils.h"

CAcroMatrix::CAcroMatrix() { SetIdentity(); }

CAcroMatrix::CAcroMatrix(double inA, double inB, double inC, double inD, double inH, double inV)
{
    SetMatrix(inA, inB, inC, inD, inH, inV);
}

CAcroMatrix::CAcroMatrix(const host::ASFixedMatrix& fixedMatrix) { SetMatrix(fixedMatrix); }

CAcroMatrix& CAcroMatrix::operator=(const CAcroMatrix& other)
{
    if (this != &other)
        SetMatrix(other);
    return *this;
}

void CAcroMatrix::SetMatrix(double inA, double inB, double inC, double inD, double inH, double inV)
{
    a = inA;
    b = inB;
    c = inC;
    d = inD;
    h = inH;
    v = inV;
}

void CAcroMatrix::SetMatrix(const CAcroMatrix& other) { SetMatrix(other.a, other.b, other.c, other.d, other.h, other.v); }

void CAcroMatrix::SetMatrix(const host::ASFixedMatrix& fixedMatrix)
{
    SetMatrix(UFixedUtils::FixedToReal(fixedMatrix.a), UFixedUtils::FixedToReal(fixedMatrix.b),
              UFixedUtils::FixedToReal(fixedMatrix.c), UFixedUtils::FixedToReal(fixedMatrix.d),
              UFixedUtils::FixedToReal(fixedMatrix.h), UFixedUtils::FixedToReal(fixedMatrix.v));
}

void CAcroMatrix::SetIdentity() { SetMatrix(1, 0, 0, 1, 0, 0); }

void CAcroMatrix::SetFixedMatrix(host::ASFixedMatrix& out) const
{
    out.a = host::fixedFromDouble(a);
    out.b = host::fixedFromDouble(b);
    out.c = host::fixedFromDouble(c);
    out.d = host::fixedFromDouble(d);
    out.h = host::fixedFromDouble(h);
    out.v = host::fixedFromDouble(v);
}

CAcroMatrix::operator host::ASFixedMatrix*()
{
    // The copy is refreshed at each conversion, so edits made since the last one reach the
    // returned pointer.
    SetFixedMatrix(mFixedMatrix);
    return &mFixedMatrix;
}

void CAcroMatrix::Concat(const CAcroMatrix& m)
{
    // Example: this is a shift of 10 in x (1,0,0,1,10,0) and m is a doubling (2,0,0,2,0,0).
    // Together they give (2,0,0,2,20,0), and the point (1,0) goes to 11, then to 22.
    SetMatrix(a * m.a + b * m.c, a * m.b + b * m.d, c * m.a + d * m.c, c * m.b + d * m.d, h * m.a + v * m.c + m.h,
              h * m.b + v * m.d + m.v);
}

void CAcroMatrix::TransformPoint(double& x, double& y) const
{
    // Both old coordinates are kept, since y must be computed from the x this call is about to
    // change.
    const double oldX = x;
    const double oldY = y;
    x = a * oldX + c * oldY + h;
    y = b * oldX + d * oldY + v;
}
