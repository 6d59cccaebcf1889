// Splitting a line into runs the chosen font draws and runs fallback fonts
// draw, in visual order, shaped; and the content operators that show them.
#include "host/text_drawing.h"

#include "fonts/own_encoding.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "cos/doc_state.h"
#include "fonts/cluster_marks.h"
#include "fonts/fallback_faces.h"
#include "fonts/fallback_fonts.h"
#include "fonts/win_ansi.h"
#include "host/text.h"
#include "text/bidi_text.h"
#include "text/utf8.h"

namespace host {

namespace {

using detail::appendUtf8;

// The shaped lines kept: at most this many, and this many bytes of text
// and operators between them.
constexpr size_t kCacheLimit = 8192;
constexpr size_t kCacheBytes = size_t(64) << 20;
// HarfBuzz shapes a stretch of one font in segments of at most this many
// characters, cut after a blank where there is one; a combining mark past
// this many on one character starts a cluster of its own. Both keep the
// work linear in the text, however it is made.
constexpr size_t kMostShapedCharacters = 1024;
constexpr size_t kMostMarksOnOneCharacter = 32;

// One glyph of a fallback piece, positions in 1/1000 em.
struct Glyph {
    unsigned id = 0;
    double adjustAfter = 0; // the TJ number after the glyph
    double xOffset = 0;
    double yOffset = 0;
    // How far its outline reaches above and below the baseline, as placed,
    // and left and right of where the glyph is drawn; the advance after it.
    double inkTop = 0;
    double inkBottom = 0;
    double inkLeft = 0;
    double inkRight = 0;
    bool inked = false;
    double advance = 0;
    // The first glyph of a cluster whose glyphs alone would not give its
    // characters back carries them, and its last glyph ends their span.
    std::string spanText;
    bool endsSpan = false;
};

// What is left between a mark set on a letter from another font and the
// letter, in 1/1000 em.
constexpr double kMarkClearance = 40;

// A piece of a run as shaped, before its operators are written.
struct BuiltPiece {
    TextPiece piece;
    std::vector<Glyph> glyphs;
    size_t start = 0;
    size_t end = 0;
    // How far its glyphs reach above and below the baseline, in 1/1000 em.
    double top = 0;
    double bottom = 0;
    // A mark set on its letter: how far its glyphs are moved along the
    // line (in 1/1000 em).
    bool placedMark = false;
    double shift = 0;
};

// Texts kept for some of a line's characters, by their place: as many as
// there are such characters, however long the line, so that a line of
// thousands of characters that show nothing costs what its letters cost.
class SparseTexts {
public:
    bool empty() const { return m_texts.empty(); }
    // The text kept for the character at `i`; empty where none is.
    const std::u32string& at(size_t i) const
    {
        static const std::u32string none;
        if (m_texts.empty())
            return none;
        const auto found = m_texts.find(i);
        return found == m_texts.end() ? none : found->second;
    }
    std::u32string& operator[](size_t i) { return m_texts[i]; }

private:
    std::unordered_map<size_t, std::u32string> m_texts;
};

// A line as drawn: where a letter's font lacks a mark on it and has the
// letter composed with the mark, the composed letter stands for the two;
// a character that shows nothing and that no font draws (a joiner, a
// direction mark) is drawn as nothing, and a character drawn beside it
// stands for it too.
struct Line {
    std::u32string chars;
    // For the characters drawn that stand for other characters given, those
    // characters; none where each stands for itself.
    SparseTexts given;
    // Which characters another one stands for (empty when none), and for
    // the characters that stand for some, the ones drawn as nothing they
    // stand for before and after them.
    std::vector<bool> carried;
    SparseTexts carriedBefore;
    SparseTexts carriedAfter;

    bool standsForOthers(size_t i) const
    {
        return !given.at(i).empty() || !carriedBefore.at(i).empty() || !carriedAfter.at(i).empty();
    }
    bool isCarried(size_t i) const { return !carried.empty() && carried[i]; }
    // The characters given for those drawn from `start` to `end`; what a
    // character stands for after it comes after its variation selectors.
    std::u32string textOf(size_t start, size_t end) const
    {
        if (given.empty() && carried.empty())
            return chars.substr(start, end - start);
        std::u32string text;
        const std::u32string* after = nullptr;
        for (size_t i = start; i < end; ++i) {
            if (isCarried(i))
                continue;
            if (detail::isVariationSelector(chars[i])) {
                text += chars[i];
                continue;
            }
            if (after)
                text += *after;
            after = &carriedAfter.at(i);
            text += carriedBefore.at(i);
            text += ownText(i);
        }
        if (after)
            text += *after;
        return text;
    }
    // The text of the glyph that draws the character at `start` and the
    // variation selectors after it up to `end`, in a run `rightToLeft` or
    // not. Right to left, readers take the characters of a glyph's text as
    // set from left to right and turn them with the run: what it stands
    // for after it comes first, what before it last.
    std::u32string glyphTextOf(size_t start, size_t end, bool rightToLeft) const
    {
        if (!rightToLeft || carried.empty())
            return textOf(start, end);
        const std::u32string& after = carriedAfter.at(start);
        const std::u32string& before = carriedBefore.at(start);
        std::u32string text(after.rbegin(), after.rend());
        text += ownText(start);
        text += textOf(start + 1, end);
        text.append(before.rbegin(), before.rend());
        return text;
    }

private:
    std::u32string ownText(size_t i) const
    {
        const std::u32string& own = given.at(i);
        return own.empty() ? std::u32string(1, chars[i]) : own;
    }
};

// A TJ sequence written glyph by glyph, closed and opened again around the
// operators that cannot stand inside its array.
class ShowWriter {
public:
    void glyph(unsigned id)
    {
        open();
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%04X", id);
        m_hex += buffer;
    }
    void adjust(double amount)
    {
        open();
        flushHex();
        m_ops += " " + detail::contentNumber(amount) + " ";
    }
    void operators(const std::string& text)
    {
        close();
        m_ops += text;
    }
    std::string finish()
    {
        close();
        while (!m_ops.empty() && m_ops.back() == ' ')
            m_ops.pop_back();
        return m_ops;
    }

private:
    void open()
    {
        if (!m_open)
            m_ops += "[";
        m_open = true;
    }
    void close()
    {
        if (!m_open)
            return;
        flushHex();
        m_ops += "] TJ ";
        m_open = false;
    }
    void flushHex()
    {
        if (!m_hex.empty())
            m_ops += "<" + m_hex + ">";
        m_hex.clear();
    }
    std::string m_ops;
    std::string m_hex;
    bool m_open = false;
};

std::u32string decodeUtf8(std::string_view utf8)
{
    const std::string clean = utf8Sanitized(utf8);
    std::u32string out;
    out.reserve(clean.size());
    for (size_t i = 0; i < clean.size();) {
        const auto byte = static_cast<unsigned char>(clean[i]);
        const int length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : byte < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? byte : length == 2 ? byte & 0x1F : length == 3 ? byte & 0x0F : byte & 0x07;
        for (int k = 1; k < length && i + k < clean.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(clean[i + k]) & 0x3F);
        out.push_back(c);
        i += length;
    }
    return out;
}

std::string toUtf8(const std::u32string& text)
{
    std::string out;
    for (const char32_t c : text)
        appendUtf8(out, c);
    return out;
}

// The WinAnsi code of a character; nothing when it has none.
std::optional<uint8_t> winAnsiCode(char32_t c)
{
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF))
        return static_cast<uint8_t>(c);
    static const std::unordered_map<char32_t, uint8_t> high = [] {
        std::unordered_map<char32_t, uint8_t> codes;
        for (int code = 0x80; code < 0xA0; ++code)
            if (const WinAnsiGlyph glyph = winAnsiGlyph(static_cast<uint8_t>(code)); glyph.name)
                codes.emplace(glyph.unicode, static_cast<uint8_t>(code));
        return codes;
    }();
    const auto found = high.find(c);
    return found == high.end() ? std::nullopt : std::optional<uint8_t>(found->second);
}

