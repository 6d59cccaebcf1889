// A file that starts like a PDF and is beyond repair: the catalog's page
// tree is missing and there is no trailer to recover from.
#pragma once

#include <string>

namespace testsupport {

void writeUnrepairablePdf(const std::string& path);

} // namespace testsupport
