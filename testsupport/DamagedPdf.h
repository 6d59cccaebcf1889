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

// One-page files that draw `text` in Helvetica, each damaged in one way,
// named by what is wrong with it.
struct DamagedFile {
    std::string fault;
    std::string bytes;
};
// Damage a reader recovers from, as qpdf does with a warning: a content
// stream whose /Length is too short or runs past its data, an object
// without "endobj", a cross-reference entry pointing at another object,
// no cross-reference table at all. The page reads whole.
std::vector<DamagedFile> recoverablyDamagedPdfs(const std::string& text);
// Valid files whose page draws nothing: without /Contents, and with
// /Contents naming a deleted (free) object.
std::vector<DamagedFile> contentlessPdfs();
// A content stream whose compressed data is corrupt, and one whose object
// is gone from the file: the page cannot be read.
std::vector<DamagedFile> unreadablyDamagedPdfs(const std::string& text);

} // namespace testsupport
