// File names that page marks take from outside the document (an imported
// page-mark file, the command line) are made fit for naming a split output
// before they are written into a mark.
#pragma once

#include <string>

namespace pagemark {

// Keeps the name only: a relative path loses its folders ("../x.pdf" and
// "sub/x.pdf" become "x.pdf"), while an absolute path whose folders are
// plain names keeps them, for the split that takes marks as full paths.
// Only "/" separates folders; a backslash is part of the name. The name
// goes through the cleaner of every output name (Services/OutputNames.h),
// full stops kept, so that "x\y.pdf" becomes "x_y.pdf".
// False (the text unchanged) when no usable name is left: empty, "." or
// "..".
bool CleanFileName(std::string& name);

} // namespace pagemark
