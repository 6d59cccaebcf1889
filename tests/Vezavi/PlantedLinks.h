// Links with hand-written actions planted in a PDF with qpdf, for the tests
// of the dead-link test, deletion, properties and the link batch commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

namespace linktest {

struct Planted {
    int page;
    // Entries of the link dictionary besides /Type, /Subtype, /Rect and
    // /Border, such as "/A << /S /GoTo /D [{page 1} /Fit] >>"; "{page N}"
    // stands for a reference to page N (0-based).
    std::string entries;
};

// Copies `in` to `out` with the links added, each page's links placed one
// under another. `more` may change the document before it is written.
void PlantLinks(const std::string& in, const std::string& out, const std::vector<Planted>& links,
                const std::function<void(QPDF&)>& more = {});

// The /A (or /Dest) of every link of a saved file, page by page, as PDF
// syntax with its indirect objects written in place (pages as references).
std::vector<std::vector<std::string>> LinkActions(const std::string& path);

} // namespace linktest