bool isMark(char32_t c)
{
    const int8_t category = u_charType(static_cast<UChar32>(c));
    return category == U_NON_SPACING_MARK || category == U_COMBINING_SPACING_MARK || category == U_ENCLOSING_MARK;
}

// Characters that only steer shaping: they go with their neighbours' font.
bool isFormatCharacter(char32_t c) { return u_charType(static_cast<UChar32>(c)) == U_FORMAT_CHAR; }

// Characters that show nothing of their own where a font has no glyph for
// them (joiners, direction and embedding marks, the word joiner, the
// combining grapheme joiner, variation selectors, tags): Unicode's default
// ignorable code points.
bool isDefaultIgnorable(char32_t c)
{
    return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// The characters that set a direction of their own for the bidirectional
// algorithm, where they stand or for what follows: the right-to-left and
// Arabic letter marks, embeddings, overrides and isolates and their ends.
// (The left-to-right mark sets the direction text the chosen font draws
// has anyway.)
bool givesDirection(char32_t c)
{
    switch (u_charDirection(static_cast<UChar32>(c))) {
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_LEFT_TO_RIGHT_EMBEDDING:
    case U_LEFT_TO_RIGHT_OVERRIDE:
    case U_RIGHT_TO_LEFT_EMBEDDING:
    case U_RIGHT_TO_LEFT_OVERRIDE:
    case U_POP_DIRECTIONAL_FORMAT:
    case U_LEFT_TO_RIGHT_ISOLATE:
    case U_RIGHT_TO_LEFT_ISOLATE:
    case U_FIRST_STRONG_ISOLATE:
    case U_POP_DIRECTIONAL_ISOLATE:
        return true;
    default:
        return false;
    }
}

// A character that shows nothing yet counts as a letter (the Hangul
// fillers): the bidirectional algorithm takes it as a strong letter of its
// own direction, which would part a right-to-left word in two runs drawn
// apart, and a shaper takes it as a letter that breaks the joining of
// Arabic letters either side. The direction marks, which are there to give
// a direction, are not such.
bool showsNothingAsALetter(char32_t c)
{
    if (c == 0x200E || c == 0x200F || c == 0x061C || !isDefaultIgnorable(c))
        return false;
    const UCharDirection direction = u_charDirection(static_cast<UChar32>(c));
    return direction == U_LEFT_TO_RIGHT || direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}
// What the bidirectional algorithm, and a shaper whose font lacks it, are
// given for such a character instead: the combining grapheme joiner, which
// shows nothing either and, a mark, goes with the character before it:
// it takes its direction, and lets the letters either side join as they
// would without it.
constexpr char32_t kStandIn = 0x034F;

// Where the letter at `i` and the marks after it (but variation selectors
// and the marks that show nothing, such as the combining grapheme joiner)
// end.
size_t clusterEnd(const std::u32string& chars, size_t i)
{
    size_t end = i + 1;
    while (end < chars.size() && end - i <= kMostMarksOnOneCharacter && isMark(chars[end]) &&
           !isDefaultIgnorable(chars[end]))
        ++end;
    return end;
}

constexpr char32_t kSoftHyphen = 0x00AD;

// The operators with each text rise or character spacing "@n@" (in 1/1000
// em) scaled by the size: both are in text space.
std::string withRisesScaled(const std::string& operators, double size)
{
    std::string out;
    for (size_t from = 0;;) {
        const size_t at = operators.find('@', from);
        const size_t close = at == std::string::npos ? at : operators.find('@', at + 1);
        if (close == std::string::npos) {
            out.append(operators, from, std::string::npos);
            return out;
        }
        out.append(operators, from, at - from);
        out += detail::contentNumber(std::atof(operators.substr(at + 1, close - at - 1).c_str()) * size / 1000.0);
        from = close + 1;
    }
}

std::string escapedString(const std::string& bytes)
{
    std::string out = "(";
    for (const char c : bytes) {
        if (c == '(' || c == ')' || c == '\\')
            out += '\\';
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else
            out += c;
    }
    return out + ")";
}

// Takes into `glyph` how far the outline of `id` reaches, drawn `x` and
// `y` font units off its place.
void takeInk(const detail::FallbackFace& face, unsigned id, int x, int y, Glyph& glyph)
{
    const double scale = 1000.0 / face.unitsPerEm;
    const detail::GlyphInk ink = detail::glyphInk(face, id);
    if (ink.top == ink.bottom)
        return;
    glyph.inked = true;
    glyph.inkTop = (y + ink.top) * scale;
    glyph.inkBottom = (y + ink.bottom) * scale;
    hb_glyph_extents_t extents{};
    if (hb_font_get_glyph_extents(face.font, id, &extents) && extents.width != 0) {
        glyph.inkLeft = (x + std::min(extents.x_bearing, extents.x_bearing + extents.width)) * scale;
        glyph.inkRight = (x + std::max(extents.x_bearing, extents.x_bearing + extents.width)) * scale;
    }
}

// Gives the text of each character drawn as nothing (`hidden`) to a
// character drawn beside it, which stands for it too: the one before it in
// its bidirectional run (`runOf(i)` numbers the run of the character at
// `i`), else the one after it there, else the one before it on the line,
// else the one after; the first of them that may carry it (`mayCarry(i)`:
// the chosen font's letters and the missing-glyph boxes, whose text is
// theirs to give; a shaped cluster's text is its font's). Readers take a
// direction mark in a run of the other direction apart from it, hence the
// run first. Where none may, it stays as it is.
template <typename RunOf, typename MayCarry>
void carryHidden(Line& line, const std::vector<bool>& hidden, const RunOf& runOf, const MayCarry& mayCarry)
{
    if (std::none_of(hidden.begin(), hidden.end(), [](bool h) { return h; }))
        return;
    const std::u32string& chars = line.chars;
    const size_t count = chars.size();
    constexpr size_t kNone = std::u32string::npos;
    auto drawn = [&](size_t i) { return !hidden[i] && !detail::isVariationSelector(chars[i]); };
    line.carried.assign(count, false);
    // The characters drawn before and after the one at hand, found as the
    // walk goes: each character is looked at a bounded number of times.
    size_t back = kNone;
    size_t on = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && drawn(i - 1))
            back = i - 1;
        if (!hidden[i])
            continue;
        if (on != kNone && on <= i)
            for (on = i + 1; on < count && !drawn(on); ++on) {
            }
        if (on >= count)
            on = kNone;
        auto takes = [&](size_t k, bool sameRun) {
            return k != kNone && mayCarry(k) && (!sameRun || runOf(k) == runOf(i));
        };
        if (takes(back, true))
            line.carriedAfter[back] += chars[i];
        else if (takes(on, true))
            line.carriedBefore[on] += chars[i];
        else if (takes(back, false))
            line.carriedAfter[back] += chars[i];
        else if (takes(on, false))
            line.carriedBefore[on] += chars[i];
        else
            continue;
        line.carried[i] = true;
    }
}

} // namespace

