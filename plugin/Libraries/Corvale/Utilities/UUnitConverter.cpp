/*
 * Converts lengths between points and other units by way of inches, at 72 points per inch.
 */
#include "Libraries/Corvale/Utilities/LengthUnits.h"

namespace {

constexpr double kInchesPerCentimetre = 0.39370078740157477;
constexpr double kInchesPerPoint = 0.013888888888888888;

} // namespace

double UUnitConverter::ConvertToPoints(EUnitType unit, double x)
{
    switch (unit) {
    case kInch: return x * 72;
    case kCentimetre: return x * kInchesPerCentimetre * 72;
    // Millimetres go through centimetres first: 25.4 mm gives 2.54 cm, which is one inch, or 72
    // points.
    case kMillimetre: return x * 0.1 * kInchesPerCentimetre * 72;
    case kPoint: return x;
    }
    return x;
}

double UUnitConverter::ConvertFromPoints(EUnitType unit, double x)
{
    switch (unit) {
    case kInch: return x * kInchesPerPoint;
    case kCentimetre: return x * kInchesPerPoint * 2.54;
    // Points go to inches, then to centimetres, then are multiplied by ten: 72 points gives 2.54
    // cm, which is 25.4 mm.
    case kMillimetre: return x * kInchesPerPoint * 2.54 * 10;
    case kPoint: return x;
    }
    return x;
}
