// What a line of page text must be to count as a heading of one level: the
// criteria of a level (font name, size, colour, left edge, a mask text, a
// keyword list) and its treatments (joined lines, repeated headings,
// leading numbers), with the text tests the criteria use.
//
// The bookmark builder and the contents read their levels from cabinets of
// their own (each with its own key table); both hand the levels to the
// heading finder in this one form.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/fixed.h"

// What a level does with the numbers in front of its headings.
enum class LeadingNumbers { Leave = 0, Add = 1, Remove = 2 };

// A level's colour: the colour-space code (0 gray, 1 RGB, 2 CMYK) and the
// components from 0 to 1.
struct LevelColor {
    int8_t space = 0;
    std::array<host::ASFixed, 4> components{};
};

struct HeadingCriteria {
    bool inUse = true; // a level not in use matches no line
    bool isFontSize = false;
    host::ASFixed fontSize = 0;
    host::ASFixed fontSizeTol = 0;
    bool isFontName = false;
    std::string fontName;
    bool isFontColor = false;
    LevelColor fontColor;
    bool isRectLeft = false;
    host::ASFixed rectLeft = 0; // displayed-page space
    host::ASFixed rectLeftTol = 0;
    bool isMask = false;
    std::string mask;
    bool isKeywordList = false;
    std::vector<std::string> keywords;
    bool include = true;
    bool multiline = false;
    bool ignoreHeadings = false;
    int leadingNumbers = 0; // a LeadingNumbers value
};

// Keyword separators: the characters that may stand before and after a
// keyword inside a line's text.
bool IsInSpecialSet(unsigned char character);
// Whether `text` (lower-cased) holds one of the keywords (lower-cased here)
// as a whole word, separators or the ends around it. With `everyOccurrence`
// every place a keyword stands counts; otherwise only its first.
bool ContainsKeyword(std::string_view text, const std::vector<std::string>& keywords, bool everyOccurrence = true);
// Font names compared as a viewer shows them: a subset tag ("ABCDEF+") on
// one side only is ignored; otherwise byte for byte, case-sensitive. The
// page's name counts up to its 63rd byte.
bool FontNamesMatch(std::string_view pageFont, std::string_view levelFont);
// value within centre - tolerance .. centre + tolerance, bounds included,
// whatever the tolerance's sign.
bool InInterval(host::ASFixed value, host::ASFixed centre, host::ASFixed tolerance);
// Font sizes compared in hundredths of a point, the precision the bookmark
// level dialog shows and stores: a size picked from a word (22.3138 kept as
// 22.31) matches that word's own heading at tolerance 0.
bool SizesMatch(host::ASFixed size, host::ASFixed wanted, host::ASFixed tolerance);
// ASCII letters lower-cased, other bytes unchanged.
std::string LowerAscii(std::string_view text);
// Removes the blanks, full stops and digits a heading's text begins with:
// "12.3 Intro" becomes "Intro".
void RemoveLeadingNumbers(std::string& text);