struct TextDrawer::State {
    CosDoc doc;
    FontMetrics chosen;
    // The chosen font's own codes, when it keeps its own encoding.
    const std::unordered_map<char32_t, uint8_t>* ownCodes = nullptr;
    bool serif = false;
    std::mutex mutex;
    std::unordered_map<std::string, ShapedText> cache;
    size_t cacheBytes = 0;

    // Which font draws each character: null for the chosen font. A mark
    // that a font other than its letter's draws, set on the letter, is
    // marked in `placed`; a character that shows nothing and that no font
    // draws where it stands, drawn as nothing, in `hidden` (it goes with
    // the character before it).
    std::vector<const detail::FallbackFace*> assignFonts(const std::u32string& chars, std::u32string& missing,
                                                         std::unordered_set<char32_t>& missingSet,
                                                         std::vector<bool>& placed, std::vector<bool>& hidden) const;
    // The line to draw: a letter whose font lacks a mark on it composed
    // with the mark where a font has the composed letter; a soft hyphen
    // that ends a line its writer may have broken there drawn as a hyphen.
    Line composed(const std::u32string& chars, TextEnd textEnd) const;
    ShapedText shape(const std::u32string& given, TextDirection paragraph, TextEnd end);
    // Sets each mark drawn from a font other than its letter's on the
    // letter: over its middle, clear of it above or below; the letter's
    // piece is marked with the text of both.
    void placeMarks(std::vector<BuiltPiece>& built, const Line& line, const std::vector<size_t>& letterOf,
                    bool rightToLeft) const;
    TextPiece chosenPiece(const Line& line, size_t start, size_t end, bool reversed) const;
    TextPiece fallbackPiece(const detail::FallbackFace& face, const Line& line, size_t start, size_t end,
                            bool rightToLeft, std::vector<Glyph>& glyphs, bool missing);
    // Whether the font that draws a letter (null: the chosen font) draws `c`.
    bool fontHas(const detail::FallbackFace* face, char32_t c) const
    {
        return face ? detail::faceHas(*face, c) : chosenHas(c);
    }
    // The chosen font draws nothing that shows nothing (its soft hyphen
    // is a hyphen).
    bool chosenHas(char32_t c) const
    {
        if (c == ' ')
            return true;
        if (isDefaultIgnorable(c))
            return false;
        const std::optional<uint8_t> code = chosenCode(c);
        return code && chosen.widths[*code] > 0;
    }
    // Whether every character of `chars` is one the chosen font draws, or
    // one that shows nothing and that the bidirectional algorithm and the
    // fallback fonts leave to the letter before it: no direction mark,
    // embedding or isolate, no variation selector that some font draws
    // with the letter before it.
    bool chosenDrawsAllShown(const std::u32string& chars) const
    {
        for (size_t i = 0; i < chars.size(); ++i) {
            const char32_t c = chars[i];
            if (chosenHas(c))
                continue;
            if (!isDefaultIgnorable(c) || givesDirection(c))
                return false;
            if (detail::isVariationSelector(c) && i > 0 && !detail::isVariationSelector(chars[i - 1]) &&
                detail::fallbackFaceForSequence(chars[i - 1], c, serif))
                return false;
        }
        return true;
    }
    // Takes into `shaped` how far the chosen font's glyphs of `bytes` (its
    // codes) reach: all of them, and past its ascent or descent, an accent
    // on a capital, a cedilla.
    void takeChosenReach(const std::string& bytes, ShapedText& shaped) const
    {
        for (const char byte : bytes) {
            const auto code = static_cast<uint8_t>(byte);
            const double top = chosen.glyphBoxes ? chosen.glyphTops[code] : chosen.ascent;
            const double bottom = chosen.glyphBoxes ? chosen.glyphBottoms[code] : chosen.descent;
            shaped.glyphTop = std::max(shaped.glyphTop, top / 1000.0);
            shaped.glyphBottom = std::min(shaped.glyphBottom, bottom / 1000.0);
            if (top > chosen.ascent)
                shaped.inkTop = std::max(shaped.inkTop, top / 1000.0);
            if (bottom < chosen.descent)
                shaped.inkBottom = std::min(shaped.inkBottom, bottom / 1000.0);
        }
    }
    // The code of a character in the chosen font's encoding: WinAnsi, or
    // the font's own.
    std::optional<uint8_t> chosenCode(char32_t c) const
    {
        if (chosen.winAnsi)
            return winAnsiCode(c);
        const auto found = ownCodes->find(c);
        if (found != ownCodes->end())
            return found->second;
        return c == ' ' ? std::optional<uint8_t>(0x20) : std::nullopt;
    }
};

bool ShapedText::usesFallback() const
{
    return std::any_of(pieces.begin(), pieces.end(), [](const TextPiece& piece) { return !piece.font.isNull(); });
}

TextDrawer::TextDrawer(const CosDoc& doc, const FontMetrics& chosen, bool serif) : m_state(std::make_shared<State>())
{
    m_state->doc = doc;
    m_state->chosen = chosen;
    if (!chosen.winAnsi)
        m_state->ownCodes = &ownEncodingCodes(chosen.name);
    m_state->serif = serif;
}

