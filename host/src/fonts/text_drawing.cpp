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
#include <unordered_map>
#include <unordered_set>

#include "cos/doc_state.h"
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
    // How far its outline reaches above and below the baseline, as placed.
    double inkTop = 0;
    double inkBottom = 0;
    // The first glyph of a cluster whose glyphs alone would not give its
    // characters back carries them, and its last glyph ends their span.
    std::string spanText;
    bool endsSpan = false;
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

// The operators with each text rise "@rise@" (in 1/1000 em) scaled by the
// size: rises are in text space.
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

    // Which font draws each character: null for the chosen font.
    std::vector<const detail::FallbackFace*> assignFonts(const std::u32string& chars, std::u32string& missing,
                                                         std::unordered_set<char32_t>& missingSet) const;
    ShapedText shape(const std::u32string& chars, TextDirection paragraph);
    TextPiece chosenPiece(const std::u32string& chars, size_t start, size_t end, bool reversed) const;
    TextPiece fallbackPiece(const detail::FallbackFace& face, const std::u32string& chars, size_t start, size_t end,
                            bool rightToLeft, std::vector<Glyph>& glyphs, bool missing);
    bool chosenHas(char32_t c) const
    {
        if (c == ' ')
            return true;
        const std::optional<uint8_t> code = chosenCode(c);
        return code && chosen.widths[*code] > 0;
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
                                                                       std::unordered_set<char32_t>& missingSet) const
{
    std::vector<const detail::FallbackFace*> faces(chars.size(), nullptr);
    for (size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        if (detail::isVariationSelector(c)) {
            if (i == 0)
                continue; // no base: nothing to draw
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
            continue;
        }
        const bool attached = i > 0 && (isMark(c) || isFormatCharacter(c));
        if (attached) {
            // A mark or joiner stays with the character before it, which
            // moves to a font that has both when the chosen font has it.
            if (faces[i - 1] && (isFormatCharacter(c) || detail::faceHas(*faces[i - 1], c))) {
                faces[i] = faces[i - 1];
                continue;
            }
            if (!faces[i - 1] && !chosenHas(c)) {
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
        }
        faces[i] = face;
    }
    // A blank or a joiner between two runs of one fallback font belongs to
    // that run, so that the run is shaped whole.
    for (size_t i = 1; i + 1 < chars.size(); ++i)
        if (!faces[i] && faces[i - 1] && faces[i - 1] == faces[i + 1] && chars[i] == ' ' &&
            detail::faceHas(*faces[i - 1], ' '))
            faces[i] = faces[i - 1];
    return faces;
}

TextPiece TextDrawer::State::chosenPiece(const std::u32string& chars, size_t start, size_t end, bool reversed) const
{
    TextPiece piece;
    std::string bytes;
    std::u32string text(chars.begin() + static_cast<long>(start), chars.begin() + static_cast<long>(end));
    // Reversed (right to left), each character reads back through the
    // font's encoding as readers reverse the run again; one drawn as its
    // mirror image ("(" for ")") is marked with the character it stands for.
    std::string operators;
    std::string run;
    for (size_t k = 0; k < text.size(); ++k) {
        const char32_t typed = reversed ? text[text.size() - 1 - k] : text[k];
        const char32_t c = reversed ? static_cast<char32_t>(u_charMirror(static_cast<UChar32>(typed))) : typed;
        const std::optional<uint8_t> code = chosenCode(c);
        if (!code)
            continue; // controls and format characters draw nothing
        bytes += static_cast<char>(*code);
        piece.width += chosen.widths[*code] / 1000.0;
        if (c == typed) {
            run += static_cast<char>(*code);
            continue;
        }
        if (!run.empty())
            operators += escapedString(run) + " Tj ";
        run.clear();
        std::string original;
        appendUtf8(original, typed);
        operators += "/Span " + actualTextProperties(original) + " BDC " +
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
    piece.text = toUtf8(text);
    return piece;
}

TextPiece TextDrawer::State::fallbackPiece(const detail::FallbackFace& face, const std::u32string& chars, size_t start,
                                           size_t end, bool rightToLeft, std::vector<Glyph>& glyphs, bool missing)
{
    detail::DocumentFallbackFont& font = detail::fallbackFontIn(*doc.state(), face);
    TextPiece piece;
    piece.font = CosObj(font.dictionary());
    piece.text = toUtf8(std::u32string(chars.begin() + static_cast<long>(start), chars.begin() + static_cast<long>(end)));
    const double scale = 1000.0 / face.unitsPerEm;
    // Left to right, a piece whose glyphs would not give its text back is
    // marked whole; right to left, cluster by cluster (see below).
    piece.operatorsMarked = rightToLeft;
    if (missing) {
        // Nothing to shape: the missing-glyph box, one per character.
        for (size_t k = start; k < end; ++k) {
            const size_t i = rightToLeft ? end - 1 - (k - start) : k; // in visual order
            if (detail::isVariationSelector(chars[i]))
                continue; // in its base's box
            font.use(0, std::u32string());
            const double width = font.widthOf(0);
            Glyph glyph;
            const detail::GlyphInk ink = detail::glyphInk(face, 0);
            glyph.inkTop = ink.top * scale;
            glyph.inkBottom = ink.bottom * scale;
            if (rightToLeft) {
                glyph.spanText = toUtf8(std::u32string(1, chars[i]));
                glyph.endsSpan = true;
            }
            glyphs.push_back(glyph);
            piece.width += width / 1000.0;
        }
        piece.needsActualText = true;
        return piece;
    }
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(chars.data()), static_cast<int>(chars.size()),
                        static_cast<unsigned>(start), static_cast<int>(end - start));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_cluster_level(buffer, HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(face.font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);

    // The characters each cluster stands for, from its start to the next
    // cluster's start in logical order.
    std::vector<unsigned> starts;
    for (unsigned g = 0; g < count; ++g)
        starts.push_back(infos[g].cluster);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    auto clusterText = [&](unsigned cluster) {
        const auto at = std::upper_bound(starts.begin(), starts.end(), cluster);
        const size_t stop = at == starts.end() ? end : *at;
        return std::u32string(chars.begin() + cluster, chars.begin() + static_cast<long>(stop));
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
    for (unsigned g = 0; g < count; ++g) {
        const unsigned cluster = infos[g].cluster;
        const bool firstOfCluster = g == 0 || infos[g - 1].cluster != cluster;
        if (firstOfCluster) {
            endCluster();
            clusterFirst = glyphs.size();
            clusterChars = clusterText(cluster);
            const bool alone = g + 1 == count || infos[g + 1].cluster != cluster;
            clusterExact = alone && !clusterChars.empty() && clusterChars.size() <= 2;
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
        const detail::GlyphInk ink = detail::glyphInk(face, infos[g].codepoint);
        if (ink.top != ink.bottom) {
            glyph.inkTop = (positions[g].y_offset + ink.top) * scale;
            glyph.inkBottom = (positions[g].y_offset + ink.bottom) * scale;
        }
        glyphs.push_back(glyph);
        piece.width += advance / 1000.0;
    }
    endCluster();
    hb_buffer_destroy(buffer);
    return piece;
}

ShapedText TextDrawer::State::shape(const std::u32string& chars, TextDirection paragraph)
{
    ShapedText shaped;
    // Text the chosen font draws whole (its encoding has no right-to-left
    // letters) is one piece: nothing to place in another order or font,
    // unless its paragraph is set right to left.
    if (chosen.winAnsi && !chars.empty() && paragraph != TextDirection::RightToLeft &&
        std::all_of(chars.begin(), chars.end(), [&](char32_t c) { return chosenHas(c); })) {
        TextPiece piece = chosenPiece(chars, 0, chars.size(), false);
        shaped.width = piece.width;
        shaped.ascent = chosen.ascent / 1000.0;
        shaped.descent = chosen.descent / 1000.0;
        takeChosenReach(piece.bytes, shaped);
        shaped.pieces.push_back(std::move(piece));
        return shaped;
    }
    std::unordered_set<char32_t> missingSet;
    const std::vector<const detail::FallbackFace*> faces = assignFonts(chars, shaped.missing, missingSet);
    // A variation selector is missing with its base: it goes into the
    // base's missing-glyph box.
    auto isMissing = [&](size_t i) {
        while (i > 0 && detail::isVariationSelector(chars[i]))
            --i;
        return faces[i] && missingSet.count(chars[i]) > 0;
    };

    // The bidirectional algorithm over UTF-16, its runs mapped back to
    // characters; the line at its paragraph's level, or at its own first
    // strong letter's.
    std::u16string utf16;
    std::vector<size_t> charOf;
    for (size_t i = 0; i < chars.size(); ++i) {
        detail::appendUtf16(utf16, chars[i]);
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
            while (j < run.end && faces[j] == faces[i] && isMissing(j) == isMissing(i)) {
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
            stretches.push_back({i, j});
            i = j;
        }
        if (run.rightToLeft)
            std::reverse(stretches.begin(), stretches.end());
        for (const Stretch& stretch : stretches) {
            std::vector<Glyph> glyphs;
            TextPiece piece = faces[stretch.start]
                                  ? fallbackPiece(*faces[stretch.start], chars, stretch.start, stretch.end,
                                                  run.rightToLeft, glyphs, isMissing(stretch.start))
                                  : chosenPiece(chars, stretch.start, stretch.end, run.rightToLeft);
            shaped.width += piece.width;
            double ascent = chosen.ascent;
            double descent = chosen.descent;
            if (const detail::FallbackFace* face = faces[stretch.start]) {
                const detail::DocumentFallbackFont& font = detail::fallbackFontIn(*doc.state(), *face);
                ascent = font.ascent();
                descent = font.descent();
            } else {
                takeChosenReach(piece.bytes, shaped);
            }
            shaped.ascent = std::max(shaped.ascent, ascent / 1000.0);
            shaped.descent = std::min(shaped.descent, descent / 1000.0);
            if (!glyphs.empty()) {
                ShowWriter writer;
                for (const Glyph& glyph : glyphs) {
                    shaped.inkTop = std::max(shaped.inkTop, glyph.inkTop / 1000.0);
                    shaped.inkBottom = std::min(shaped.inkBottom, glyph.inkBottom / 1000.0);
                    shaped.glyphTop = std::max(shaped.glyphTop, glyph.inkTop / 1000.0);
                    shaped.glyphBottom = std::min(shaped.glyphBottom, glyph.inkBottom / 1000.0);
                    if (!glyph.spanText.empty())
                        writer.operators("/Span " + actualTextProperties(glyph.spanText) + " BDC ");
                    // A raised or lowered glyph gets a text rise of its own;
                    // "@rise" is scaled by the size when shown.
                    if (glyph.yOffset != 0)
                        writer.operators("@" + detail::contentNumber(glyph.yOffset) + "@ Ts ");
                    if (glyph.xOffset != 0)
                        writer.adjust(-glyph.xOffset);
                    writer.glyph(glyph.id);
                    piece.bytes += static_cast<char>(glyph.id >> 8);
                    piece.bytes += static_cast<char>(glyph.id & 0xFF);
                    const double after = glyph.adjustAfter + glyph.xOffset;
                    if (std::abs(after) > 0.0005)
                        writer.adjust(after);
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

ShapedText TextDrawer::shape(std::string_view utf8, TextDirection paragraph) const
{
    if (!m_state)
        return ShapedText{};
    std::lock_guard lock(m_state->mutex);
    // The direction leads the key: a line shaped in each keeps both.
    std::string key(1, static_cast<char>('0' + static_cast<int>(paragraph)));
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
    ShapedText shaped = m_state->shape(chars, paragraph);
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
        if (piece.needsActualText && !piece.operatorsMarked)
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
    std::u32string missing;
    std::unordered_set<char32_t> seen;
    for (const char32_t c : decodeUtf8(utf8)) {
        if (c < 0x20 || c == 0x7F || winAnsiCode(c) || isFormatCharacter(c) || detail::isVariationSelector(c) ||
            !seen.insert(c).second)
            continue;
        if (!detail::fallbackFaceFor(c, false) && !detail::fallbackFaceFor(c, true))
            missing.push_back(c);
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
