// The word finder, the font scan and the page images of an open document:
// they read its current state, and read it again only after a change.
#include <gtest/gtest.h>

#include <cmath>

#include <qpdf/QPDF.hh>

#include "PdfFixtures.h"
#include "TextPdf.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/fonts.h"
#include "host/pd.h"
#include "host/render.h"
#include "host/words.h"
#include "word_texts.h"

using namespace host;
using testsupport::showText;

namespace {

PDDoc openText(const std::vector<testsupport::TextPdfPage>& pages)
{
    return openDocumentFromMemory(testsupport::buildTextPdf(pages), "words");
}

void replaceContents(const PDDoc& doc, int pageIndex, const std::string& content)
{
    const PDPage page = acquirePage(doc, pageIndex);
    cosDictPut(page.dict(), "Contents", cosNewStream(cosDocOf(doc), content, CosObj()));
}

} // namespace

TEST(DocumentWords, FollowTheDocumentThroughItsChanges)
{
    const PDDoc doc = openText({testsupport::pageWithLine("Hello")});
    const std::shared_ptr<const WordFinder> first = wordFinderFor(doc);
    EXPECT_EQ(texts(first->pageWords(0)), (std::vector<std::string>{"Hello"}));
    // No change, no new reading.
    EXPECT_EQ(wordFinderFor(doc), first);

    replaceContents(doc, 0, showText("F1", 12, 72, 700, "Changed text"));
    const std::shared_ptr<const WordFinder> second = wordFinderFor(doc);
    EXPECT_NE(second, first);
    EXPECT_EQ(texts(second->pageWords(0)), (std::vector<std::string>{"Changed", "text"}));
    // The finder taken before the change still reads what it read.
    EXPECT_EQ(texts(first->pageWords(0)), (std::vector<std::string>{"Hello"}));

    closeDocument(doc);
    try {
        wordFinderFor(doc);
        FAIL() << "read a closed document";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::PDBadObject);
    }
}

TEST(DocumentWords, ComeInOrderOnThePageAsItShowsWhateverItsRotation)
{
    for (int rotation : {0, 90, 180, 270}) {
        testsupport::TextPdfPage spec;
        spec.rotate = rotation;
        const PDDoc doc = openText({spec});
        const PDPage page = acquirePage(doc, 0);
        const ASFixedMatrix shown = pageDefaultMatrix(page);
        ASFixedMatrix toUser;
        ASSERT_TRUE(fixedMatrixInvert(shown, toUser));
        // Three lines of two words, placed on the page as it shows, drawn
        // upright there and out of order.
        const double angle = rotation * M_PI / 180;
        const double c = std::round(std::cos(angle)), s = std::round(std::sin(angle));
        std::string content;
        const char* names[3][2] = {{"first", "second"}, {"third", "fourth"}, {"fifth", "sixth"}};
        for (int line : {2, 0, 1}) {
            for (int column : {1, 0}) {
                const ASFixedPoint at = fixedMatrixTransform(toUser, {fixedFromInt(72 + 200 * column), fixedFromInt(500 - 40 * line)});
                content += "BT /F1 12 Tf " + std::to_string(c) + " " + std::to_string(s) + " " + std::to_string(-s) + " "
                    + std::to_string(c) + " " + std::to_string(fixedToDouble(at.h)) + " " + std::to_string(fixedToDouble(at.v))
                    + " Tm (" + names[line][column] + ") Tj ET\n";
            }
        }
        replaceContents(doc, 0, content);
        const PageWords words = wordFinderFor(doc)->pageWords(0);
        EXPECT_EQ(texts(words), (std::vector<std::string>{"first", "second", "third", "fourth", "fifth", "sixth"}))
            << "rotation " << rotation;
        for (const Word& word : words) {
            EXPECT_FALSE(word.rotated()) << word.text() << " at rotation " << rotation;
            // Through the page's default matrix the corners are where their
            // names say.
            const ASFixedPoint topLeft = fixedMatrixTransform(shown, word.quad().topLeft);
            const ASFixedPoint topRight = fixedMatrixTransform(shown, word.quad().topRight);
            const ASFixedPoint bottomLeft = fixedMatrixTransform(shown, word.quad().bottomLeft);
            EXPECT_LT(topLeft.h, topRight.h) << word.text() << " at rotation " << rotation;
            EXPECT_GT(topLeft.v, bottomLeft.v) << word.text() << " at rotation " << rotation;
            EXPECT_EQ(topLeft.v, topRight.v) << word.text() << " at rotation " << rotation;
        }
        closeDocument(doc);
    }
}

