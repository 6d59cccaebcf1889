// What a PDF file holds, written out so that two files can be compared
// whatever numbers their objects have and however their name trees are
// shaped: read back with qpdf's own parser.
#pragma once

#include <string>

namespace testsupport {

// One line per page (its dictionary without /Parent), then the outline
// item by item in order (depth, entries, open count), the named
// destinations by name, the catalog's other entries and the document
// information. References are followed: a page is "page N" (0-based), any
// other object "#K", numbered as first reached, its body given once on a
// line of its own; a stream shows its dictionary, its raw length and a
// digest of its raw bytes. /Producer and /ModDate of the information are
// left out.
std::string pdfContent(const std::string& path);

// The first line where two written-out contents differ, both lines shown;
// empty when they agree.
std::string firstDifference(const std::string& expected, const std::string& actual);

} // namespace testsupport
