// Output files of a split never replace an existing file: a taken name
// becomes "name(2).pdf", "name(3).pdf" and so on beside it. A name longer
// than a file name may be is cut by whole characters.
#pragma once

#include <functional>
#include <string>

namespace SplitOutputFiles {

// Whether the folder already holds an entry (file, folder or link) of the
// path's name.
bool EntryExists(const std::string& path);

// Cuts the base name of `path` (before a final ".pdf" in any letter case)
// by whole characters so that the file name is no longer than its folder
// takes (Services/OutputNames.h); answers whether it had to.
bool FitFileName(std::string& path);

// The planned path when `taken` refuses it, else its folder joined with the
// complete base name of the planned name, "(", a counter from 2, ").pdf",
// the first that `taken` accepts; the base name cut by whole characters as
// far as the counter needs room.
std::string FreeFileName(const std::string& planned, const std::function<bool(const std::string&)>& taken);

} // namespace SplitOutputFiles
