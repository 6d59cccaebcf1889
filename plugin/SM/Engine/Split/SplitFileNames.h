// How split outputs are named: the file-name template (folder, base name,
// ".pdf") and the suffix each output adds to it by the naming option.
#pragma once

#include <string>

namespace SplitFileNames {

// The naming scheme of one split.
struct Scheme {
    int option = 0;          // "OutputFilenameOptions", 0 to 4
    int firstFileNumber = 0; // "FirstFileNumber"
    int zeroesCount = 0;     // "ZeroesCount"
    int numFrags = 0;        // outputs of the split
};

// "0" written `zeroesCount` times, then the first number: its length is the
// width every suffix is filled to with leading zeros.
std::string FirstNumberText(const Scheme& scheme);

// The letters of output n (1-based): a to z, then aa to zz, aaa to zzz...
std::string LetterSuffix(int n);

// The suffix of output n (1-based) without its leading zeros; `firstPage`
// and `lastPage` are its 1-based first and last source page (option 1).
std::string Suffix(const Scheme& scheme, int n, int firstPage, int lastPage);

// The file name of output n made from the template: the template without
// ".pdf", "_" (unless it ends with ':'), leading zeros, the suffix, ".pdf".
// Option 0 gives the template itself, always ending in ".pdf".
std::string FragmentFileName(const std::string& templateText, const Scheme& scheme, int n, int firstPage,
                             int lastPage);

// The template: the folder with a final "/", the base name, and ".pdf"
// unless the base already ends with it in any letter case.
std::string TargetFileName(const std::string& folder, const std::string& baseName);

} // namespace SplitFileNames
