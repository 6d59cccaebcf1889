// Pages whose content exercises the reader: two-byte fonts, kerning,
// inline images, nested states and forms, marked content, clips, and
// streams that do not parse. Written with qpdf, not with the code under
// test.
#pragma once

#include <string>
#include <vector>

#include <QImage>

namespace pdetest {

// One page per entry of the fixture, in this order.
enum FixturePage {
    TwoByteFont,
    KernedText,
    InlineImage,
    NestedStatesAndForm,
    MarkedContent,
    UnbalancedRestore,
    UnknownOperator,
    TruncatedString,
    TaggedText,
    FixturePageCount
};
std::string contentFixture();

// How many pixels of two renderings differ by more than `tolerance` in
// any channel; every pixel when the sizes differ.
int differingPixels(const QImage& a, const QImage& b, int tolerance = 48);

// The text pdftotext finds on every page of the bytes.
std::string pdfTextOf(const std::string& pdfBytes);

// The decoded content stream of page `index` of the bytes.
std::string pageContentText(const std::string& pdfBytes, int index);

// The manual made with LaTeX that the tests read.
const std::string& manualPath();

} // namespace pdetest

namespace pdetest {

// A page written by Qt's PDF writer, the way office programs write them:
// text in an embedded system font subset with two-byte codes, a filled and
// a stroked path, a half-transparent box and an image.
std::string officeStylePdf();

} // namespace pdetest
