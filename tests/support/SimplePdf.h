// Small PDF fixtures written through the host layer.
#pragma once

#include <string>

namespace testsupport {

// Writes a PDF of `pages` empty pages of `width` x `height` points, each
// with a content stream that writes its 1-based page number.
void writeSimplePdf(const std::string& path, int pages, double width = 612, double height = 792);
// Bytes that start like a PDF and then are nothing a reader can repair.
void writeDamagedPdf(const std::string& path);

} // namespace testsupport
