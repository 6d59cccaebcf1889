#include "Libraries/Corvale/Utilities/LengthUnits.h"

TUnits units = kMillimetre;

// Several factors differ from the exact ones (millimetre to point is 2.83,
// point to millimetre 0.353); the values are the system's own.
const double UnitsTable[4][4] = {
    // to:  mm     cm       inch       point
    {1.0, 0.1, 0.0393694, 2.83},     // from mm
    {10.0, 1.0, 0.393694, 28.3},     // from cm
    {25.4, 2.54, 1.0, 72.0},         // from inch
    {0.353, 0.0353, 0.01389, 1.0},   // from point
};

double ConvertUnits(TUnits from, TUnits to, double x)
{
    if (from < kMillimetre || from > kPoint || to < kMillimetre || to > kPoint)
        return x;
    return UnitsTable[from][to] * x;
}

// The A4 height in points over the A4 height in millimetres.
double MM2Fixed(double x) { return x * 842 / 297; }
double Fixed2MM(double x) { return x * 297 / 842; }
double CM2Fixed(double x) { return MM2Fixed(x * 10); }
double Fixed2CM(double x) { return Fixed2MM(x) / 10; }
double Inch2Fixed(double x) { return x * 1008 / 14; }
double Fixed2Inch(double x) { return x * 14 / 1008; }
double Point2Fixed(double x) { return x; }
double Fixed2Point(double x) { return x; }

double _2Fixed(double x)
{
    switch (units) {
    case kMillimetre: return MM2Fixed(x);
    case kCentimetre: return CM2Fixed(x);
    case kInch: return Inch2Fixed(x);
    case kPoint: return Point2Fixed(x);
    default: return x;
    }
}

double Fixed2_(double x)
{
    switch (units) {
    case kMillimetre: return Fixed2MM(x);
    case kCentimetre: return Fixed2CM(x);
    case kInch: return Fixed2Inch(x);
    case kPoint: return Fixed2Point(x);
    default: return x;
    }
}
