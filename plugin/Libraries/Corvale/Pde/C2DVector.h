// A plane vector, for lengths measured through a matrix.
#pragma once

#include <cmath>

class C2DVector {
public:
    C2DVector(double x, double y) : mX(x), mY(y) {}
    void SetVector(double x, double y)
    {
        mX = x;
        mY = y;
    }
    double GetLength() const { return std::sqrt(mX * mX + mY * mY); }

private:
    double mX;
    double mY;
};
