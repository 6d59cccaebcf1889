/*
 * Poppler draws a page into GlyphCollector as an output device, and each drawChar call turns one
 * glyph into a Glyph in 72-dpi device space, with its code points appended to the page's shared
 * list. A glyph that is a space, has no usable text or metrics, or lies off the displayed page is
 * dropped and only marks a break before the next kept glyph. Fonts are cached by their GfxFont and
 * styles by their contents, so equal styles share one index into the page's styles. startPage
 * resets all per-page state, and bounds on characters, forms and abort checks stop a page that
 * asks for too much.
 */
#include "glyph_collector.h"

#include <GfxFont.h>
#include <GfxState.h>

#include <algorithm>
#include <cmath>

namespace host {

namespace {

bool isWordBreak(Unicode u)
{
    // Spaces, controls and the Unicode space separators end a word.
    return u <= 0x20 || u == 0x7F || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200B) || u == 0x2028
        || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

// Fonts report odd metrics now and then; past these bounds the usual
// proportions of a Latin face serve better.
double sensibleAscent(double ascent) { return (ascent > 0.05 && ascent <= 2.0) ? ascent : 0.95; }
// A descent must be zero or below: a font reporting 0.2 gets -0.35, just as an ascent of 0 gets
// 0.95.
double sensibleDescent(double descent) { return (descent <= 0 && descent >= -1.5) ? descent : -0.35; }

struct Colour {
    ColorSpaceKind kind = ColorSpaceKind::Gray;
    std::array<ASFixed, 4> components{};
};

// A missing space or colour leaves the default: Gray with all components 0.
Colour fillColour(GfxState* state)
{
    Colour colour;
    GfxColorSpace* space = state->getFillColorSpace();
    const GfxColor* value = state->getFillColor();
    if (!space || !value)
        return colour;
    // Only `count` components are copied below; the rest stay 0 from the initialiser, as TextStyle
    // promises.
    int count = 0;
    switch (space->getMode()) {
    case csDeviceGray:
    case csCalGray: colour.kind = ColorSpaceKind::Gray; count = 1; break;
    case csDeviceRGB:
    case csCalRGB: colour.kind = ColorSpaceKind::RGB; count = 3; break;
    case csDeviceCMYK: colour.kind = ColorSpaceKind::CMYK; count = 4; break;
    // An ICC space is classed by its component count: 3 gives RGB, while 2 falls to Other and is
    // stored as RGB.
    case csICCBased:
        count = space->getNComps();
        colour.kind = count == 1 ? ColorSpaceKind::Gray : count == 3 ? ColorSpaceKind::RGB
                    : count == 4 ? ColorSpaceKind::CMYK : ColorSpaceKind::Other;
        break;
    default: colour.kind = ColorSpaceKind::Other; break;
    }
    // Other spaces keep the RGB they render as in the first three slots and 0 in the fourth.
    if (colour.kind == ColorSpaceKind::Other) {
        GfxRGB rgb{};
        space->getRGB(value, &rgb);
        colour.components = {rgb.r, rgb.g, rgb.b, 0};
        return colour;
    }
    // Poppler's colour components are 16.16 fixed point already.
    for (int i = 0; i < count; ++i)
        colour.components[i] = value->c[i];
    return colour;
}

} // namespace

size_t GlyphCollector::StyleKeyHash::operator()(const StyleKey& key) const
{
    // Every field of the key feeds the hash, so keys equal under operator== always hash alike.
    size_t hash = key.nameIndex * 1000003u ^ static_cast<size_t>(key.size) * 7919u ^ static_cast<size_t>(key.space);
    for (ASFixed component : key.color)
        hash = hash * 31u + static_cast<size_t>(component);
    return hash;
}

namespace {

// "1,000,000".
std::string withThousands(size_t number)
{
    std::string digits = std::to_string(number);
    // Commas go in from the right, so earlier positions do not shift: 1234567 gets one at 4
    // ("1234,567"), then at 1 ("1,234,567"); 999 starts at 0 and gets none.
    for (size_t at = digits.size() > 3 ? digits.size() - 3 : 0; at > 0; at = at > 3 ? at - 3 : 0)
        digits.insert(at, ",");
    return digits;
}

} // namespace

void GlyphCollector::stop(const std::string& bound)
{
    if (!m_stopped)
        m_boundPassed = bound;
    m_stopped = true;
}

// Counted on every call poppler makes; once any bound stopped the page, this keeps answering true.
bool GlyphCollector::workDone(void* collector)
{
    auto* self = static_cast<GlyphCollector*>(collector);
    if (++self->m_workChecks > MaxWorkChecksPerPage)
        self->stop("asks for more drawing than " + withThousands(MaxWorkChecksPerPage)
                   + " steps, the most the word finder takes on a page");
    return self->m_stopped;
}

// Each form poppler would draw is counted; past the bound the page stops, which also makes
// workDone abort the drawing.
bool GlyphCollector::useDrawForm()
{
    if (++m_forms > MaxFormsPerPage)
        stop("draws more than " + withThousands(MaxFormsPerPage) + " forms, the most the word finder reads on a page");
    return m_stopped;
}

GlyphCollector::GlyphCollector(GlyphPage& page) : m_page(page)
{
    // Nothing of the page read before stays, also when poppler does not
    // start this one.
    clearPage();
}

void GlyphCollector::clearPage()
{
    m_page.glyphs.clear();
    m_page.codePoints.clear();
    // The words of the page read before hold its styles.
    m_page.styles = std::make_shared<std::vector<TextStyle>>();
    m_page.deviceToUser = DoubleMatrix();
    m_page.width = m_page.height = 0;
}

// Style indices count from zero into the new styles vector made by clearPage, so the style and
// font caches must be emptied too, or cached indices would point past it. The CTM at page start
// maps default user space to device space; its inverse takes glyph positions back for the quads.
void GlyphCollector::startPage(int, GfxState* state, XRef*)
{
    clearPage();
    m_pendingBreak = false;
    m_chars = 0;
    m_workChecks = 0;
    m_forms = 0;
    m_stopped = false;
    m_boundPassed.clear();
    m_fonts.clear();
    m_fontNames.clear();
    m_styles.clear();
    m_lastStyle.reset();
    const double* ctm = state->getCTM();
    const DoubleMatrix userToDevice{ctm[0], ctm[1], ctm[2], ctm[3], ctm[4], ctm[5]};
    doubleMatrixInvert(userToDevice, m_page.deviceToUser);
    m_page.width = state->getPageWidth();
    m_page.height = state->getPageHeight();
}

// Keyed by the GfxFont pointer; fonts with equal names share one nameIndex, so their styles merge.
// Vertical fonts get a fixed ±0.5 em, centring glyphs across the column.
const GlyphCollector::FontFacts& GlyphCollector::factsFor(GfxState* state)
{
    const std::shared_ptr<GfxFont>& font = state->getFont();
    auto found = m_fonts.find(font.get());
    if (found != m_fonts.end())
        return found->second;
    FontFacts facts;
    facts.font = font;
    const std::string name = font->getName().value_or(std::string());
    auto known = std::find(m_fontNames.begin(), m_fontNames.end(), name);
    // Taken before the push: for a new name, known - begin equals the list's size, which is the
    // index the name is about to get.
    facts.nameIndex = static_cast<uint32_t>(known - m_fontNames.begin());
    if (known == m_fontNames.end())
        m_fontNames.push_back(name);
    facts.vertical = font->getWMode() == 1;
    facts.ascent = facts.vertical ? 0.5 : sensibleAscent(font->getAscent());
    facts.descent = facts.vertical ? -0.5 : sensibleDescent(font->getDescent());
    return m_fonts.emplace(font.get(), std::move(facts)).first->second;
}

// The style drawn last is checked before the map; a new key appends a TextStyle to the page and
// records its index.
uint32_t GlyphCollector::styleFor(GfxState* state, const FontFacts& facts, double size)
{
    const Colour colour = fillColour(state);
    const StyleKey key{facts.nameIndex, fixedFromDouble(size), static_cast<int16_t>(colour.kind), colour.components};
    if (m_lastStyle && m_lastStyle->first == key)
        return m_lastStyle->second;
    auto found = m_styles.find(key);
    if (found == m_styles.end()) {
        const auto index = static_cast<uint32_t>(m_page.styles->size());
        m_page.styles->push_back(TextStyle{m_fontNames[facts.nameIndex], key.size, colour.kind, colour.components});
        found = m_styles.emplace(key, index).first;
    }
    m_lastStyle.emplace(key, found->second);
    return found->second;
}

void GlyphCollector::drawChar(GfxState* state, double x, double y, double dx, double dy, double, double, CharCode,
                              int, const Unicode* u, int uLen)
{
    // Every call counts, breaks included; once stopped, each later glyph returns here, and stop
    // keeps the first bound it recorded.
    if (m_stopped || ++m_chars > MaxCharsPerPage) {
        stop("draws more than " + withThousands(MaxCharsPerPage)
             + " characters, the most the word finder reads on a page");
        return;
    }
    if (!state->getFont() || uLen <= 0 || !u || (uLen == 1 && isWordBreak(u[0]))) {
        m_pendingBreak = true;
        return;
    }
    const FontFacts& facts = factsFor(state);
    const double fontSize = state->getFontSize();

    Glyph glyph;
    state->transform(x, y, &glyph.originX, &glyph.originY);
    state->transformDelta(dx, dy, &glyph.advanceX, &glyph.advanceY);
    // The text's axes, from text space through the graphics state.
    double alongX, alongY, upX, upY;
    // Vertical text runs down its column (text-space 0,-1) with up along x; horizontal text runs
    // along x with up along y. The text matrix, then the CTM, apply, so 12-point text under a text
    // matrix of scale 2 shows with size 24.
    if (facts.vertical) {
        state->textTransformDelta(0, -1, &alongX, &alongY);
        state->textTransformDelta(fontSize, 0, &upX, &upY);
    } else {
        state->textTransformDelta(1, 0, &alongX, &alongY);
        state->textTransformDelta(0, fontSize, &upX, &upY);
    }
    state->transformDelta(alongX, alongY, &glyph.dirX, &glyph.dirY);
    state->transformDelta(upX, upY, &glyph.upX, &glyph.upY);
    const double alongLength = std::hypot(glyph.dirX, glyph.dirY);
    glyph.size = std::hypot(glyph.upX, glyph.upY);
    // A zero-length direction or size, a size above 1e5 or a non-finite position makes the glyph
    // unusable, so it counts as a break.
    if (!(alongLength > 1e-9) || !(glyph.size > 1e-6) || !std::isfinite(glyph.size) || glyph.size > 1e5
        || !std::isfinite(glyph.originX) || !std::isfinite(glyph.originY)) {
        m_pendingBreak = true;
        return;
    }
    glyph.dirX /= alongLength;
    glyph.dirY /= alongLength;
    glyph.ascent = facts.ascent;
    glyph.descent = facts.descent;

    // A glyph is on the displayed page when its advance, from its origin,
    // touches the page (the rule pdftotext follows too).
    const double endX = glyph.originX + glyph.advanceX;
    const double endY = glyph.originY + glyph.advanceY;
    // On a page 612 wide, a glyph at x = -10 with advance 5 ends at -5; both ends lie left of 0,
    // so it is dropped as a break.
    if (std::max(glyph.originX, endX) < 0 || std::min(glyph.originX, endX) > m_page.width
        || std::max(glyph.originY, endY) < 0 || std::min(glyph.originY, endY) > m_page.height) {
        m_pendingBreak = true;
        return;
    }

    glyph.style = styleFor(state, facts, glyph.size);
    glyph.firstCodePoint = static_cast<uint32_t>(m_page.codePoints.size());
    // No glyph may stand for more characters than a word can hold.
    const int count = std::min(uLen, static_cast<int>(MaxWordCharacters));
    glyph.codePointCount = static_cast<uint16_t>(count);
    m_page.codePoints.insert(m_page.codePoints.end(), u, u + count);
    // Carries any break met since the last kept glyph, then clears it for the next.
    glyph.breakBefore = m_pendingBreak;
    m_pendingBreak = false;
    m_page.glyphs.push_back(glyph);
}

} // namespace host