std::vector<const detail::FallbackFace*> TextDrawer::State::assignFonts(const std::u32string& chars,
                                                                       std::u32string& missing,
                                                                       std::unordered_set<char32_t>& missingSet,
                                                                       std::vector<bool>& placed,
                                                                       std::vector<bool>& hidden) const
{
    std::vector<const detail::FallbackFace*> faces(chars.size(), nullptr);
    placed.assign(chars.size(), false);
    hidden.assign(chars.size(), false);
    // The letter the marks met belong to, and whether one of them is set
    // on it from another font.
    size_t letter = 0;
    bool placing = false;
    // The last character drawn before the one at hand, but variation
    // selectors and what is drawn as nothing.
    std::optional<size_t> before;
    // Whether a character drawn has been met: what shows nothing before
    // the first goes with it.
    std::optional<size_t> firstDrawn;
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (i > 0 && !hidden[i - 1] && !detail::isVariationSelector(chars[i - 1]))
            before = i - 1;
        if (isDefaultIgnorable(c) && !detail::isVariationSelector(c)) {
            // What shows nothing (a joiner, a direction mark, the word
            // joiner, a soft hyphen within the line) chooses no font: it
            // goes with the character before it, in that character's font.
            // Where that is the chosen font or the missing-glyph box it is
            // drawn as nothing and that character reads back as both;
            // another fallback font shapes it with the letter before it (a
            // joiner steers the shaping), and draws nothing for it either.
            if (!before) {
                hidden[i] = true;
                continue;
            }
            faces[i] = faces[i - 1];
            placed[i] = placed[i - 1];
            hidden[i] = !faces[*before] || missingSet.count(chars[*before]) > 0;
            continue;
        }
        if (!firstDrawn && !detail::isVariationSelector(c))
            firstDrawn = i;
        if (detail::isVariationSelector(c)) {
            // With nothing drawn before it, it selects nothing: drawn as
            // nothing, it reads back with the first character drawn, as
            // what else shows nothing there does.
            if (!before) {
                hidden[i] = true;
                continue;
            }
            // A variation selector is shaped with its base character: a
            // font that has the sequence draws both; otherwise the base's
            // font draws the base alone (the chosen font skips what it
            // does not encode; shaping drops the selector).
            const char32_t base = chars[i - 1];
            const bool supported = faces[i - 1] && !missingSet.count(base) &&
                                   detail::faceHasSequence(*faces[i - 1], base, c);
            if (!supported && !detail::isVariationSelector(base))
                if (const detail::FallbackFace* face = detail::fallbackFaceForSequence(base, c, serif))
                    faces[i - 1] = face;
            faces[i] = faces[i - 1];
            placed[i] = placed[i - 1];
            hidden[i] = !faces[i]; // the chosen font draws the base alone
            continue;
        }
        const bool attached = i > 0 && (isMark(c) || isFormatCharacter(c));
        if (!attached) {
            letter = i;
            placing = false;
        }
        if (attached && isMark(c)) {
            // A mark is drawn with its letter by the letter's font where it
            // has the mark. Elsewhere by a font that has it: one that has
            // the letter and its marks too draws them all; any other draws
            // the mark alone, set on the letter, and so the marks after it
            // (by the letter's font where it has them).
            const detail::FallbackFace* letterFace = faces[letter];
            if (fontHas(letterFace, c) && (!placing || letterFace)) {
                faces[i] = letterFace;
                placed[i] = placing;
                continue;
            }
            if (const detail::FallbackFace* face = detail::fallbackFaceFor(c, serif)) {
                bool drawsAll = !placing;
                for (size_t k = letter; drawsAll && k < i; ++k)
                    drawsAll = detail::faceHas(*face, chars[k]) || isDefaultIgnorable(chars[k]);
                for (size_t k = drawsAll ? letter : i; k <= i; ++k)
                    faces[k] = face;
                placed[i] = placing = !drawsAll;
                continue;
            }
        } else if (attached) {
            // A joiner stays with the character before it, which moves to a
            // font that has both when the chosen font has it.
            if (faces[i - 1]) {
                faces[i] = faces[i - 1];
                placed[i] = placed[i - 1];
                continue;
            }
            if (!chosenHas(c)) {
                const detail::FallbackFace* face = detail::fallbackFaceFor(c, serif);
                if (face && detail::faceHas(*face, chars[i - 1]))
                    faces[i - 1] = faces[i] = face;
                if (face)
                    continue;
            }
        }
        if (chosenHas(c) || (isFormatCharacter(c) && !attached))
            continue;
        const detail::FallbackFace* face = detail::fallbackFaceFor(c, serif);
        if (!face) {
            face = detail::lastResortFace(serif);
            if (missingSet.insert(c).second)
                missing.push_back(c);
            // The box stands after its letter: the marks after it are set
            // on the letter, and shaped apart from it, by whichever font.
            if (attached && isMark(c))
                placing = true;
        }
        faces[i] = face;
    }
    // What shows nothing before the first character drawn goes with it.
    for (size_t i = 0; firstDrawn && i < *firstDrawn; ++i)
        if (hidden[i])
            faces[i] = faces[*firstDrawn];
    // A blank or a joiner between two runs of one fallback font belongs to
    // that run, so that the run is shaped whole.
    for (size_t i = 1; i + 1 < chars.size(); ++i)
        if (!faces[i] && faces[i - 1] && faces[i - 1] == faces[i + 1] && !placed[i - 1] && chars[i] == ' ' &&
            detail::faceHas(*faces[i - 1], ' '))
            faces[i] = faces[i - 1];
    return faces;
}

TextPiece TextDrawer::State::chosenPiece(const Line& line, size_t start, size_t end, bool reversed) const
{
    TextPiece piece;
    std::string bytes;
    // Reversed (right to left), each character reads back through the
    // font's encoding as readers reverse the run again. One drawn as its
    // mirror image ("(" for ")"), or as a letter composed with the marks
    // given after it, is marked with the characters it stands for.
    std::string operators;
    std::string run;
    for (size_t k = start; k < end; ++k) {
        const size_t i = reversed ? end - 1 - (k - start) : k;
        const char32_t typed = line.chars[i];
        const char32_t c = reversed ? static_cast<char32_t>(u_charMirror(static_cast<UChar32>(typed))) : typed;
        const std::optional<uint8_t> code =
            line.isCarried(i) || isDefaultIgnorable(c) ? std::nullopt : chosenCode(c);
        if (!code)
            continue; // controls and what shows nothing draw nothing
        bytes += static_cast<char>(*code);
        piece.width += chosen.widths[*code] / 1000.0;
        if (c == typed && !line.standsForOthers(i)) {
            run += static_cast<char>(*code);
            continue;
        }
        if (!run.empty())
            operators += escapedString(run) + " Tj ";
        run.clear();
        operators += "/Span " + actualTextProperties(toUtf8(line.glyphTextOf(i, i + 1, reversed))) + " BDC " +
                     escapedString(std::string(1, static_cast<char>(*code))) + " Tj EMC ";
        piece.needsActualText = true;
    }
    piece.operatorsMarked = true;
    if (!run.empty() || operators.empty())
        operators += escapedString(run) + " Tj";
    while (!operators.empty() && operators.back() == ' ')
        operators.pop_back();
    piece.operators = operators;
    piece.bytes = bytes;
    piece.text = toUtf8(line.textOf(start, end));
    return piece;
}

