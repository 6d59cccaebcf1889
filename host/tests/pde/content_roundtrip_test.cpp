// Reading page content into elements and writing it back untouched: the
// pages look the same and give the same text, and what does not parse is
// kept.
#include <gtest/gtest.h>

#include "PdfFixtures.h"
#include "content_fixtures.h"
#include "host/files.h"
#include "host/pde.h"
#include "host/render.h"

using namespace host;
using namespace pdetest;

namespace {

// Parses each page into elements and writes the same, unchanged content back. Any rendering or
// text difference therefore comes from the read and write round trip alone. Returns the saved
// file.
std::string rewriteEveryPage(const std::string& bytes)
{
    PDDoc doc = openDocumentFromMemory(bytes, "in.pdf");
    for (int i = 0; i < pageCount(doc); ++i) {
        PDPage page = acquirePage(doc, i);
        PDEContent content = pdePageAcquireContent(page);
        pdePageSetContent(page, content);
        pdePageReleaseContent(page, content);
    }
    std::string written = saveDocumentToMemory(doc);
    closeDocument(doc);
    return written;
}

// Renders every page of both files at `zoom` and compares them pixel by pixel, printing both
// content streams for any page that fails. It then compares the whole-file text from pdftotext.
void expectSameLook(const std::string& before, const std::string& after, double zoom)
{
    PageRenderer original(QByteArray::fromStdString(before));
    PageRenderer rewritten(QByteArray::fromStdString(after));
    // An ASSERT here returns only from this helper, so a page-count mismatch skips the page loop
    // but not the rest of the calling test.
    ASSERT_EQ(original.pageCount(), rewritten.pageCount());
    for (int i = 0; i < original.pageCount(); ++i) {
        // The allowed difference is one pixel in 2000. A 300×200 page at zoom 2 renders 600×400 =
        // 240000 pixels, so up to 120 pixels may differ by more than the tolerance.
        const QImage a = original.render(i, zoom), b = rewritten.render(i, zoom);
        // Anti-aliased edges may move by a shade where numbers were rounded.
        EXPECT_LE(differingPixels(a, b), a.width() * a.height() / 2000)
            << "page " << i + 1 << " was\n" << pageContentText(before, i) << "\nand is\n" << pageContentText(after, i);
    }
    EXPECT_EQ(pdfTextOf(before), pdfTextOf(after));
}

} // namespace

TEST(ContentRoundTrip, ManualsAndSamplesLookAndReadTheSame)
{
    const std::string samples = std::string(ORVINDALE_SOURCE_DIR) + "/samples/";
    // Each path is copied out of the initializer list. The first entry is the manual; the rest
    // come from the samples folder under the source root.
    for (const std::string path : {manualPath(), samples + "handbook.pdf", samples + "letter-1.pdf",
                                   samples + "letter-2.pdf", samples + "letter-3.pdf", samples + "numbered.pdf"}) {
        SCOPED_TRACE(path);
        const std::string before = host::readWholeFile(host::ASPathName(path));
        // Zoom 1.5 makes rounding in rewritten coordinates show in the pixel comparison.
        expectSameLook(before, rewriteEveryPage(before), 1.5);
    }
}

TEST(ContentRoundTrip, OfficeStylePagesLookAndReadTheSame)
{
    const std::string before = officeStylePdf();
    expectSameLook(before, rewriteEveryPage(before), 2);
}

TEST(ContentRoundTrip, TrickyContentLooksAndReadsTheSame)
{
    const std::string before = contentFixture();
    expectSameLook(before, rewriteEveryPage(before), 2);
}

TEST(ContentRoundTrip, WhatDoesNotParseIsKeptAsRawBytes)
{
    // One rewrite of the whole fixture; each case below checks that a page's unparsed tail appears
    // verbatim in the written stream.
    const std::string after = rewriteEveryPage(contentFixture());
    struct Case {
        int page;
        std::string kept;
    };
    const Case cases[] = {
        {UnbalancedRestore, "Q Q 1 0 0 RG 20 20 m 200 20 l S BT /F1 12 Tf 20 150 Td (after) Tj ET"},
        {UnknownOperator, "3 frobnicate"},
        {TruncatedString, "(cut short"},
    };
    for (const Case& c : cases) {
        const std::string text = pageContentText(after, c.page);
        // The page index is printed one-based to match a viewer's page numbers.
        EXPECT_NE(text.find(c.kept), std::string::npos) << "page " << c.page + 1 << ":\n" << text;
    }
    // What parsed before the fault is elements, the fault itself one raw element.
    PDDoc doc = openDocumentFromMemory(contentFixture(), "in.pdf");
    PDEContent content = pdePageAcquireContent(acquirePage(doc, TruncatedString));
    // Exactly two elements: the (whole) run parsed as text, and the open string kept as one
    // unparsed element with its bytes.
    ASSERT_EQ(pdeContentGetNumElems(content), 2);
    EXPECT_EQ(pdeGetType(pdeContentGetElem(content, 0)), pdetype::Text);
    EXPECT_EQ(pdeTextGetRunBytes(pdeContentGetElem(content, 0), 0), "whole");
    EXPECT_EQ(pdeGetType(pdeContentGetElem(content, 1)), pdetype::Unparsed);
    EXPECT_EQ(pdeElementGetRawBytes(pdeContentGetElem(content, 1)), "(cut short");
    pdeRelease(content);
    closeDocument(doc);
}

