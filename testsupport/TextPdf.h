// Small PDFs with text, written with qpdf, for tests that read text back.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "host/cos.h"

namespace testsupport {

struct TextPdfPage {
    double width = 612;
    double height = 792;
    int rotate = 0;
    // The page's content stream, as operators.
    std::string content;
    // Font resource name -> standard font name (Type 1, WinAnsiEncoding).
    std::map<std::string, std::string> fonts = {{"F1", "Helvetica"}};
    // More resource entries in PDF syntax, such as "/ColorSpace << ... >>".
    std::string moreResources;
};

// A page with one line of `text`: font resource F1 at 12 points, at
// (72, 700).
TextPdfPage pageWithLine(const std::string& text);

// The bytes of a PDF with these pages.
std::string buildTextPdf(const std::vector<TextPdfPage>& pages);

// The bytes of a one-page PDF whose font resource F1 is the dictionary
// `makeFont` makes in the document (the page's own F1 is replaced), put in
// and written out through the host's document layer.
std::string buildTextPdfWithFont(const TextPdfPage& page, const std::function<host::CosObj(const host::CosDoc&)>& makeFont);

// A content-stream piece that shows `text` with font resource `font` at
// `size`, placed at (x, y) in user space.
std::string showText(const std::string& font, double size, double x, double y, const std::string& text);

// Writes `bytes` to `path`; fails the current test when it cannot.
void writeBytes(const std::string& path, const std::string& bytes);

} // namespace testsupport