TextPiece TextDrawer::State::fallbackPiece(const detail::FallbackFace& face, const Line& line, size_t start, size_t end,
                                           bool rightToLeft, std::vector<Glyph>& glyphs, bool missing)
{
    const std::u32string& chars = line.chars;
    detail::DocumentFallbackFont& font = detail::fallbackFontIn(*doc.state(), face);
    TextPiece piece;
    piece.font = CosObj(font.dictionary());
    piece.text = toUtf8(line.textOf(start, end));
    const double scale = 1000.0 / face.unitsPerEm;
    // Left to right, a piece whose glyphs would not give its text back is
    // marked whole; right to left, cluster by cluster (see below).
    piece.operatorsMarked = rightToLeft;
    if (missing) {
        // Nothing to shape: the missing-glyph box, one per character, each
        // the same glyph with the same ink.
        font.use(0, std::u32string());
        Glyph box;
        takeInk(face, 0, 0, 0, box);
        box.advance = font.widthOf(0);
        glyphs.reserve(glyphs.size() + (end - start));
        for (size_t k = start; k < end; ++k) {
            const size_t i = rightToLeft ? end - 1 - (k - start) : k; // in visual order
            if (detail::isVariationSelector(chars[i]) || line.isCarried(i))
                continue; // in its base's box, or drawn as nothing
            Glyph& glyph = glyphs.emplace_back(box);
            if (rightToLeft) {
                size_t stop = i + 1;
                while (stop < end && detail::isVariationSelector(chars[stop]))
                    ++stop;
                glyph.spanText = toUtf8(line.glyphTextOf(i, stop, true));
                glyph.endsSpan = true;
            }
            piece.width += box.advance / 1000.0;
        }
        piece.needsActualText = true;
        return piece;
    }
    // The piece and a few characters either side of it, which the shaper
    // reads for context; a character that shows nothing as a letter and
    // that the font lacks given as its stand-in.
    constexpr size_t kContext = 8;
    const size_t from = start > kContext ? start - kContext : 0;
    std::u32string shaperText = chars.substr(from, std::min(chars.size(), end + kContext) - from);
    for (char32_t& c : shaperText)
        if (showsNothingAsALetter(c) && !detail::faceHas(face, c))
            c = kStandIn;
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(shaperText.data()),
                        static_cast<int>(shaperText.size()), static_cast<unsigned>(start - from),
                        static_cast<int>(end - start));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.font, buffer, nullptr, 0);
    unsigned count = 0;
    hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    // Clusters are numbered by the characters of the line.
    for (unsigned g = 0; g < count; ++g)
        infos[g].cluster += static_cast<unsigned>(from);

    // The characters each cluster stands for, from its start to the next
    // cluster's start in logical order. A cluster of characters that show
    // nothing (a joiner or a direction mark the font shapes, a variation
    // selector it has no glyph for) draws nothing: its glyph, which the
    // shaper leaves in its place, is left out, and the cluster before it
    // stands for its characters too (the one after it, first in the
    // piece). Readers would take the glyph's text as a character of its
    // own, and several at one place as one.
    std::vector<unsigned> starts;
    for (unsigned g = 0; g < count; ++g)
        starts.push_back(infos[g].cluster);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    const std::vector<unsigned> allStarts = starts;
    std::vector<unsigned> shown;
    for (size_t k = 0; k < starts.size(); ++k) {
        const size_t stop = k + 1 < starts.size() ? starts[k + 1] : end;
        if (!std::all_of(chars.begin() + starts[k], chars.begin() + static_cast<long>(stop), isDefaultIgnorable))
            shown.push_back(starts[k]);
    }
    // A piece of nothing else keeps them, so that its text is not lost; but
    // whatever glyph the font gives them (its missing-glyph box where it
    // lacks them, a blank of its own with an advance), each cluster is
    // drawn as the font's blank, advancing nothing, and marked with its
    // characters.
    const bool dropsNothing = shown.empty() || shown.size() == starts.size();
    hb_codepoint_t blank = 0;
    const bool blanks = shown.empty() && hb_font_get_nominal_glyph(face.font, ' ', &blank);
    if (!dropsNothing)
        starts = shown;
    auto dropped = [&](unsigned cluster) {
        return !dropsNothing && !std::binary_search(starts.begin(), starts.end(), cluster);
    };
    // Right to left, readers take the characters of a glyph's text as set
    // from left to right and turn them with the run: what it stands for
    // after it comes first, what before it last.
    auto clusterText = [&](unsigned cluster) {
        const auto at = std::upper_bound(starts.begin(), starts.end(), cluster);
        const size_t stop = at == starts.end() ? end : *at;
        const size_t from = cluster == starts.front() ? start : cluster;
        if (!rightToLeft || dropsNothing)
            return line.textOf(from, stop);
        const auto next = std::upper_bound(allStarts.begin(), allStarts.end(), cluster);
        const size_t ownStop = next == allStarts.end() ? end : *next;
        const std::u32string after = line.textOf(ownStop, stop);
        const std::u32string before = line.textOf(from, cluster);
        std::u32string text(after.rbegin(), after.rend());
        text += line.textOf(cluster, ownStop);
        text.append(before.rbegin(), before.rend());
        return text;
    };
    // A cluster reads back through the ToUnicode map when it is one glyph
    // for one or two characters (a ligature of two) that stands for them
    // alone; any other needs its characters given. Right to left, each
    // such cluster is marked on its own: readers take a right-to-left
    // run's glyphs, and the text given for a marked stretch of it, as set
    // from right to left, so a whole piece marked would read backwards.
    size_t clusterFirst = 0;
    bool clusterExact = true;
    std::u32string clusterChars;
    auto endCluster = [&] {
        if (clusterExact || clusterFirst >= glyphs.size())
            return;
        piece.needsActualText = true;
        if (!rightToLeft)
            return;
        glyphs[clusterFirst].spanText = toUtf8(clusterChars);
        glyphs.back().endsSpan = true;
    };
    // The glyphs drawn, in visual order.
    std::vector<unsigned> drawn;
    for (unsigned g = 0; g < count; ++g) {
        if (dropped(infos[g].cluster))
            continue;
        // Where no cluster shows anything, one blank a cluster (none where
        // the font has no blank).
        if (shown.empty() && (!blanks || (g > 0 && infos[g - 1].cluster == infos[g].cluster)))
            continue;
        drawn.push_back(g);
    }
    for (size_t n = 0; n < drawn.size(); ++n) {
        const unsigned g = drawn[n];
        const unsigned cluster = infos[g].cluster;
        const bool firstOfCluster = n == 0 || infos[drawn[n - 1]].cluster != cluster;
        if (firstOfCluster) {
            endCluster();
            clusterFirst = glyphs.size();
            clusterChars = clusterText(cluster);
            const bool alone = n + 1 == drawn.size() || infos[drawn[n + 1]].cluster != cluster;
            clusterExact = alone && !clusterChars.empty() && clusterChars.size() <= 2;
        }
        if (blanks) {
            font.use(blank, std::u32string());
            clusterExact = false;
            Glyph glyph;
            glyph.id = detail::cidOf(face, blank);
            glyph.adjustAfter = font.widthOf(blank);
            glyphs.push_back(glyph);
            continue;
        }
        if (!font.use(infos[g].codepoint, firstOfCluster ? clusterChars : std::u32string()))
            clusterExact = false;
        if (infos[g].codepoint == 0)
            clusterExact = false;
        Glyph glyph;
        // The code shown is the glyph's CID (its id but in some CFF fonts).
        glyph.id = detail::cidOf(face, infos[g].codepoint);
        const double advance = positions[g].x_advance * scale;
        glyph.adjustAfter = font.widthOf(infos[g].codepoint) - advance;
        glyph.xOffset = positions[g].x_offset * scale;
        glyph.yOffset = positions[g].y_offset * scale;
        glyph.advance = advance;
        takeInk(face, infos[g].codepoint, positions[g].x_offset, positions[g].y_offset, glyph);
        glyphs.push_back(glyph);
        piece.width += advance / 1000.0;
    }
    endCluster();
    hb_buffer_destroy(buffer);
    return piece;
}

Line TextDrawer::State::composed(const std::u32string& chars, TextEnd textEnd) const
{
    Line line;
    line.chars.reserve(chars.size());
    for (size_t i = 0; i < chars.size();) {
        const size_t end = clusterEnd(chars, i);
        std::optional<detail::ComposedCluster> cluster;
        if (end - i > 1 && !isMark(chars[i]) && !isFormatCharacter(chars[i])) {
            const bool inChosen = chosenHas(chars[i]);
            const detail::FallbackFace* face = inChosen ? nullptr : detail::fallbackFaceFor(chars[i], serif);
            const bool lacking = std::any_of(chars.begin() + static_cast<long>(i) + 1,
                                             chars.begin() + static_cast<long>(end),
                                             [&](char32_t mark) { return !fontHas(face, mark); });
            // Composed as far as a font has the letter so, the letter's own
            // where it does.
            if ((inChosen || face) && lacking)
                cluster = detail::composedWhereDrawn(chars.substr(i, end - i), [&](char32_t c) {
                    return fontHas(face, c) || detail::fallbackFaceFor(c, serif);
                });
        }
        if (cluster) {
            line.given[line.chars.size()] = cluster->given;
            line.chars += cluster->drawn;
        } else {
            line.chars.append(chars, i, end - i);
        }
        i = end;
    }
    // A soft hyphen shows where the line is broken at it: as a hyphen at
    // its end, which reads back as the soft hyphen given.
    if (textEnd == TextEnd::MayBeBroken && !line.chars.empty() && line.chars.back() == kSoftHyphen) {
        line.chars.back() = '-';
        line.given[line.chars.size() - 1] = std::u32string(1, kSoftHyphen);
    }
    return line;
}

