// Text elements of real pages: character boxes where the word finder sees
// the characters, and a word recoloured without moving anything.
#include <gtest/gtest.h>

#include <functional>

#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "content_fixtures.h"
#include "host/files.h"
#include "host/pde.h"
#include "host/render.h"
#include "host/words.h"

using namespace host;

namespace {

// Every text element of a content, containers entered.
void forEachText(PDEContent content, const std::function<void(PDEText)>& visit)
{
    // Elements are walked depth first in content order, so the characters charsInside collects
    // come out in the order the content holds them. Any element that is neither text nor a
    // container is skipped.
    for (int i = 0; i < pdeContentGetNumElems(content); ++i) {
        PDEElement element = pdeContentGetElem(content, i);
        if (pdeGetType(element) == pdetype::Text)
            visit(element);
        else if (pdeGetType(element) == pdetype::Container)
            forEachText(pdeContainerGetContent(element), visit);
    }
}

// Converts a fixed value to a double so that EXPECT_NEAR can compare edges in points with
// tolerances such as 0.05.
double toPoints(ASFixed value) { return fixedToDouble(value); }

bool centreInside(const ASFixedRect& box, const ASFixedRect& area)
{
    // Each edge is halved before adding, so the sum cannot leave the fixed range, e.g. left 100
    // and right 110 give 50 + 55 = 105. The bounds are inclusive, so a centre lying on an edge of
    // the area counts as inside.
    const ASFixed h = box.left / 2 + box.right / 2, v = box.bottom / 2 + box.top / 2;
    return h >= area.left && h <= area.right && v >= area.bottom && v <= area.top;
}

// Names a character by its text element and its index among that element's Char items, the form
// pdeTextGetBBox and pdeTextGetCharBytes take.
struct CharRef {
    PDEText text;
    int index;
};

// The characters of `content` whose box centre lies in `area`, in order.
std::vector<CharRef> charsInside(PDEContent content, const ASFixedRect& area)
{
    std::vector<CharRef> found;
    forEachText(content, [&](PDEText text) {
        // Testing only the box centre keeps out a neighbouring character whose box merely overlaps
        // the edge of the area.
        for (int i = 0; i < pdeTextGetNumItems(text, pdetextkind::Char); ++i)
            if (centreInside(pdeTextGetBBox(text, pdetextkind::Char, i), area))
                found.push_back({text, i});
    });
    return found;
}

// A word of plain letters, one glyph a letter, from the middle of the page.
const Word& plainWord(const PageWords& words)
{
    // The search starts halfway through the page's words and never looks before that point. A word
    // qualifies only with at least 6 letters and one text byte per character. It must also have no
    // f, i or l, the letters of the common fi, fl and ff ligatures.
    for (size_t i = words.size() / 2; i < words.size(); ++i) {
        const Word& word = words[i];
        bool letters = word.text().size() >= 6 && word.text().size() == word.charCount();
        // The cast to unsigned char keeps std::isalpha away from negative values, which it does
        // not accept.
        for (char c : word.text())
            letters = letters && std::isalpha(static_cast<unsigned char>(c)) && c != 'f' && c != 'i' && c != 'l';
        if (letters)
            return word;
    }
    // Reached when no word from the middle of the list to its end qualifies.
    throw std::runtime_error("no plain word");
}

// How many characters of the first pages have boxes where the word finder
// sees them, their codes matching the word's text; every one that takes
// part must match.
int compareCharacterBoxes(const std::string& bytes, int pages)
{
    // The word finder and the document both read the same bytes, so page indices mean the same
    // page to each.
    WordFinder finder(bytes);
    PDDoc doc = openDocumentFromMemory(bytes, "boxes.pdf");
    int compared = 0;
    // The page count caps the loop, so asking for more pages than the document has compares only
    // the pages that exist.
    for (int page = 0; page < std::min(pages, pageCount(doc)); ++page) {
        const PageWords words = finder.pageWords(page);
        PDEContent content = pdePageAcquireContent(acquirePage(doc, page));
        for (const Word& word : words) {
            // A word is skipped unless its text has exactly one byte per character, so that
            // charText(i) and charQuad(i) line up with position i.
            if (word.text().size() != word.charCount())
                continue;
            const std::vector<CharRef> chars = charsInside(content, quadBoundingBox(word.quad()));
            // A word is also skipped unless the content holds exactly as many characters inside
            // its box as the finder counts. Only words on which both agree take part, and each
            // character of those must match.
            if (chars.size() != word.charCount())
                continue;
            for (size_t i = 0; i < chars.size(); ++i) {
                // Only the left and right edges are compared, each within 0.05 point. Vertical
                // edges are not checked.
                const ASFixedRect mine = pdeTextGetBBox(chars[i].text, pdetextkind::Char, chars[i].index);
                const ASFixedRect theirs = quadBoundingBox(word.charQuad(i));
                EXPECT_NEAR(toPoints(mine.left), toPoints(theirs.left), 0.05) << word.text() << " " << i;
                EXPECT_NEAR(toPoints(mine.right), toPoints(theirs.right), 0.05) << word.text() << " " << i;
                const std::string code = pdeTextGetCharBytes(chars[i].text, chars[i].index);
                if (code.size() == 1) // simple fonts here encode letters as themselves
                    EXPECT_EQ(code, word.charText(i)) << word.text();
                // Every character of a word that takes part is counted, including those whose
                // two-byte code was not checked against the text.
                ++compared;
            }
        }
        pdeRelease(content);
    }
    closeDocument(doc);
    return compared;
}

} // namespace

