// Damaged files for the tests of what reading them does.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

void writeUnrepairablePdf(const std::string& path);

// A file written by hand from its objects, numbered from 1 in the order
// given (the first is the catalog), with a cross-reference table: for
// structures a writer would never make.
std::string pdfFromObjects(const std::vector<std::string>& objects, const std::string& header = "%PDF-1.7\n");

// A one-page file with a link whose page tree leads back to itself: the
// file opens, but its pages cannot be listed.
void writePageTreeLoopPdf(const std::string& path);

// The bytes of `pdf` with the content stream of page `pageIndex` (0-based)
// beyond reading: its object header is garbled, so a reader finds the page
// but not what it shows; every other object is intact.
std::string withUnreadablePageContents(const std::string& pdf, int pageIndex);

} // namespace testsupport
