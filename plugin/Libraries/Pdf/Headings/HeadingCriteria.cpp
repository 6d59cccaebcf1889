/*
 * Implements the text and number tests behind heading criteria. They cover whole-word keyword
 * search bounded by separators, font-name comparison that drops a subset tag present on one side
 * only, tolerance checks on fixed values, and the cutting of leading numbering. All of them are
 * free functions with no shared state.
 */
#include "Libraries/Pdf/Headings/HeadingCriteria.h"

#include <cmath>
#include <cstdlib>

bool IsInSpecialSet(unsigned char character)
{
    static constexpr std::string_view kSeparators = " .,;:()[]{}/?!%&#@~=+-><";
    return character != 0 && kSeparators.find(static_cast<char>(character)) != std::string_view::npos;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

bool ContainsKeyword(std::string_view text, const std::vector<std::string>& keywords, bool everyOccurrence)
{
    for (const std::string& keyword : keywords) {
        // Asked before the keyword is lowered: a keyword longer than the
        // text cannot be in it, however long it is.
        if (keyword.size() > text.size())
            continue;
        const std::string wanted = LowerAscii(keyword);
        if (wanted.empty())
            continue;
        // Each new search starts one byte past the previous hit. With the keyword "art" and the
        // text "start art", the hit at 2 fails because 't' comes before it, and the hit at 6
        // succeeds. Without everyOccurrence, the search stops after the hit at 2 and moves on to
        // the next keyword.
        for (size_t at = text.find(wanted); at != std::string_view::npos; at = text.find(wanted, at + 1)) {
            const size_t end = at + wanted.size();
            const bool startOk = at == 0 || IsInSpecialSet(static_cast<unsigned char>(text[at - 1]));
            const bool endOk = end == text.size() || IsInSpecialSet(static_cast<unsigned char>(text[end]));
            if (startOk && endOk)
                return true;
            if (!everyOccurrence)
                break;
        }
    }
    return false;
}

bool FontNamesMatch(std::string_view pageFont, std::string_view levelFont)
{
    std::string_view page = pageFont.substr(0, 63);
    std::string_view level = levelFont;
    // A tag is dropped only on the side that has a '+' after its first byte. For example,
    // "ABCDEF+Arial" against "Arial" match, while names with a '+' on both sides compare whole.
    const size_t pagePlus = page.find('+');
    const size_t levelPlus = level.find('+');
    if (pagePlus == std::string_view::npos && levelPlus != std::string_view::npos && levelPlus > 0)
        level.remove_prefix(levelPlus + 1);
    else if (levelPlus == std::string_view::npos && pagePlus != std::string_view::npos && pagePlus > 0)
        page.remove_prefix(pagePlus + 1);
    return page == level;
}

bool InInterval(host::ASFixed value, host::ASFixed centre, host::ASFixed tolerance)
{
    // The sums are computed in 64 bits, and llabs makes a negative tolerance act as its size.
    const int64_t tol = std::llabs(static_cast<int64_t>(tolerance));
    const int64_t v = value;
    return v >= static_cast<int64_t>(centre) - tol && v <= static_cast<int64_t>(centre) + tol;
}

bool SizesMatch(host::ASFixed size, host::ASFixed wanted, host::ASFixed tolerance)
{
    // Each value is rounded to whole hundredths first. With tolerance 0, a size of 12.004 gives
    // 1200 and matches 12, while 12.006 gives 1201 and does not.
    auto hundredths = [](host::ASFixed value) { return std::llround(host::fixedToDouble(value) * 100.0); };
    return std::llabs(hundredths(size) - hundredths(wanted)) <= std::llabs(hundredths(tolerance));
}

void RemoveLeadingNumbers(std::string& text)
{
    // Only the prefix is cut: "1a Intro" becomes "a Intro". A text made only of digits, blanks and
    // full stops becomes empty, and AddLine then drops that line.
    const size_t first = text.find_first_not_of("0123456789 .");
    text.erase(0, first == std::string::npos ? text.size() : first);
}
