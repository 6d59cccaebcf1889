// A double-precision affine matrix in PDF order: a point (x, y) maps to
// (a·x + c·y + h, b·x + d·y + v). Converts to and from the host's fixed-point
// matrix.
#pragma once

#include "host/fixed.h"

class CAcroMatrix {
public:
    // The identity.
    CAcroMatrix();
    CAcroMatrix(double inA, double inB, double inC, double inD, double inH, double inV);
    explicit CAcroMatrix(const host::ASFixedMatrix& fixedMatrix);
    CAcroMatrix(const CAcroMatrix& other) = default;
    CAcroMatrix& operator=(const CAcroMatrix& other);

    void SetMatrix(double inA, double inB, double inC, double inD, double inH, double inV);
    void SetMatrix(const CAcroMatrix& other);
    // Each entry passes through single precision, as the host's fixed-to-real
    // conversion gives it.
    void SetMatrix(const host::ASFixedMatrix& fixedMatrix);
    void SetIdentity();
    void SetFixedMatrix(host::ASFixedMatrix& out) const;
    // The matrix's own fixed-point copy, refreshed by this call; valid until
    // the next conversion or the matrix's end.
    operator host::ASFixedMatrix*();

    // this := this × m: this matrix applies first, m after it.
    void Concat(const CAcroMatrix& m);
    void TransformPoint(double& x, double& y) const;

    double a, b, c, d, h, v;

private:
    host::ASFixedMatrix mFixedMatrix;
};
