/*
 * Finds the words of PDF pages through the page reader and builds text selections from them.
 * WordFinder opens a document and caches the words of the last page it read. PageWords tests each
 * word's bounding box against a rectangle. TextSelection copies the chosen words and splits their
 * characters into runs of equal style.
 */
#include "host/words.h"

#include <qpdf/QUtil.hh>

#include <algorithm>

#include "host/core.h"
#include "pagereader/page_reader.h"
#include "poppler/document_snapshot.h"

namespace host {

// The box starts at the top-left corner and widens to all four corners, with top as the largest v.
// Example: corners (0,0), (10,2), (1,-3) and (9,5) give left 0, right 10, bottom -3 and top 5.
ASFixedRect quadBoundingBox(const Quad& quad)
{
    const ASFixedPoint corners[] = {quad.topLeft, quad.topRight, quad.bottomLeft, quad.bottomRight};
    ASFixedRect box{corners[0].h, corners[0].v, corners[0].h, corners[0].v};
    for (const ASFixedPoint& corner : corners) {
        box.left = std::min(box.left, corner.h);
        box.right = std::max(box.right, corner.h);
        box.bottom = std::min(box.bottom, corner.v);
        box.top = std::max(box.top, corner.v);
    }
    return box;
}

// Both rectangles are normalized first, so swapped edges still compare. The comparison is
// inclusive: a right edge at 10 meets a left edge at 10.
bool rectsMeet(const ASFixedRect& a, const ASFixedRect& b)
{
    const ASFixedRect first = fixedRectNormalize(a);
    const ASFixedRect second = fixedRectNormalize(b);
    return first.left <= second.right && second.left <= first.right && first.bottom <= second.top
        && second.bottom <= first.top;
}

// ---- Word --------------------------------------------------------------------

std::string Word::utf16Text() const
{
    // The converter puts a byte-order mark first; callers add their own.
    return QUtil::utf8_to_utf16(m_text).substr(2);
}

std::string Word::charText(size_t index) const
{
    // at() throws on an index past the last character.
    const size_t start = m_chars.at(index).textOffset;
    // A character spans from its own offset to the next character's offset, or to the end of the
    // text. Example: offsets 0, 1 and 3 in five bytes give spans of 1, 2 and 2 bytes.
    const size_t end = index + 1 < m_chars.size() ? m_chars[index + 1].textOffset : m_text.size();
    return m_text.substr(start, end - start);
}

// The style is an index into the shared style table, and it is checked by at() as well.
const TextStyle& Word::charStyle(size_t index) const { return m_styles->at(m_chars.at(index).style); }

// ---- PageWords ---------------------------------------------------------------

std::vector<size_t> PageWords::wordsMeeting(const ASFixedRect& rect) const
{
    std::vector<size_t> indices;
    // The indices come back in page order.
    for (size_t i = 0; i < m_words.size(); ++i)
        if (rectsMeet(quadBoundingBox(m_words[i].quad()), rect))
            indices.push_back(i);
    return indices;
}

// ---- WordFinder --------------------------------------------------------------

WordFinder::WordFinder(std::string pdfBytes) : WordFinder(std::make_shared<const std::string>(std::move(pdfBytes))) {}

WordFinder::WordFinder(std::shared_ptr<const std::string> pdfBytes)
    : m_document(pagereader::reader().openDocument(std::move(pdfBytes)))
{
}

WordFinder::WordFinder(std::shared_ptr<PopplerDocument> document) : m_document(std::move(document))
{
    // A null document is refused at construction, so the other members can dereference m_document.
    if (!m_document)
        raise(errors::BadParameter, "no document");
}

WordFinder::~WordFinder() = default;

int WordFinder::pageCount() const { return pagereader::reader().pageCount(*m_document); }

PageWords WordFinder::pageWords(int pageIndex) const
{
    // Only one page is cached, so alternating between two pages reads each page again. The caller
    // always receives a copy.
    if (m_lastPage && m_lastPage->pageIndex() == pageIndex)
        return *m_lastPage;
    m_lastPage = std::make_unique<PageWords>(pagereader::reader().pageWords(*m_document, pageIndex));
    return *m_lastPage;
}

std::shared_ptr<const WordFinder> wordFinderFor(const PDDoc& doc) { return currentSnapshot(doc).words; }

// ---- TextSelection -----------------------------------------------------------

TextSelection::TextSelection(const PageWords& page, std::vector<size_t> wordIndices)
    : m_pageIndex(page.pageIndex()), m_indices(std::move(wordIndices))
{
    m_words.reserve(m_indices.size());
    for (size_t index : m_indices) {
        // Throws on the first index that is out of range, after the earlier words were copied.
        if (index >= page.size())
            raise(errors::BadParameter, "word " + std::to_string(index) + " is not on the page");
        // The words are copied, so the selection does not depend on the PageWords it was built
        // from.
        m_words.push_back(page[index]);
    }
}

TextSelection TextSelection::inRect(const PageWords& page, const ASFixedRect& rect)
{
    return TextSelection(page, page.wordsMeeting(rect));
}

std::vector<Quad> TextSelection::quads() const
{
    std::vector<Quad> quads;
    for (const Word& word : m_words)
        quads.push_back(word.quad());
    return quads;
}

std::vector<TextSelection::Run> TextSelection::runs() const
{
    std::vector<Run> runs;
    for (const Word& word : m_words) {
        for (size_t i = 0; i < word.charCount(); ++i) {
            const TextStyle& style = word.charStyle(i);
            // i == 0 is tested first, so back() is never called on an empty vector. A run also
            // starts at every word's first character, so two words of the same style give two
            // runs, with no space between them.
            if (i == 0 || !(runs.back().style == style))
                runs.push_back(Run{std::string(), style});
            runs.back().text += word.charText(i);
        }
    }
    return runs;
}

} // namespace host
