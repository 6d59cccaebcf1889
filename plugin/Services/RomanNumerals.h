// Whole numbers as lower-case roman numerals. From 4,000 up the thousands use
// the overline notation, written as the letter followed by "_" (5,000 is
// "v_"). Callers change the case when they need capitals.
#pragma once

extern const char* const Roman_1;
extern const char* const Roman_5;
extern const char* const Roman_10;
extern const char* const Roman_50;
extern const char* const Roman_100;
extern const char* const Roman_500;
extern const char* const Roman_1000;
extern const char* const Roman_5000;
extern const char* const Roman_10000;
extern const char* const Roman_50000;
extern const char* const Roman_100000;
extern const char* const Roman_500000;
extern const char* const Roman_1000000;

// The largest value that can be written.
constexpr unsigned long kRomanLimit = 3999999;
// The longest result (3,888,888) has 39 characters: a buffer holds 40 bytes.
constexpr int kRomanBufferSize = 40;

// Appends the numerals of one decimal digit (count 0 to 9) to the text in
// buffer, given the numerals for one, five and ten units of its place.
void roman_digit(const char* one, const char* five, const char* ten, unsigned long count, char* buffer);
// The buffer holding the numerals, or null (and an empty buffer) when the
// value is above kRomanLimit. 0 gives an empty text.
char* Arabic2Roman(unsigned long value, char* buffer);

// UOrvindaleUtils gathers the shared services; each service adds its
// functions from its own file.
namespace UOrvindaleUtils {
// A negative value, taken unsigned, is above the limit.
char* ConvertToRoman(long value, char* buffer);
} // namespace UOrvindaleUtils