TEST(DocumentWords, FontsAndImagesReadTheSameCurrentState)
{
    testsupport::TextPdfPage spec = testsupport::pageWithLine("Hello");
    spec.width = 200;
    spec.height = 800;
    const PDDoc doc = openText({spec});
    EXPECT_EQ(documentFonts(doc, 0, 0).size(), 1u);
    EXPECT_GT(qGray(renderPage(doc, 0, 1.0).pixel(10, 790)), 200);
    const std::shared_ptr<const PageRenderer> renderer = pageRendererFor(doc);
    // No change, no new reading.
    EXPECT_EQ(pageRendererFor(doc), renderer);

    // A second font and a black square, added through the host layer.
    const CosObj fonts = cosDictGet(cosDictGet(acquirePage(doc, 0).dict(), "Resources"), "Font");
    cosDictPut(fonts, "F2", makeStandardFontDictionary(cosDocOf(doc), "TimesNewRoman,Bold"));
    replaceContents(doc, 0, showText("F1", 12, 72, 700, "Hello") + showText("F2", 12, 72, 600, "Bold") + "0 g 0 0 20 20 re f\n");

    const std::vector<DocumentFont> found = documentFonts(doc, 0, 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1].name, "Times-Bold");
    const PageWords words = wordFinderFor(doc)->pageWords(0);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].charStyle(0).fontName, found[0].name);
    EXPECT_EQ(words[1].charStyle(0).fontName, found[1].name);
    EXPECT_LT(qGray(renderPage(doc, 0, 1.0).pixel(10, 790)), 64);
    EXPECT_NE(pageRendererFor(doc), renderer);
    // The renderer taken before the change still draws what it read.
    EXPECT_GT(qGray(renderer->render(0, 1.0).pixel(10, 790)), 200);
    closeDocument(doc);
}

// Poppler reads only the pages: a form whose field tree names each node
// twice, 40 deep, would send its walk through 2^40 nodes. The document
// itself keeps its form, annotations and outline.
TEST(DocumentWords, AreReadFromThePagesAloneAndTheDocumentKeepsTheRest)
{
    const PDDoc doc = openDocumentFromMemory(testsupport::PdfBuilder()
                                                 .pages(2)
                                                 .textField("name", 0, "Field text")
                                                 .linkToDest(0, 1)
                                                 .bookmark("Second", 1)
                                                 .bytes(),
                                             "form");
    QPDF& qpdf = cosDocOf(doc).qpdf();
    QPDFObjectHandle node = qpdf.makeIndirectObject(QPDFObjectHandle::parse("<< /T (leaf) /FT /Tx >>"));
    for (int level = 0; level < 40; ++level) {
        QPDFObjectHandle parent = qpdf.makeIndirectObject(QPDFObjectHandle::parse("<< /T (node) >>"));
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        kids.appendItem(node);
        kids.appendItem(node);
        parent.replaceKey("/Kids", kids);
        node = parent;
    }
    qpdf.getRoot().getKey("/AcroForm").getKey("/Fields").appendItem(node);
    // The file's /ID changes with the time of each save; the rest must not.
    const auto savedWithoutId = [&doc] {
        std::string bytes = saveDocumentToMemory(doc);
        const size_t id = bytes.find("/ID [");
        if (id != std::string::npos)
            bytes.erase(id, bytes.find(']', id) + 1 - id);
        return bytes;
    };
    const std::string before = savedWithoutId();

    EXPECT_EQ(texts(wordFinderFor(doc)->pageWords(1)), (std::vector<std::string>{"Page2"}));
    EXPECT_FALSE(documentFonts(doc, 0, 1).empty());
    EXPECT_EQ(savedWithoutId(), before) << "the document is as it was";
    EXPECT_EQ(annotCount(acquirePage(doc, 0)), 2);
}