ShapedText TextDrawer::State::shape(const std::u32string& given, TextDirection paragraph, TextEnd end)
{
    ShapedText shaped;
    Line line = composed(given, end);
    const std::u32string& chars = line.chars;
    // Text the chosen font draws whole (its encoding has no right-to-left
    // letters) is one piece: nothing to place in another order or font,
    // unless its paragraph is set right to left. So is such text with
    // characters among it that show nothing and that neither give a
    // direction nor select a form some font has of the letter before
    // them: each is drawn as nothing, and the letter beside it stands for
    // it, as below; a line made mostly of them costs what its letters do.
    if (chosen.winAnsi && !chars.empty() && paragraph != TextDirection::RightToLeft && chosenDrawsAllShown(chars)) {
        std::vector<bool> hidden;
        for (size_t i = 0; i < chars.size(); ++i)
            if (!chosenHas(chars[i])) {
                hidden.resize(chars.size(), false);
                hidden[i] = true;
            }
        if (!hidden.empty())
            carryHidden(
                line, hidden, [](size_t) { return 0; }, [](size_t) { return true; });
        TextPiece piece = chosenPiece(line, 0, chars.size(), false);
        shaped.width = piece.width;
        shaped.ascent = chosen.ascent / 1000.0;
        shaped.descent = chosen.descent / 1000.0;
        takeChosenReach(piece.bytes, shaped);
        shaped.pieces.push_back(std::move(piece));
        return shaped;
    }
    std::unordered_set<char32_t> missingSet;
    std::vector<bool> placed;
    std::vector<bool> hidden;
    const std::vector<const detail::FallbackFace*> faces =
        assignFonts(chars, shaped.missing, missingSet, placed, hidden);
    // A variation selector is missing with its base: it goes into the
    // base's missing-glyph box; so does what is drawn as nothing after it.
    std::vector<bool> missingAt(chars.size(), false);
    for (size_t i = 0; i < chars.size(); ++i)
        missingAt[i] = i > 0 && (detail::isVariationSelector(chars[i]) || hidden[i])
                           ? missingAt[i - 1]
                           : faces[i] && missingSet.count(chars[i]) > 0;
    auto isMissing = [&](size_t i) { return missingAt[i]; };
    // The letter of each character (itself, or the one its marks are on),
    // and which letters have a mark set on them from another font: such a
    // letter is a piece of its own, and so is each such mark.
    std::vector<size_t> letterOf(chars.size());
    std::vector<bool> carriesPlaced(chars.size(), false);
    for (size_t i = 0, letter = 0; i < chars.size(); ++i) {
        if (i == 0 || !(isMark(chars[i]) || isFormatCharacter(chars[i]) || isDefaultIgnorable(chars[i]) || hidden[i]))
            letter = i;
        letterOf[i] = letter;
        if (placed[i])
            carriesPlaced[letter] = true;
    }
    auto startsPiece = [&](size_t j) {
        return !hidden[j] && !isDefaultIgnorable(chars[j]) && (carriesPlaced[j] || (placed[j] && isMark(chars[j])));
    };

    // The bidirectional algorithm over UTF-16, its runs mapped back to
    // characters; the line at its paragraph's level, or at its own first
    // strong letter's.
    std::u16string utf16;
    std::vector<size_t> charOf;
    for (size_t i = 0; i < chars.size(); ++i) {
        detail::appendUtf16(utf16, showsNothingAsALetter(chars[i]) ? kStandIn : chars[i]);
        charOf.resize(utf16.size(), i);
    }
    charOf.push_back(chars.size());
    struct Run {
        size_t start, end;
        bool rightToLeft;
    };
    std::vector<Run> runs;
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_open();
    if (bidi)
        ubidi_setPara(bidi, reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()),
                      detail::paragraphLevel(paragraph), nullptr, &status);
    const int32_t runCount = bidi && U_SUCCESS(status) ? ubidi_countRuns(bidi, &status) : -1;
    if (runCount > 0 && U_SUCCESS(status)) {
        for (int32_t r = 0; r < runCount; ++r) {
            int32_t logicalStart = 0;
            int32_t length = 0;
            const UBiDiDirection direction = ubidi_getVisualRun(bidi, r, &logicalStart, &length);
            runs.push_back({charOf[static_cast<size_t>(logicalStart)],
                            charOf[static_cast<size_t>(logicalStart + length)], direction == UBIDI_RTL});
        }
    } else if (!chars.empty()) {
        runs.push_back({0, chars.size(), false});
    }
    if (bidi)
        ubidi_close(bidi);
    std::vector<size_t> runOf(chars.size(), 0);
    for (size_t r = 0; r < runs.size(); ++r)
        std::fill(runOf.begin() + static_cast<long>(runs[r].start), runOf.begin() + static_cast<long>(runs[r].end), r);
    carryHidden(
        line, hidden, [&](size_t i) { return runOf[i]; }, [&](size_t i) { return !faces[i] || missingAt[i]; });

    bool keptEmpty = false;
    for (const Run& run : runs) {
        // Stretches of one font within the run, in logical order.
        struct Stretch {
            size_t start, end;
        };
        std::vector<Stretch> stretches;
        for (size_t i = run.start; i < run.end;) {
            size_t j = i + 1;
            size_t marks = 0;
            size_t afterBlank = 0;
            size_t clusterStart = 0;
            while (j < run.end && faces[j] == faces[i] && isMissing(j) == isMissing(i) && placed[j] == placed[i] &&
                   !startsPiece(j)) {
                if (faces[i] && !isMissing(i)) {
                    const bool attached = isMark(chars[j]) || isFormatCharacter(chars[j]);
                    marks = attached ? marks + 1 : 0;
                    if (!attached)
                        clusterStart = j;
                    if (chars[j - 1] == ' ')
                        afterBlank = j;
                    if (marks > kMostMarksOnOneCharacter)
                        break;
                    if (j - i >= kMostShapedCharacters) {
                        j = afterBlank > i ? afterBlank : clusterStart > i ? clusterStart : j;
                        break;
                    }
                }
                ++j;
            }
            // What draws nothing and another character stands for is no
            // piece of its own; nor, but for the line's first, is a stretch
            // of the chosen font that draws nothing (characters that show
            // nothing with no letter to stand for them), so that a line of
            // thousands of direction marks is not as many pieces.
            bool drawsSomething = false;
            bool chosenDrawsNothing = !faces[i];
            for (size_t k = i; k < j && (!drawsSomething || chosenDrawsNothing); ++k) {
                drawsSomething = drawsSomething || !line.isCarried(k);
                chosenDrawsNothing = chosenDrawsNothing && (line.isCarried(k) || isDefaultIgnorable(chars[k]));
            }
            if (drawsSomething && (!chosenDrawsNothing || !keptEmpty))
                stretches.push_back({i, j});
            keptEmpty = keptEmpty || (drawsSomething && chosenDrawsNothing);
            i = j;
        }
        if (run.rightToLeft)
            std::reverse(stretches.begin(), stretches.end());
        std::vector<BuiltPiece> built;
        for (const Stretch& stretch : stretches) {
            BuiltPiece b;
            b.start = stretch.start;
            b.end = stretch.end;
            const detail::FallbackFace* face = faces[stretch.start];
            b.piece = face ? fallbackPiece(*face, line, stretch.start, stretch.end, run.rightToLeft, b.glyphs,
                                           isMissing(stretch.start))
                           : chosenPiece(line, stretch.start, stretch.end, run.rightToLeft);
            double ascent = chosen.ascent;
            double descent = chosen.descent;
            if (face) {
                const detail::DocumentFallbackFont& font = detail::fallbackFontIn(*doc.state(), *face);
                ascent = font.ascent();
                descent = font.descent();
                b.top = b.bottom = 0;
                for (const Glyph& glyph : b.glyphs)
                    if (glyph.inked) {
                        b.top = std::max(b.top, glyph.inkTop);
                        b.bottom = std::min(b.bottom, glyph.inkBottom);
                    }
            } else {
                takeChosenReach(b.piece.bytes, shaped);
                for (const char byte : b.piece.bytes) {
                    const auto code = static_cast<uint8_t>(byte);
                    const double capital = chosen.capHeight > 0 ? chosen.capHeight : chosen.ascent;
                    b.top = std::max(b.top, chosen.glyphBoxes ? chosen.glyphTops[code] : capital);
                    b.bottom = std::min(b.bottom, chosen.glyphBoxes ? chosen.glyphBottoms[code] : 0.0);
                }
            }
            shaped.ascent = std::max(shaped.ascent, ascent / 1000.0);
            shaped.descent = std::min(shaped.descent, descent / 1000.0);
            b.placedMark = face && placed[stretch.start] && isMark(chars[stretch.start]);
            built.push_back(std::move(b));
        }
        placeMarks(built, line, letterOf, run.rightToLeft);
        for (BuiltPiece& b : built) {
            TextPiece& piece = b.piece;
            shaped.width += piece.width;
            if (!b.glyphs.empty()) {
                ShowWriter writer;
                // A mark set on its letter is moved to its place, and ends
                // where it started: its last glyph advances back there, as
                // readers measure it too (the character spacing takes the
                // way back), so that they keep the letter in its word.
                double pen = 0;
                if (b.placedMark) {
                    writer.adjust(-b.shift);
                    pen = b.shift;
                }
                for (size_t g = 0; g < b.glyphs.size(); ++g) {
                    const Glyph& glyph = b.glyphs[g];
                    shaped.inkTop = std::max(shaped.inkTop, glyph.inkTop / 1000.0);
                    shaped.inkBottom = std::min(shaped.inkBottom, glyph.inkBottom / 1000.0);
                    shaped.glyphTop = std::max(shaped.glyphTop, glyph.inkTop / 1000.0);
                    shaped.glyphBottom = std::min(shaped.glyphBottom, glyph.inkBottom / 1000.0);
                    if (!glyph.spanText.empty())
                        writer.operators("/Span " + actualTextProperties(glyph.spanText) + " BDC ");
                    // A raised or lowered glyph gets a text rise of its own;
                    // "@rise@" is scaled by the size when shown, as is the
                    // character spacing.
                    if (glyph.yOffset != 0)
                        writer.operators("@" + detail::contentNumber(glyph.yOffset) + "@ Ts ");
                    if (glyph.xOffset != 0)
                        writer.adjust(-glyph.xOffset);
                    const bool back = b.placedMark && g + 1 == b.glyphs.size();
                    const double spacing = back ? -(pen + glyph.xOffset + glyph.adjustAfter + glyph.advance) : 0;
                    if (std::abs(spacing) > 0.0005)
                        writer.operators("@" + detail::contentNumber(spacing) + "@ Tc ");
                    writer.glyph(glyph.id);
                    piece.bytes += static_cast<char>(glyph.id >> 8);
                    piece.bytes += static_cast<char>(glyph.id & 0xFF);
                    if (std::abs(spacing) > 0.0005)
                        writer.operators("0 Tc ");
                    const double after = glyph.adjustAfter + glyph.xOffset;
                    if (!back && std::abs(after) > 0.0005)
                        writer.adjust(after);
                    pen += glyph.advance;
                    if (glyph.yOffset != 0)
                        writer.operators("0 Ts ");
                    if (glyph.endsSpan)
                        writer.operators("EMC ");
                }
                piece.operators = writer.finish();
            }
            shaped.pieces.push_back(std::move(piece));
        }
    }
    return shaped;
}

