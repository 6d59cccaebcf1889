/*
 * Builds the file names of split outputs. FragmentFileName strips ".pdf" from the template, adds
 * "_" unless the template ends with ':', pads the Suffix text with zeros to the length of
 * FirstNumberText, then appends ".pdf". TargetFileName builds that template from a folder and a
 * base name.
 */
#include "SM/Engine/Split/SplitFileNames.h"

#include "SM/Engine/Split/SplitParams.h"
#include "SM/Engine/USMUtils.h"

namespace SplitFileNames {

std::string FirstNumberText(const Scheme& scheme)
{
    // Example: first number 7 with 2 zeroes gives "007", so every suffix is padded to 3
    // characters.
    std::string text = std::to_string(scheme.firstFileNumber);
    if (scheme.zeroesCount > 0)
        text.insert(0, static_cast<size_t>(scheme.zeroesCount), '0');
    return text;
}

std::string LetterSuffix(int n)
{
    // Each full run of 26 adds one repeat: n=1 gives "a", n=26 "z", n=27 "aa", n=28 "bb"; n below
    // 1 is clamped to "a".
    int k = n - 1;
    int repeat = 1;
    while (k > 25) {
        ++repeat;
        k -= 26;
    }
    if (k < 0)
        k = 0;
    return std::string(static_cast<size_t>(repeat), static_cast<char>('a' + k));
}

namespace {

// Counts the digits of a non-negative value; 0 has one digit.
int DecimalDigits(long long value)
{
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

} // namespace

std::string Suffix(const Scheme& scheme, int n, int firstPage, int lastPage)
{
    // Example: first number 5 and output 3 give 7.
    const long long number = static_cast<long long>(scheme.firstFileNumber) + n - 1;
    switch (scheme.option) {
    case SplitParams::kNameNothing:
        return {};
    case SplitParams::kNamePageRange:
        return "p" + std::to_string(firstPage) + "-p" + std::to_string(lastPage);
    case SplitParams::kNamePaddedNumber: {
        if (scheme.numFrags < 1)
            return {};
        // A highest number below 1 still gets one digit.
        const long long highest = static_cast<long long>(scheme.firstFileNumber) + scheme.numFrags - 1;
        std::string digits = std::to_string(number < 0 ? -number : number);
        const int width = DecimalDigits(highest < 1 ? 1 : highest);
        if (static_cast<int>(digits.size()) < width)
            digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
        return number < 0 ? "-" + digits : digits;
    }
    case SplitParams::kNameLetter:
        return LetterSuffix(n);
    default:
        // Any option not named above writes the plain number, with no padding of its own.
        return std::to_string(number);
    }
}

std::string FragmentFileName(const std::string& templateText, const Scheme& scheme, int n, int firstPage,
                             int lastPage)
{
    std::string name = templateText;
    USMUtils::TrimDotPDFExtensionFromString(name);
    if (scheme.option != SplitParams::kNameNothing) {
        if (name.empty() || name.back() != ':')
            name += '_';
        const std::string suffix = Suffix(scheme, n, firstPage, lastPage);
        const std::string firstNumberText = FirstNumberText(scheme);
        // Example: suffix "3" with first-number text "007" appends "00" to give "003"; page-range
        // and letter suffixes are padded the same way.
        if (suffix.size() < firstNumberText.size())
            name.append(firstNumberText.size() - suffix.size(), '0');
        name += suffix;
    }
    return name + ".pdf";
}

std::string TargetFileName(const std::string& folder, const std::string& baseName)
{
    std::string text = folder;
    if (text.empty() || text.back() != '/')
        text += '/';
    text += baseName;
    std::string withoutExtension = text;
    // The check runs on a copy, so a base that already ends in ".pdf" keeps its own spelling of
    // the extension.
    if (!USMUtils::TrimDotPDFExtensionFromString(withoutExtension))
        text += ".pdf";
    return text;
}

} // namespace SplitFileNames
