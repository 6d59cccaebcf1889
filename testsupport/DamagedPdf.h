// Damaged files for the tests of what reading them does.
#pragma once

#include <string>

namespace testsupport {

void writeUnrepairablePdf(const std::string& path);

// A one-page file with a link whose page tree leads back to itself: the
// file opens, but its pages cannot be listed.
void writePageTreeLoopPdf(const std::string& path);

// The bytes of `pdf` with the content stream of page `pageIndex` (0-based)
// beyond reading: its object header is garbled, so a reader finds the page
// but not what it shows; every other object is intact.
std::string withUnreadablePageContents(const std::string& pdf, int pageIndex);

} // namespace testsupport
