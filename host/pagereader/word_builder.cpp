#include "word_builder.h"

#include <QChar>

#include <algorithm>
#include <cmath>

#include "text/utf8.h"

namespace host {

namespace {

// Limits of one word, in fractions of the font size. A gap wider than a
// tenth of an em is a space drawn by moving the pen (as TJ arrays do); a
// step back of a fifth of an em starts the text over.
constexpr double MaxGap = 0.1;
constexpr double MaxBackStep = 0.2;
constexpr double MaxBaselineShift = 0.1;
// Same direction: within about 1.8 degrees.
constexpr double MinDirectionCosine = 0.9995;
// Upright on the displayed page: running right, within 2 degrees.
constexpr double MaxUprightSine = 0.035;
// A glyph this close to the previous one with the same text is the same
// glyph drawn again (fake bold).
constexpr double DuplicateDistance = 0.1;

char32_t sanitizedCodePoint(char32_t codePoint)
{
    if (codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0xFFFD;
    return codePoint;
}

uint16_t characterFlags(char32_t codePoint)
{
    if (codePoint >= '0' && codePoint <= '9')
        return charflags::Digit;
    uint16_t flags = 0;
    if (QChar::isUpper(codePoint))
        flags |= charflags::UpperCase;
    if (QChar::isLower(codePoint))
        flags |= charflags::LowerCase;
    if (QChar::isPunct(codePoint))
        flags |= charflags::Punctuation;
    return flags;
}

bool isCombiningMark(char32_t codePoint)
{
    const QChar::Category category = QChar::category(codePoint);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}

double alongLine(const Glyph& reference, double x, double y) { return x * reference.dirX + y * reference.dirY; }
double acrossLine(const Glyph& reference, double x, double y) { return x * reference.dirY - y * reference.dirX; }

struct Point {
    double x, y;
};

Point offset(Point p, double dx, double dy) { return {p.x + dx, p.y + dy}; }

ASFixedPoint toUserFixed(const DoubleMatrix& deviceToUser, Point p)
{
    double x, y;
    doubleMatrixTransform(deviceToUser, p.x, p.y, x, y);
    return {fixedFromDouble(x), fixedFromDouble(y)};
}

// The corners of a box along a baseline from `start` to `end`, `ascent`
// and `descent` (ems) along `up`.
std::array<Point, 4> boxCorners(Point start, Point end, double upX, double upY, double ascent, double descent)
{
    return {offset(start, upX * ascent, upY * ascent), offset(end, upX * ascent, upY * ascent),
            offset(start, upX * descent, upY * descent), offset(end, upX * descent, upY * descent)};
}

Quad toUserQuad(const DoubleMatrix& deviceToUser, const std::array<Point, 4>& corners)
{
    // Upright text on a page that is not turned: the corners share two x's
    // and two y's, and without the matrix's turning terms a user x depends
    // on the device x alone (a y on the y alone), so two corners give the
    // same numbers the four would.
    if (deviceToUser.b == 0 && deviceToUser.c == 0 && corners[0].x == corners[2].x && corners[1].x == corners[3].x
        && corners[0].y == corners[1].y && corners[2].y == corners[3].y) {
        const ASFixedPoint top = toUserFixed(deviceToUser, corners[0]);
        const ASFixedPoint bottom = toUserFixed(deviceToUser, corners[3]);
        return {top, {bottom.h, top.v}, {top.h, bottom.v}, bottom};
    }
    return {toUserFixed(deviceToUser, corners[0]), toUserFixed(deviceToUser, corners[1]),
            toUserFixed(deviceToUser, corners[2]), toUserFixed(deviceToUser, corners[3])};
}

class GlyphRun {
public:
    explicit GlyphRun(const GlyphPage& page) : m_page(page) {}

    bool empty() const { return m_glyphs.empty(); }
    const std::vector<size_t>& glyphs() const { return m_glyphs; }
    void clear() { m_glyphs.clear(); m_codePoints = 0; }
    void add(size_t index)
    {
        m_glyphs.push_back(index);
        m_codePoints += m_page.glyphs[index].codePointCount;
    }

    // The glyph draws the previous glyph's text again at its place.
    bool repeatsLast(const Glyph& glyph) const
    {
        const Glyph& last = m_page.glyphs[m_glyphs.back()];
        if (glyph.codePointCount != last.codePointCount || glyph.style != last.style)
            return false;
        if (!std::equal(&m_page.codePoints[glyph.firstCodePoint], &m_page.codePoints[glyph.firstCodePoint] + glyph.codePointCount,
                        &m_page.codePoints[last.firstCodePoint]))
            return false;
        return std::hypot(glyph.originX - last.originX, glyph.originY - last.originY) < DuplicateDistance * last.size;
    }

    bool accepts(const Glyph& glyph) const
    {
        const Glyph& first = m_page.glyphs[m_glyphs.front()];
        const Glyph& last = m_page.glyphs[m_glyphs.back()];
        if (m_codePoints + glyph.codePointCount > MaxWordCharacters)
            return false;
        if (glyph.dirX * first.dirX + glyph.dirY * first.dirY < MinDirectionCosine)
            return false;
        if (std::abs(glyph.size - first.size) > 1e-3 * first.size)
            return false;
        if (std::abs(acrossLine(first, glyph.originX - first.originX, glyph.originY - first.originY)) > MaxBaselineShift * first.size)
            return false;
        const double lastEnd = alongLine(first, last.originX + last.advanceX, last.originY + last.advanceY);
        const double gap = alongLine(first, glyph.originX, glyph.originY) - lastEnd;
        if (glyph.codePointCount == 1 && isCombiningMark(m_page.codePoints[glyph.firstCodePoint])) {
            // An accent placed over the previous letter belongs to it.
            const double lastStart = alongLine(first, last.originX, last.originY);
            return gap <= MaxGap * first.size && gap >= lastStart - lastEnd - MaxGap * first.size;
        }
        return gap <= MaxGap * first.size && gap >= -MaxBackStep * first.size;
    }

private:
    const GlyphPage& m_page;
    std::vector<size_t> m_glyphs;
    size_t m_codePoints = 0;
};

} // namespace

PlacedWord WordBuilder::makeWord(const GlyphPage& page, const std::vector<size_t>& glyphIndices, size_t contentIndex)
{
    PlacedWord placed;
    placed.contentIndex = contentIndex;
    Word& word = placed.word;
    word.m_styles = page.styles;
    const Glyph& first = page.glyphs[glyphIndices.front()];
    const Glyph& last = page.glyphs[glyphIndices.back()];
    double ascent = first.ascent;
    double descent = first.descent;
    // Room for every character at once: most words are short, and growing
    // their lists a character at a time cost more than filling them.
    size_t characters = 0;
    for (size_t index : glyphIndices)
        characters += page.glyphs[index].codePointCount;
    word.m_chars.reserve(characters);
    word.m_text.reserve(characters);
    for (size_t index : glyphIndices) {
        const Glyph& glyph = page.glyphs[index];
        ascent = std::max(ascent, glyph.ascent);
        descent = std::min(descent, glyph.descent);
        addCharacters(page, word, glyph);
    }
    const Point start{first.originX, first.originY};
    const Point end{last.originX + last.advanceX, last.originY + last.advanceY};
    const auto corners = boxCorners(start, end, first.upX, first.upY, ascent, descent);
    word.m_quad = toUserQuad(page.deviceToUser, corners);
    word.m_rotated = !(first.dirX > 0 && std::abs(first.dirY) <= MaxUprightSine);

    double minX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Point& corner : corners) {
        minX = std::min(minX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    placed.left = minX;
    placed.size = first.size;
    if (word.m_rotated) {
        placed.lineY = minY;
        placed.lineHeight = maxY - minY;
    } else {
        placed.lineY = first.originY;
        placed.lineHeight = first.size;
    }
    return placed;
}

void WordBuilder::addCharacters(const GlyphPage& page, Word& word, const Glyph& glyph)
{
    const int count = glyph.codePointCount;
    const double stepX = glyph.advanceX / count;
    const double stepY = glyph.advanceY / count;
    for (int i = 0; i < count; ++i) {
        const char32_t codePoint = sanitizedCodePoint(page.codePoints[glyph.firstCodePoint + i]);
        const Point start{glyph.originX + stepX * i, glyph.originY + stepY * i};
        const Point end = offset(start, stepX, stepY);
        Word::Character character;
        character.quad = toUserQuad(page.deviceToUser, boxCorners(start, end, glyph.upX, glyph.upY, glyph.ascent, glyph.descent));
        character.style = glyph.style;
        character.flags = characterFlags(codePoint);
        character.textOffset = static_cast<uint16_t>(word.m_text.size());
        detail::appendUtf8(word.m_text, codePoint);
        word.m_flags |= character.flags;
        word.m_chars.push_back(character);
    }
}

std::vector<PlacedWord> WordBuilder::build(const GlyphPage& page)
{
    std::vector<PlacedWord> words;
    GlyphRun run(page);
    auto flush = [&] {
        if (!run.empty())
            words.push_back(makeWord(page, run.glyphs(), words.size()));
        run.clear();
    };
    for (size_t index = 0; index < page.glyphs.size(); ++index) {
        const Glyph& glyph = page.glyphs[index];
        if (!run.empty() && !glyph.breakBefore && run.repeatsLast(glyph))
            continue;
        if (!run.empty() && (glyph.breakBefore || !run.accepts(glyph)))
            flush();
        run.add(index);
    }
    flush();
    return words;
}

} // namespace host
