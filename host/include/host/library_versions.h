// The libraries the host runs on, with the versions actually loaded: what an
// About box reports.
#pragma once

#include <string>
#include <vector>

namespace host {

struct LibraryVersion {
    std::string name;    // "qpdf", "poppler", "Qt", "FreeType"
    std::string version; // dotted, as the library reports it at run time
};

// In this order: qpdf, poppler, Qt, FreeType.
std::vector<LibraryVersion> libraryVersions();

} // namespace host
