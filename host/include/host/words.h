// The word finder: the words of a page with their positions and styles.
//
// Words come from the document's current bytes through poppler. The order
// of a page's words is the one documented order every caller relies on:
// position-sorted, line by line from the top of the displayed page (the
// page as it shows after its /Rotate), and within a line from left to
// right. Words whose baselines lie within half a font size of the line's
// first word share its line; a word that does not run left to right on the
// displayed page (the "rotated" words) is a line of its own, placed by the
// top of its bounding box. Equal keys keep the order of the content stream,
// so the order is the same on every run.
//
// Quads are in default user space (the page's own, unrotated coordinates,
// in points). Their corners follow the text's own direction: top-left is
// where the text starts, on the ascent side, so a word that reads upright
// on the displayed page has upright corners once the page's default matrix
// is applied.
//
// Font names are the /BaseFont names as the document writes them, subset
// tag ("ABCDEF+") included: exactly the names documentFonts() answers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/fixed.h"

namespace host {

struct Quad {
    ASFixedPoint topLeft;
    ASFixedPoint topRight;
    ASFixedPoint bottomLeft;
    ASFixedPoint bottomRight;
    bool operator==(const Quad&) const = default;
};

// The smallest rectangle holding the quad's four corners.
ASFixedRect quadBoundingBox(const Quad& quad);
// True when the rectangles overlap or touch (a shared edge counts).
bool rectsMeet(const ASFixedRect& a, const ASFixedRect& b);

// The colour-space codes the plug-in compares: gray 0, RGB 1, CMYK 2.
// ICC-based spaces count by their number of components; any other space
// (separation, indexed, Lab, pattern, ...) is Other, with the RGB
// components it renders as.
enum class ColorSpaceKind : int16_t { Gray = 0, RGB = 1, CMYK = 2, Other = 3 };

// How one character is drawn.
struct TextStyle {
    std::string fontName;
    // The size the character shows at in default user space: the text
    // size scaled by the text and graphics matrices.
    ASFixed fontSize = 0;
    ColorSpaceKind colorSpace = ColorSpaceKind::Gray;
    // Fill colour components in 0..1; the ones the space lacks are 0.
    std::array<ASFixed, 4> color{};
    bool operator==(const TextStyle&) const = default;
};

// Per-character type flags. A word's attribute flags are the union of its
// characters' flags, so a word with a digit carries Digit.
namespace charflags {
constexpr uint16_t UpperCase = 0x0001;
constexpr uint16_t LowerCase = 0x0002;
constexpr uint16_t Punctuation = 0x0004;
constexpr uint16_t Digit = 0x0008; // ASCII 0 to 9 only: callers read digits byte by byte
} // namespace charflags

// A word never has more characters than fit in one byte.
constexpr size_t MaxWordCharacters = 255;

class Word {
public:
    // One character: a Unicode code point (a glyph that stands for several,
    // such as a ligature, gives one character per code point, sharing the
    // glyph's width evenly).
    struct Character {
        Quad quad;
        uint32_t style = 0;      // index into the page's styles
        uint16_t flags = 0;
        uint16_t textOffset = 0; // first byte in text()
    };

    // In the host's 8-bit encoding (UTF-8).
    const std::string& text() const { return m_text; }
    // UTF-16 big-endian bytes, without a byte-order mark.
    std::string utf16Text() const;
    size_t charCount() const { return m_chars.size(); }
    // The text of character `index` (UTF-8).
    std::string charText(size_t index) const;
    // The word's quad: from the first character's start to the last
    // character's end, as high as the word's tallest ascent and deepest
    // descent.
    const Quad& quad() const { return m_quad; }
    const Quad& charQuad(size_t index) const { return m_chars.at(index).quad; }
    uint16_t flags() const { return m_flags; }
    uint16_t charFlags(size_t index) const { return m_chars.at(index).flags; }
    // The word does not run left to right on the displayed page.
    bool rotated() const { return m_rotated; }
    const TextStyle& charStyle(size_t index) const;

private:
    friend class WordBuilder;
    std::string m_text;
    std::vector<Character> m_chars;
    Quad m_quad;
    uint16_t m_flags = 0;
    bool m_rotated = false;
    std::shared_ptr<const std::vector<TextStyle>> m_styles;
};

// The words of one page, in the documented order.
class PageWords {
public:
    PageWords() = default;
    PageWords(int pageIndex, std::vector<Word> words) : m_pageIndex(pageIndex), m_words(std::move(words)) {}

    int pageIndex() const { return m_pageIndex; }
    size_t size() const { return m_words.size(); }
    bool empty() const { return m_words.empty(); }
    const Word& operator[](size_t index) const { return m_words[index]; }
    const Word& at(size_t index) const { return m_words.at(index); }
    std::vector<Word>::const_iterator begin() const { return m_words.begin(); }
    std::vector<Word>::const_iterator end() const { return m_words.end(); }

    // Indices, in page order, of the words whose quad's bounding box meets
    // `rect` (default user space). The word-pick tool takes the first.
    std::vector<size_t> wordsMeeting(const ASFixedRect& rect) const;

private:
    int m_pageIndex = -1;
    std::vector<Word> m_words;
};

class PDDoc;
class PopplerDocument;

// Finds words in the bytes of one PDF. Opening parses the file once; each
// page is read when asked for, and the page read last is kept, since
// callers often ask for the same page again.
class WordFinder {
public:
    // Raises PDDocPassword when the document needs a password, PDDocOpen
    // when the bytes are no readable PDF.
    explicit WordFinder(std::string pdfBytes);
    explicit WordFinder(std::shared_ptr<const std::string> pdfBytes);
    explicit WordFinder(std::shared_ptr<PopplerDocument> document);
    ~WordFinder();
    WordFinder(const WordFinder&) = delete;
    WordFinder& operator=(const WordFinder&) = delete;

    int pageCount() const;
    // Raises PDPageRange for a page outside the document.
    PageWords pageWords(int pageIndex) const;

private:
    std::shared_ptr<PopplerDocument> m_document;
    mutable std::unique_ptr<PageWords> m_lastPage;
};

// The word finder of an open document as it is now: the document is
// written out when it changed since the last call (its change counter
// moved), and the same finder serves every call until the next change.
// Raises PDBadObject for a closed document.
std::shared_ptr<const WordFinder> wordFinderFor(const PDDoc& doc);

// A text selection made of whole words of one page (copies of them: the
// selection outlives the page's word list).
class TextSelection {
public:
    // One run: consecutive characters of one style.
    struct Run {
        std::string text; // UTF-8
        TextStyle style;
    };

    // Raises BadParameter for an index outside the page's words.
    TextSelection(const PageWords& page, std::vector<size_t> wordIndices);
    // The words whose quads meet `rect`.
    static TextSelection inRect(const PageWords& page, const ASFixedRect& rect);

    int pageIndex() const { return m_pageIndex; }
    const std::vector<size_t>& wordIndices() const { return m_indices; }
    // The words' quads, in selection order.
    std::vector<Quad> quads() const;
    // Runs in selection order; a run never spans two words.
    std::vector<Run> runs() const;

private:
    int m_pageIndex;
    std::vector<size_t> m_indices;
    std::vector<Word> m_words;
};

} // namespace host