TEST(ContentRoundTrip, ElementsKeepTheirKindsAndNesting)
{
    PDDoc doc = openDocumentFromMemory(contentFixture(), "in.pdf");
    const auto types = [&](PDEContent content) {
        std::vector<int32_t> kinds;
        for (int i = 0; i < pdeContentGetNumElems(content); ++i)
            kinds.push_back(pdeGetType(pdeContentGetElem(content, i)));
        return kinds;
    };
    PDEContent nested = pdePageAcquireContent(acquirePage(doc, NestedStatesAndForm));
    // The q/Q pairs, cm and colour operators are not elements of their own. They end up in the
    // paths' and forms' matrices and graphic states.
    EXPECT_EQ(types(nested), (std::vector<int32_t>{pdetype::Form, pdetype::Path, pdetype::Path, pdetype::Form, pdetype::Text}));
    // The first form is drawn at twice its size inside the translation.
    EXPECT_EQ(pdeElementGetMatrix(pdeContentGetElem(nested, 0)),
              (ASFixedMatrix{2 * FixedOne, 0, 0, 2 * FixedOne, 10 * FixedOne, 10 * FixedOne}));
    // The green box is clipped and half transparent.
    PDEElement box = pdeContentGetElem(nested, 2);
    ASSERT_NE(pdeElementGetClip(box), nullptr);
    EXPECT_EQ(pdeClipGetNumElems(pdeElementGetClip(box)), 1);
    EXPECT_FALSE(pdeElementGetGState(box).extGState.isNull());
    // Forms stay closed until asked; their content is theirs.
    PDEContent inner = pdeFormGetContent(pdeContentGetElem(nested, 0));
    EXPECT_EQ(types(inner), (std::vector<int32_t>{pdetype::Path, pdetype::Text}));
    pdeRelease(nested);

    PDEContent marked = pdePageAcquireContent(acquirePage(doc, MarkedContent));
    // Each marked sequence on the page becomes one container at top level.
    EXPECT_EQ(types(marked), (std::vector<int32_t>{pdetype::Container, pdetype::Container, pdetype::Container}));
    PDEElement paragraph = pdeContentGetElem(marked, 2);
    EXPECT_STREQ(atomToString(pdeContainerGetTag(paragraph)), "P");
    // Inside the /P container the q/Q pair makes no element; the text run and the /Note MP point
    // remain.
    EXPECT_EQ(types(pdeContainerGetContent(paragraph)), (std::vector<int32_t>{pdetype::Text, pdetype::Place}));
    pdeRelease(marked);

    PDEContent image = pdePageAcquireContent(acquirePage(doc, InlineImage));
    PDEElement inlineImage = pdeContentGetElem(image, 0);
    EXPECT_FALSE(pdeImageIsCosObj(inlineImage));
    EXPECT_EQ(pdeImageGetAttrs(inlineImage).width, 2);
    EXPECT_EQ(pdeImageGetData(inlineImage).size(), 12u);
    // The field order is left, top, right, bottom. The image's cm (100 0 0 60 20 20) gives left
    // 20, top 80, right 120 and bottom 20.
    EXPECT_EQ(pdeElementGetBBox(inlineImage), (ASFixedRect{20 * FixedOne, 80 * FixedOne, 120 * FixedOne, 20 * FixedOne}));
    pdeRelease(image);
    closeDocument(doc);
}

// The pages are generated, so this checks scale without any tolerance. Each page must render to an
// identical image.
TEST(ContentRoundTrip, AThousandUntouchedPagesRenderIdentically)
{
    testsupport::PdfBuilder builder;
    for (int i = 0; i < 1000; ++i)
        builder.page().text("a second line of page " + std::to_string(i + 1)).text("and a third (with parentheses)");
    const std::string before = builder.bytes();
    const std::string after = rewriteEveryPage(before);
    PageRenderer original(QByteArray::fromStdString(before));
    PageRenderer rewritten(QByteArray::fromStdString(after));
    ASSERT_EQ(rewritten.pageCount(), 1000);
    int differing = 0;
    for (int i = 0; i < original.pageCount(); ++i)
        differing += original.render(i, 0.5) != rewritten.render(i, 0.5);
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(pdfTextOf(before), pdfTextOf(after));
}
