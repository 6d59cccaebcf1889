/*
 * Writes a whole number as lower-case roman numerals: Arabic2Roman walks kPlaces from the millions
 * down, takes the value's decimal digit at each place and has roman_digit append that digit's
 * numerals to one caller-supplied buffer of kRomanBufferSize bytes.
 */
#include "RomanNumerals.h"

#include <cstring>

const char* const Roman_1 = "i";
const char* const Roman_5 = "v";
const char* const Roman_10 = "x";
const char* const Roman_50 = "l";
const char* const Roman_100 = "c";
const char* const Roman_500 = "d";
const char* const Roman_1000 = "m";
const char* const Roman_5000 = "v_";
const char* const Roman_10000 = "x_";
const char* const Roman_50000 = "l_";
const char* const Roman_100000 = "c_";
const char* const Roman_500000 = "d_";
const char* const Roman_1000000 = "m_";

namespace {

struct RomanPlace {
    unsigned long unit;
    const char* one;
    const char* five;
    const char* ten;
};

// From the highest place down. The millions never need a five or a ten
// below the limit.
const RomanPlace kPlaces[] = {
    {1000000, Roman_1000000, " ", " "},
    {100000, Roman_100000, Roman_500000, Roman_1000000},
    {10000, Roman_10000, Roman_50000, Roman_100000},
    {1000, Roman_1000, Roman_5000, Roman_10000},
    {100, Roman_100, Roman_500, Roman_1000},
    {10, Roman_10, Roman_50, Roman_100},
    {1, Roman_1, Roman_5, Roman_10},
};

} // namespace

void roman_digit(const char* one, const char* five, const char* ten, unsigned long count, char* buffer)
{
    if (count == 0 || count > 9)
        return;
    // Counts 1 to 3 repeat the one numeral, 4 is one before five, 5 to 8 are five followed by
    // count minus 5 ones (7 gives "vii"), and 9 is one before ten.
    if (count <= 3) {
        for (unsigned long i = 0; i < count; ++i)
            std::strcat(buffer, one);
    } else if (count == 4) {
        std::strcat(buffer, one);
        std::strcat(buffer, five);
    } else if (count <= 8) {
        std::strcat(buffer, five);
        for (unsigned long i = 5; i < count; ++i)
            std::strcat(buffer, one);
    } else {
        std::strcat(buffer, one);
        std::strcat(buffer, ten);
    }
}

char* Arabic2Roman(unsigned long value, char* buffer)
{
    // Emptied before the limit check, so a refused value also leaves an empty text; roman_digit
    // only appends with strcat.
    buffer[0] = 0;
    if (value > kRomanLimit)
        return nullptr;
    for (const RomanPlace& place : kPlaces)
        roman_digit(place.one, place.five, place.ten, value / place.unit % 10, buffer);
    return buffer;
}

namespace UOrvindaleUtils {

char* ConvertToRoman(long value, char* buffer)
{
    return Arabic2Roman(static_cast<unsigned long>(value), buffer);
}

} // namespace UOrvindaleUtils