void TextDrawer::State::placeMarks(std::vector<BuiltPiece>& built, const Line& line,
                                   const std::vector<size_t>& letterOf, bool rightToLeft) const
{
    if (std::none_of(built.begin(), built.end(), [](const BuiltPiece& b) { return b.placedMark; }))
        return;
    // A letter is drawn before the marks set on it, right to left too;
    // what else follows it (the box of a mark no font has) stays on its
    // left.
    for (size_t k = 0; rightToLeft && k < built.size(); ++k) {
        const size_t letter = letterOf[built[k].start];
        size_t first = k;
        while (first > 0 && letterOf[built[first - 1].start] == letter && built[first - 1].start != letter)
            --first;
        const auto from = built.begin() + static_cast<long>(first);
        const auto at = built.begin() + static_cast<long>(k);
        const bool carries = std::any_of(from, at, [](const BuiltPiece& b) { return b.placedMark; });
        if (built[k].start == letter && carries) {
            const auto marks = std::stable_partition(from, at, [](const BuiltPiece& b) { return !b.placedMark; });
            std::rotate(marks, at, at + 1);
        }
    }
    // A mark set on its letter advances nothing.
    std::vector<double> widths;
    for (const BuiltPiece& b : built)
        widths.push_back(b.placedMark ? 0 : b.piece.width * 1000);
    // How far each letter and the marks set on it so far reach.
    std::unordered_map<size_t, std::pair<double, double>> reach;
    // The letters with marks set on them.
    std::set<size_t> letters;
    for (size_t n = 0; n < built.size(); ++n) {
        // The marks of a letter in their order, from the letter out.
        const size_t k = rightToLeft ? built.size() - 1 - n : n;
        BuiltPiece& mark = built[k];
        if (!mark.placedMark)
            continue;
        const size_t letter = letterOf[mark.start];
        const auto base = std::find_if(built.begin(), built.end(),
                                       [&](const BuiltPiece& b) { return b.start <= letter && letter < b.end; });
        if (base == built.end())
            continue;
        const size_t p = static_cast<size_t>(base - built.begin());
        // The middle of the letter from where the mark is drawn.
        double middle = widths[p] / 2;
        for (size_t q = std::min(p, k); q < std::max(p, k); ++q)
            middle += p < k ? -widths[q] : widths[q];
        // The middle of the mark's outline, and how far it reaches.
        double pen = 0;
        double left = 0, right = 0, top = 0, bottom = 0;
        bool inked = false;
        for (const Glyph& glyph : mark.glyphs) {
            if (glyph.inked) {
                left = inked ? std::min(left, pen + glyph.inkLeft) : pen + glyph.inkLeft;
                right = inked ? std::max(right, pen + glyph.inkRight) : pen + glyph.inkRight;
                top = inked ? std::max(top, glyph.inkTop) : glyph.inkTop;
                bottom = inked ? std::min(bottom, glyph.inkBottom) : glyph.inkBottom;
                inked = true;
            }
            pen += glyph.advance;
        }
        mark.shift = middle - (right > left ? (left + right) / 2 : pen / 2);
        auto& [letterTop, letterBottom] = reach.try_emplace(letter, base->top, base->bottom).first->second;
        const double rise = inked ? detail::markRise(line.chars[mark.start], letterTop, letterBottom, top, bottom,
                                                     kMarkClearance)
                                  : 0;
        for (Glyph& glyph : mark.glyphs) {
            glyph.yOffset += rise;
            if (glyph.inked) {
                glyph.inkTop += rise;
                glyph.inkBottom += rise;
            }
        }
        if (inked) {
            letterTop = std::max(letterTop, top + rise);
            letterBottom = std::min(letterBottom, bottom + rise);
        }
        mark.piece.width = 0;
        mark.piece.xOffset = mark.shift / 1000;
        mark.piece.rise = rise / 1000;
        letters.insert(letter);
    }
    // A letter and what is drawn on it read back as one: a reader takes a
    // mark drawn over a letter apart from the word it is in. The first of
    // their pieces, as drawn, gives the text of all.
    for (const size_t letter : letters) {
        size_t first = built.size(), last = 0, end = letter;
        for (size_t k = 0; k < built.size(); ++k)
            if (letterOf[built[k].start] == letter) {
                first = std::min(first, k);
                last = k;
                end = std::max(end, built[k].end);
            }
        for (size_t k = first; k <= last; ++k) {
            TextPiece& piece = built[k].piece;
            piece.text.clear();
            piece.needsActualText = true;
            piece.operatorsMarked = false;
            for (Glyph& glyph : built[k].glyphs) {
                glyph.spanText.clear();
                glyph.endsSpan = false;
            }
            if (piece.font.isNull())
                piece.operators = escapedString(piece.bytes) + " Tj";
        }
        built[first].piece.text = toUtf8(line.textOf(letter, end));
        built[first].piece.joined = last - first + 1;
    }
}