TEST(TextEdit, CharacterBoxesStandWhereTheWordFinderSeesTheCharacters)
{
    // Nearly every character of the text pages takes part.
    EXPECT_GT(compareCharacterBoxes(host::readWholeFile(host::ASPathName(pdetest::manualPath())), 3), 2000);
    // Two-byte codes of an embedded subset.
    const std::string office = pdetest::officeStylePdf();
    PDDoc doc = openDocumentFromMemory(office, "office.pdf");
    // The office-style file is checked for two-byte codes first, so its box comparison below is
    // known to cover them. Their codes are not compared with the text, only their boxes.
    PDEContent content = pdePageAcquireContent(acquirePage(doc, 0));
    int twoByteChars = 0;
    forEachText(content, [&](PDEText text) {
        for (int i = 0; i < pdeTextGetNumItems(text, pdetextkind::Char); ++i)
            twoByteChars += pdeTextGetCharBytes(text, i).size() == 2;
    });
    pdeRelease(content);
    closeDocument(doc);
    EXPECT_GT(twoByteChars, 60);
    EXPECT_GT(compareCharacterBoxes(office, 1), 60);
}

TEST(TextEdit, RecolouringOneWordMovesNothingAndChangesOnlyItsPixels)
{
    testsupport::ScratchFolder folder;
    const std::string before = host::readWholeFile(host::ASPathName(pdetest::manualPath()));
    const int pageIndex = 1;
    WordFinder finder(before);
    const PageWords words = finder.pageWords(pageIndex);
    // A plain word has one glyph per letter, so the number of characters found in its box can
    // equal charCount exactly.
    const Word& word = plainWord(words);
    const ASFixedRect area = quadBoundingBox(word.quad());

    PDDoc doc = openDocumentFromMemory(before, "manual.pdf");
    PDPage page = acquirePage(doc, pageIndex);
    PDEContent content = pdePageAcquireContent(page);
    std::vector<CharRef> chars = charsInside(content, area);
    // All later steps rely on having exactly the word's characters, so the test stops here if the
    // content disagrees.
    ASSERT_EQ(chars.size(), word.charCount()) << word.text();
    PDEText text = chars.front().text;
    const int first = chars.front().index, last = chars.back().index;
    // The element is cut after the word and then before it, leaving the word's characters in runs
    // of their own. The cut after is skipped when the word ends the element, as nothing follows
    // it.
    if (last + 1 < pdeTextGetNumItems(text, pdetextkind::Char))
        pdeTextSplitRunAt(text, last + 1);
    pdeTextSplitRunAt(text, first);
    PDEColorSpace rgb = pdeColorSpaceCreateFromName(atomFromString("DeviceRGB"));
    // Each run from the first character's run to the last character's run is read, given a red
    // fill of (1, 0, 0) in DeviceRGB and written back. All other graphic state fields keep their
    // values.
    for (int run = pdeTextRunOfChar(text, first); run <= pdeTextRunOfChar(text, last); ++run) {
        PDEGraphicState state = pdeTextRunGetGState(text, run);
        state.fillColorSpec.space = rgb;
        state.fillColorSpec.value = PDEColorValue{{FixedOne, 0, 0}};
        pdeTextRunSetGState(text, run, state);
    }
    pdeRelease(rgb);
    std::vector<int> changedPages;
    // The observer is added just before the content is set, so the only notifications recorded
    // come from that call. The test expects exactly one, for pageIndex.
    addDocumentObserver(doc, [&](const DocNotification& note) {
        if (note.event == DocEvent::PageContentsChanged)
            changedPages.push_back(note.page);
    });
    pdePageSetContent(page, content);
    EXPECT_EQ(changedPages, std::vector<int>{pageIndex});
    pdePageReleaseContent(page, content);
    const std::string after = saveDocumentToMemory(doc);
    closeDocument(doc);

    testsupport::writeBytes(folder.file("before.pdf"), before);
    testsupport::writeBytes(folder.file("after.pdf"), after);
    // pdfWordBoxes takes the page number counted from one, hence pageIndex + 1.
    const auto wordsBefore = testsupport::pdfWordBoxes(folder.file("before.pdf"), pageIndex + 1);
    const auto wordsAfter = testsupport::pdfWordBoxes(folder.file("after.pdf"), pageIndex + 1);
    ASSERT_EQ(wordsBefore.words.size(), wordsAfter.words.size());
    // Requiring more than 50 words makes the comparison cover a real page of text. The top edge,
    // yMax, is not compared.
    ASSERT_GT(wordsBefore.words.size(), 50u);
    for (size_t i = 0; i < wordsBefore.words.size(); ++i) {
        const auto& a = wordsBefore.words[i];
        const auto& b = wordsAfter.words[i];
        EXPECT_EQ(a.text, b.text);
        EXPECT_NEAR(a.xMin, b.xMin, 0.01) << a.text;
        EXPECT_NEAR(a.xMax, b.xMax, 0.01) << a.text;
        EXPECT_NEAR(a.yMin, b.yMin, 0.01) << a.text;
    }

    // Red shows inside the word's box and nowhere else; outside it nothing changed.
    const double zoom = 2;
    // Both renders use the same zoom and format, so pixels can be compared with != directly.
    const QImage imageBefore = renderPage(QByteArray::fromStdString(before), pageIndex, zoom).convertToFormat(QImage::Format_RGB32);
    const QImage imageAfter = renderPage(QByteArray::fromStdString(after), pageIndex, zoom).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(imageBefore.size(), imageAfter.size());
    // Page y grows upward while image rows grow downward, so rows are counted from the crop box
    // top. For example, a top of 792, an area top of 700 and zoom 2 give row (792 - 700) * 2 - 1 =
    // 183.
    const double pageTop = toPoints(pageBox(acquirePage(openDocumentFromMemory(before, "m.pdf"), pageIndex), PageBox::Crop).top);
    // The box is widened by one pixel on each side so that edge pixels of the glyphs, cut by the
    // int truncation, still fall inside.
    const QRect wordPixels(QPoint(int(toPoints(area.left) * zoom) - 1, int((pageTop - toPoints(area.top)) * zoom) - 1),
                           QPoint(int(toPoints(area.right) * zoom) + 1, int((pageTop - toPoints(area.bottom)) * zoom) + 1));
    int redInside = 0, changedOutside = 0;
    for (int y = 0; y < imageAfter.height(); ++y)
        for (int x = 0; x < imageAfter.width(); ++x) {
            const QRgb p = imageAfter.pixel(x, y), q = imageBefore.pixel(x, y);
            // Inside the box, strongly red pixels are counted (red above 150, green and blue below
            // 100). Outside it, any pixel that differs at all is counted.
            if (wordPixels.contains(x, y))
                redInside += qRed(p) > 150 && qGreen(p) < 100 && qBlue(p) < 100;
            else
                changedOutside += p != q;
        }
    EXPECT_GT(redInside, 50) << word.text();
    EXPECT_EQ(changedOutside, 0) << word.text();
}
