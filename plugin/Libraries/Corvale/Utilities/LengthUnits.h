// Lengths in millimetres, centimetres, inches and points. Two families live
// side by side and give slightly different answers for the same conversion:
// the "Fixed" functions (points are the page's user-space unit, not a
// fixed-point number) and ConvertUnits with its rounded factor table. Each
// caller uses one family; neither is derived from the other.
//
// UUnitConverter converts lengths in points to and from inches, centimetres
// and millimetres, under four-character unit codes. Its factor chains are
// evaluated left to right in double precision exactly as written: their
// results are the system's.
#pragma once

#include <cstdint>

enum TUnits : int { kMillimetre = 0, kCentimetre = 1, kInch = 2, kPoint = 3 };

// The unit of the position fields of the dialogs that offer a choice;
// selects the unit of _2Fixed and Fixed2_. Millimetre at start-up.
extern TUnits units;

// Row = from unit, column = to unit, both in TUnits order.
extern const double UnitsTable[4][4];

double ConvertUnits(TUnits from, TUnits to, double x);

double MM2Fixed(double x);
double Fixed2MM(double x);
double CM2Fixed(double x);
double Fixed2CM(double x);
double Inch2Fixed(double x);
double Fixed2Inch(double x);
double Point2Fixed(double x);
double Fixed2Point(double x);
// From the unit in `units` to points, and back; any other value of `units`
// leaves x as it is.
double _2Fixed(double x);
double Fixed2_(double x);

// The 32-bit value of a four-character code such as 'inch'.
constexpr uint32_t FourCharCode(const char (&code)[5])
{
    return (uint32_t(uint8_t(code[0])) << 24) | (uint32_t(uint8_t(code[1])) << 16) | (uint32_t(uint8_t(code[2])) << 8)
        | uint32_t(uint8_t(code[3]));
}

class UUnitConverter {
public:
    enum EUnitType : uint32_t {
        kInch = FourCharCode("inch"),
        kCentimetre = FourCharCode("cent"),
        kMillimetre = FourCharCode("mill"),
        kPoint = FourCharCode("poin"),
    };

    // Any other unit code leaves x as it is.
    static double ConvertToPoints(EUnitType unit, double x);
    static double ConvertFromPoints(EUnitType unit, double x);
};