ShapedText TextDrawer::shape(std::string_view utf8, TextDirection paragraph, TextEnd end) const
{
    if (!m_state)
        return ShapedText{};
    std::lock_guard lock(m_state->mutex);
    // The direction and the text's end lead the key: a line shaped each
    // way keeps each.
    std::string key{static_cast<char>('0' + static_cast<int>(paragraph)), static_cast<char>('0' + static_cast<int>(end))};
    key += utf8;
    if (const auto found = m_state->cache.find(key); found != m_state->cache.end())
        return found->second;
    if (m_state->cache.size() >= kCacheLimit || m_state->cacheBytes >= kCacheBytes) {
        m_state->cache.clear();
        m_state->cacheBytes = 0;
    }
    std::u32string chars;
    for (const char32_t c : decodeUtf8(utf8))
        if (c == '\t')
            chars.push_back(' ');
        else if (c >= 0x20 && c != 0x7F)
            chars.push_back(c);
    if (m_state->doc.isNull() || !m_state->doc.state())
        return m_state->cache.emplace(key, ShapedText{}).first->second;
    ShapedText shaped = m_state->shape(chars, paragraph, end);
    m_state->cacheBytes += key.size();
    for (const TextPiece& piece : shaped.pieces)
        m_state->cacheBytes += piece.operators.size() + piece.bytes.size() + piece.text.size() + sizeof piece;
    return m_state->cache.emplace(key, std::move(shaped)).first->second;
}

std::string actualTextProperties(std::string_view utf8)
{
    std::string hex = "<< /ActualText <FEFF";
    for (const char32_t c : decodeUtf8(utf8))
        detail::appendUtf16Hex(hex, c);
    return hex + "> >>";
}

double TextDrawer::width(std::string_view utf8, double size, TextDirection paragraph) const
{
    return shape(utf8, paragraph).width * size;
}

bool TextDrawer::chosenDraws(std::string_view utf8) const { return !shape(utf8).usesFallback(); }

std::string TextDrawer::showOperators(const ShapedText& line, std::string_view chosenResource, double size,
                                      const CosObj& fontResources) const
{
    const std::string chosen = chosenResource.empty() || chosenResource.front() == '/' ? std::string(chosenResource)
                                                                                        : "/" + std::string(chosenResource);
    std::string ops;
    bool inChosen = true;
    // The pieces left that read back with one before them.
    size_t joinedLeft = 0;
    for (const TextPiece& piece : line.pieces) {
        if (piece.font.isNull() != inChosen) {
            inChosen = piece.font.isNull();
            const std::string name = inChosen ? chosen : "/" + fontResourceNameFor(fontResources, piece.font, "OrvFB");
            ops += name + " " + detail::contentNumber(size) + " Tf ";
        } else if (!inChosen) {
            ops += "/" + fontResourceNameFor(fontResources, piece.font, "OrvFB") + " " + detail::contentNumber(size) + " Tf ";
        }
        // Only a fallback piece has text rises; the chosen font's text may
        // hold "@" of its own.
        const std::string show = piece.font.isNull() ? piece.operators : withRisesScaled(piece.operators, size);
        if (piece.joined > 0) {
            ops += "/Span " + actualTextProperties(piece.text) + " BDC ";
            joinedLeft = piece.joined;
        }
        if (joinedLeft > 0)
            ops += show + (--joinedLeft == 0 ? " EMC " : " ");
        else if (piece.needsActualText && !piece.operatorsMarked)
            ops += "/Span " + actualTextProperties(piece.text) + " BDC " + show + " EMC ";
        else
            ops += show + " ";
    }
    if (!inChosen)
        ops += chosen + " " + detail::contentNumber(size) + " Tf ";
    return ops;
}

std::u32string charactersWithoutFont(std::string_view utf8)
{
    auto hasFont = [](char32_t c) {
        return winAnsiCode(c) || detail::fallbackFaceFor(c, false) || detail::fallbackFaceFor(c, true);
    };
    const std::u32string given = decodeUtf8(utf8);
    std::u32string missing;
    std::unordered_set<char32_t> seen;
    for (size_t i = 0; i < given.size();) {
        // A mark no font has is drawn composed with its letter where a font
        // has the two composed.
        const size_t end = clusterEnd(given, i);
        std::u32string drawn = given.substr(i, end - i);
        if (!std::all_of(drawn.begin() + 1, drawn.end(), hasFont))
            if (const std::optional<detail::ComposedCluster> cluster = detail::composedWhereDrawn(drawn, hasFont))
                drawn = cluster->drawn;
        for (const char32_t c : drawn)
            if (!(c < 0x20 || c == 0x7F || isFormatCharacter(c) || isDefaultIgnorable(c) || hasFont(c)) &&
                seen.insert(c).second)
                missing.push_back(c);
        i = end;
    }
    return missing;
}

std::string describeCharacters(const std::u32string& characters)
{
    // A text of thousands of such characters would otherwise make a line
    // nobody reads, written again at every place that names them.
    constexpr size_t kNamed = 20;
    std::string out;
    for (const char32_t c : std::u32string_view(characters).substr(0, kNamed)) {
        if (!out.empty())
            out += ", ";
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "U+%04X '", static_cast<unsigned>(c));
        out += buffer;
        appendUtf8(out, c);
        out += "'";
    }
    if (characters.size() > kNamed)
        out += " and " + std::to_string(characters.size() - kNamed) + " more";
    return out;
}

std::string fontResourceNameFor(const CosObj& fontResources, const CosObj& font, std::string_view prefix)
{
    QPDFObjectHandle fonts = fontResources.handle();
    const QPDFObjGen wanted = font.handle().getObjGen();
    if (fonts.isDictionary()) {
        for (const std::string& key : fonts.getKeys()) {
            const QPDFObjectHandle value = fonts.getKey(key);
            if (value.isIndirect() && value.getObjGen() == wanted)
                return key.substr(1);
        }
    }
    for (int n = 1;; ++n) {
        const std::string name = std::string(prefix) + std::to_string(n);
        if (!fonts.isDictionary())
            return name;
        if (!fonts.hasKey("/" + name)) {
            fonts.replaceKey("/" + name, font.handle());
            return name;
        }
    }
}

} // namespace host
