// Lengths in points to and from inches, centimetres and millimetres, under
// four-character unit codes. The factor chains are evaluated left to right
// in double precision exactly as written: their results are the system's.
#pragma once

#include <cstdint>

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
