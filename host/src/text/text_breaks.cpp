// Whole characters and line breaks through ICU's break iterators, run over
// the UTF-8 text itself (their offsets are its byte offsets).
#include "host/text_breaks.h"

#include "text/bidi_text.h"

#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <optional>

namespace host {

namespace {

constexpr double kTolerance = 1e-6;

struct IteratorClose {
    void operator()(UBreakIterator* iterator) const { ubrk_close(iterator); }
};
using Iterator = std::unique_ptr<UBreakIterator, IteratorClose>;

// Opening an iterator loads its rules: each thread keeps one of each kind,
// lent to one segmenter at a time; another at the same time gets its own.
class Borrowed {
public:
    explicit Borrowed(UBreakIteratorType type)
    {
        thread_local Iterator kept[2];
        thread_local bool lent[2] = {false, false};
        const int kind = type == UBRK_CHARACTER ? 0 : 1;
        if (!lent[kind]) {
            if (!kept[kind]) {
                UErrorCode status = U_ZERO_ERROR;
                kept[kind].reset(ubrk_open(type, "", nullptr, 0, &status));
                if (U_FAILURE(status))
                    kept[kind].reset();
            }
            if (kept[kind]) {
                m_iterator = kept[kind].get();
                m_lent = &lent[kind];
                *m_lent = true;
            }
            return;
        }
        UErrorCode status = U_ZERO_ERROR;
        m_own.reset(ubrk_open(type, "", nullptr, 0, &status));
        m_iterator = U_SUCCESS(status) ? m_own.get() : nullptr;
    }
    ~Borrowed()
    {
        if (m_lent)
            *m_lent = false;
    }
    Borrowed(const Borrowed&) = delete;
    Borrowed& operator=(const Borrowed&) = delete;
    UBreakIterator* get() const { return m_iterator; }

private:
    UBreakIterator* m_iterator = nullptr;
    bool* m_lent = nullptr;
    Iterator m_own;
};

// The code point that begins at `at`; negative for a byte that begins no
// valid sequence. `next`, when given, learns where the one after begins.
UChar32 codePointAt(std::string_view text, size_t at, size_t* next = nullptr)
{
    int32_t i = static_cast<int32_t>(at);
    UChar32 c = 0;
    U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
    if (next)
        *next = static_cast<size_t>(i);
    return c;
}

// The code point that ends at `end`.
UChar32 codePointBefore(std::string_view text, size_t end, size_t* start = nullptr)
{
    int32_t i = static_cast<int32_t>(end);
    UChar32 c = 0;
    U8_PREV(reinterpret_cast<const uint8_t*>(text.data()), 0, i, c);
    if (start)
        *start = static_cast<size_t>(i);
    return c;
}

bool joinsConsonants(UChar32 c)
{
    if (c < 0)
        return false;
    const auto category = u_getIntPropertyValue(c, UCHAR_INDIC_SYLLABIC_CATEGORY);
    return category == U_INSC_VIRAMA || category == U_INSC_INVISIBLE_STACKER;
}

// Whether the boundary the extended grapheme clusters put at `at` lies
// inside a conjunct: a virama or stacker (a zero-width joiner after it
// too) before it and a letter of its script after it.
bool insideConjunct(std::string_view text, size_t at)
{
    if (at == 0 || at >= text.size())
        return false;
    const UChar32 next = codePointAt(text, at);
    if (next < 0 || !u_isalpha(next))
        return false;
    size_t start = 0;
    UChar32 before = codePointBefore(text, at, &start);
    if (before == 0x200D && start > 0)
        before = codePointBefore(text, start);
    if (!joinsConsonants(before))
        return false;
    UErrorCode status = U_ZERO_ERROR;
    return uscript_getScript(before, &status) == uscript_getScript(next, &status);
}

thread_local size_t segmentersOpenedHere = 0;

} // namespace

// The two iterators over one text, and the places they found, kept (each
// place is looked for once however often it is asked for; a line iterator
// set over a stretch of Thai, Lao, Khmer or Myanmar reads the whole stretch
// through its dictionary).
class LineBreaker::Segmenter {
public:
    explicit Segmenter(std::string_view text) : m_text(text)
    {
        ++segmentersOpenedHere;
        UErrorCode status = U_ZERO_ERROR;
        utext_openUTF8(&m_utext, text.data(), static_cast<int64_t>(text.size()), &status);
        m_open = U_SUCCESS(status);
    }
    ~Segmenter() { utext_close(&m_utext); }
    Segmenter(const Segmenter&) = delete;
    Segmenter& operator=(const Segmenter&) = delete;

    // The end of the whole character that begins at `at`.
    size_t nextCharacterEnd(size_t at)
    {
        return nextKnown(m_characterEnds, at, [this](size_t from) { return findCharacterEnd(from); });
    }

    // The next place after `at` where a line may end; text.size() when
    // there is none before the end.
    size_t nextLineBreak(size_t at)
    {
        return nextKnown(m_lineBreaks, at, [this](size_t from) { return findLineBreak(from); });
    }

    bool isCharacterEnd(size_t at)
    {
        if (at == 0 || at >= m_text.size())
            return true;
        UBreakIterator* characters = iterator(UBRK_CHARACTER);
        if (characters && !ubrk_isBoundary(characters, static_cast<int32_t>(at)))
            return false;
        return !insideConjunct(m_text, at);
    }

private:
    // Places found in turn from the start of the text, as far as they were
    // looked for, and the one given last (asked for next, mostly).
    struct Known {
        std::vector<size_t> places;
        size_t last = 0;
    };

    // The first of the places that `find` gives, in turn from the start of
    // the text, that lies past `at`: those found before are searched, and
    // only past the last of them does `find` go on.
    template <typename Find>
    size_t nextKnown(Known& known, size_t at, const Find& find)
    {
        if (at >= m_text.size())
            return m_text.size();
        std::vector<size_t>& places = known.places;
        size_t index = known.last;
        if (index >= places.size() || places[index] > at || (index + 1 < places.size() && places[index + 1] <= at))
            index = static_cast<size_t>(std::upper_bound(places.begin(), places.end(), at) - places.begin());
        else
            ++index;
        for (; index == places.size(); ++index) {
            const size_t last = places.empty() ? 0 : places.back();
            if (last >= m_text.size())
                return m_text.size();
            places.push_back(find(last));
            if (places.back() > at)
                break;
        }
        known.last = index;
        return places[index];
    }

public:
    // nextCharacterEnd without the places kept: for one question about a
    // text.
    size_t findCharacterEnd(size_t at)
    {
        if (at >= m_text.size())
            return m_text.size();
        UBreakIterator* characters = iterator(UBRK_CHARACTER);
        size_t end = at;
        do {
            const int32_t following = characters ? ubrk_following(characters, static_cast<int32_t>(end))
                                                  : UBRK_DONE;
            if (following == UBRK_DONE || static_cast<size_t>(following) <= end) {
                // Without ICU: code point by code point.
                int32_t i = static_cast<int32_t>(end);
                U8_FWD_1(reinterpret_cast<const uint8_t*>(m_text.data()), i, static_cast<int32_t>(m_text.size()));
                end = static_cast<size_t>(i);
            } else {
                end = static_cast<size_t>(following);
            }
        } while (end < m_text.size() && insideConjunct(m_text, end));
        return end;
    }

private:
    size_t findLineBreak(size_t at)
    {
        UBreakIterator* lines = iterator(UBRK_LINE);
        size_t end = at;
        for (;;) {
            const int32_t following = lines ? ubrk_following(lines, static_cast<int32_t>(end)) : UBRK_DONE;
            if (following == UBRK_DONE || static_cast<size_t>(following) <= end)
                return m_text.size();
            end = static_cast<size_t>(following);
            if (end >= m_text.size() || isCharacterEnd(end))
                return end;
        }
    }

    UBreakIterator* iterator(UBreakIteratorType type)
    {
        std::optional<Borrowed>& borrowed = type == UBRK_CHARACTER ? m_characters : m_lines;
        if (!borrowed && m_open) {
            borrowed.emplace(type);
            UErrorCode status = U_ZERO_ERROR;
            if (borrowed->get())
                ubrk_setUText(borrowed->get(), &m_utext, &status);
            m_failed[type == UBRK_CHARACTER ? 0 : 1] = !borrowed->get() || U_FAILURE(status);
        }
        return borrowed && !m_failed[type == UBRK_CHARACTER ? 0 : 1] ? borrowed->get() : nullptr;
    }

    std::string_view m_text;
    UText m_utext = UTEXT_INITIALIZER;
    bool m_open = false;
    // Declared after the text, so released before it is closed.
    std::optional<Borrowed> m_characters;
    std::optional<Borrowed> m_lines;
    bool m_failed[2] = {false, false};
    // The ends of whole characters and the places a line may end, as far
    // as they were looked for from the start.
    Known m_characterEnds;
    Known m_lineBreaks;
};

using Segmenter = LineBreaker::Segmenter;

namespace {

// The end of what a line up to `end` draws: without the blanks before it.
size_t withoutTrailingBlanks(std::string_view text, size_t end)
{
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t'))
        --end;
    return end;
}

} // namespace

size_t nextCharacterEnd(std::string_view utf8, size_t at)
{
    Segmenter segmenter(utf8);
    return segmenter.findCharacterEnd(at);
}

std::vector<size_t> characterEnds(std::string_view utf8)
{
    std::vector<size_t> ends;
    Segmenter segmenter(utf8);
    for (size_t at = 0; at < utf8.size();) {
        at = segmenter.nextCharacterEnd(at);
        ends.push_back(at);
    }
    return ends;
}

namespace {

// Whether the code point shows nothing of its own.
bool showsNothing(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT); }

// Whether every code point of the text shows nothing.
bool showsNothing(std::string_view utf8)
{
    for (size_t at = 0; at < utf8.size();)
        if (!showsNothing(codePointAt(utf8, at, &at)))
            return false;
    return true;
}

} // namespace

std::vector<size_t> shownCharacterEnds(std::string_view utf8)
{
    std::vector<size_t> ends;
    size_t begin = 0;
    // What shows nothing at the text's start is taken by the first
    // character that shows, which ends past it.
    for (const size_t end : characterEnds(utf8)) {
        if (!showsNothing(utf8.substr(begin, end - begin)))
            ends.push_back(end);
        else if (!ends.empty())
            ends.back() = end;
        begin = end;
    }
    if (ends.empty() && !utf8.empty())
        ends.push_back(utf8.size());
    return ends;
}

namespace {

// The end of the first `count` code points of `utf8` (its size when it has
// fewer), read no further.
size_t codePointsEnd(std::string_view utf8, size_t count)
{
    size_t end = 0;
    for (size_t seen = 0; seen < count && end < utf8.size(); ++seen) {
        ++end;
        while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
            ++end;
    }
    return end;
}

} // namespace

size_t wholeCharactersEnd(std::string_view utf8, size_t limit, TextLength length)
{
    size_t room = length == TextLength::Bytes ? std::min(limit, utf8.size()) : codePointsEnd(utf8, limit);
    if (room >= utf8.size())
        return utf8.size();
    // The character iterator reads the text as far as it is asked: up to
    // the first character that ends past the room.
    Segmenter segmenter(utf8);
    size_t end = 0;
    for (size_t next = segmenter.findCharacterEnd(0); next <= room; next = segmenter.findCharacterEnd(end))
        end = next;
    if (end > 0)
        return end;
    while (room > 0 && (static_cast<unsigned char>(utf8[room]) & 0xC0) == 0x80)
        --room;
    return room;
}

std::string shortened(std::string_view utf8, size_t limit, TextLength length, std::string_view mark)
{
    const size_t end = wholeCharactersEnd(utf8, limit, length);
    std::string kept(utf8.substr(0, end));
    if (end < utf8.size())
        kept += mark;
    return kept;
}

std::vector<size_t> lineBreaks(std::string_view utf8)
{
    std::vector<size_t> breaks;
    Segmenter segmenter(utf8);
    for (size_t at = segmenter.nextLineBreak(0); at < utf8.size(); at = segmenter.nextLineBreak(at))
        breaks.push_back(at);
    return breaks;
}

namespace {

// The first line's end of the text from `start` on, over one segmenter of
// the whole text; `width` measures [start, end).
std::optional<LineEnd> lineEndFrom(Segmenter& segmenter, std::string_view utf8, size_t start, const LineRoom& room,
                                   const PrefixWidth& width, std::string_view alsoAfter)
{
    if (start >= utf8.size())
        return std::nullopt;
    const double enough = std::min(room.enough, room.most);
    auto widthTo = [&](size_t end) { return width(std::max(start, withoutTrailingBlanks(utf8, end))); };
    auto fits = [&](size_t end, double most) { return widthTo(end) <= most + kTolerance; };

    // The shortest prefix of whole characters found too wide, doubling its
    // length; the whole text when it fits.
    size_t limit = start;
    bool tooWide = false;
    for (size_t count = 64;; count *= 2) {
        for (size_t n = 0; n < count && limit < utf8.size(); ++n)
            limit = segmenter.nextCharacterEnd(limit);
        const double measured = widthTo(limit);
        if (measured > room.most + kTolerance) {
            tooWide = true;
            break;
        }
        // The whole text fits, and no place to break comes past `enough`
        // (no shorter part of it is wider): one line, found without
        // measuring its parts again, which would cost a long line of
        // characters that show nothing (as wide as nothing) dozens of
        // measures of its whole length.
        if (limit == utf8.size() && measured <= enough + kTolerance)
            return std::nullopt;
        if (limit == utf8.size())
            break;
    }

    // The places the line may end before that: where a line may break and
    // after the writer's own break characters, none where it would draw
    // nothing.
    std::vector<size_t> breaks;
    for (size_t at = segmenter.nextLineBreak(start); at < utf8.size() && at <= limit;
         at = segmenter.nextLineBreak(at))
        if (withoutTrailingBlanks(utf8, at) > start)
            breaks.push_back(at);
    if (!alsoAfter.empty()) {
        for (size_t at = start; at + 1 < utf8.size() && at < limit; ++at)
            if (alsoAfter.find(utf8[at]) != std::string_view::npos && segmenter.isCharacterEnd(at + 1))
                breaks.push_back(at + 1);
        std::sort(breaks.begin(), breaks.end());
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
    }
    const auto fitting =
        std::partition_point(breaks.begin(), breaks.end(), [&](size_t at) { return fits(at, room.most); });
    const auto pastEnough = std::partition_point(breaks.begin(), fitting, [&](size_t at) { return fits(at, enough); });
    auto endAt = [&](size_t at) { return LineEnd{std::max(start, withoutTrailingBlanks(utf8, at)), at}; };
    if (pastEnough != fitting)
        return endAt(*pastEnough);
    if (!tooWide)
        return std::nullopt;
    if (fitting != breaks.begin())
        return endAt(*(fitting - 1));

    // A word wider than the line: the whole characters that fit, at least
    // one.
    std::vector<size_t> ends;
    for (size_t at = segmenter.nextCharacterEnd(start); at < limit; at = segmenter.nextCharacterEnd(at))
        ends.push_back(at);
    const auto tooWideEnd =
        std::partition_point(ends.begin(), ends.end(), [&](size_t at) { return fits(at, room.most); });
    const size_t cut = tooWideEnd == ends.begin() ? segmenter.nextCharacterEnd(start) : *(tooWideEnd - 1);
    if (cut >= utf8.size())
        return std::nullopt;
    size_t next = cut;
    while (next < utf8.size() && (utf8[next] == ' ' || utf8[next] == '\t'))
        ++next;
    return LineEnd{cut, next};
}

} // namespace

std::optional<LineEnd> firstLineEnd(std::string_view utf8, const LineRoom& room, const PrefixWidth& width,
                                    std::string_view alsoAfter)
{
    Segmenter segmenter(utf8);
    return lineEndFrom(segmenter, utf8, 0, room, width, alsoAfter);
}

LineBreaker::LineBreaker(std::string_view utf8) : m_text(utf8), m_segmenter(std::make_unique<Segmenter>(utf8)) {}
LineBreaker::~LineBreaker() = default;
LineBreaker::LineBreaker(LineBreaker&&) noexcept = default;
LineBreaker& LineBreaker::operator=(LineBreaker&&) noexcept = default;

std::optional<LineEnd> LineBreaker::lineEnd(size_t start, const LineRoom& room, const PrefixWidth& width) const
{
    return lineEndFrom(*m_segmenter, m_text, start, room, width, {});
}

size_t segmentersOpened() { return segmentersOpenedHere; }

std::vector<std::string_view> wrapParagraph(std::string_view utf8, const LineRoom& room,
                                            const std::function<double(std::string_view)>& width)
{
    std::vector<std::string_view> lines;
    const LineBreaker breaker(utf8);
    for (size_t start = 0;;) {
        const std::optional<LineEnd> end =
            breaker.lineEnd(start, room, [&](size_t at) { return width(utf8.substr(start, at - start)); });
        if (!end) {
            lines.push_back(utf8.substr(start));
            return lines;
        }
        lines.push_back(utf8.substr(start, end->drawnEnd - start));
        start = end->next;
        if (start >= utf8.size())
            return lines;
    }
}

std::vector<std::string_view> forcedLines(std::string_view utf8)
{
    std::vector<std::string_view> lines;
    size_t begin = 0;
    for (size_t at = 0; at < utf8.size();) {
        size_t next = at + 1;
        const char c = utf8[at];
        bool ends = c == '\r' || c == '\n';
        if (c == '\r' && next < utf8.size() && utf8[next] == '\n')
            ++next;
        // U+2028 and U+2029: E2 80 A8 and E2 80 A9.
        if (c == '\xE2' && utf8.substr(at, 2) == "\xE2\x80" && at + 2 < utf8.size() &&
            (utf8[at + 2] == '\xA8' || utf8[at + 2] == '\xA9')) {
            ends = true;
            next = at + 3;
        }
        if (ends) {
            lines.push_back(utf8.substr(begin, at - begin));
            begin = next;
        }
        at = next;
    }
    lines.push_back(utf8.substr(begin));
    return lines;
}

namespace {

// Reads the paragraphs of a text character by character: the direction
// of the first strong letter of each, outside isolates.
class DirectionScan {
public:
    // Takes the character `c`; true when it ends the paragraph.
    bool take(UChar32 c)
    {
        if (c < 0)
            return false;
        switch (u_charDirection(c)) {
        case U_BLOCK_SEPARATOR:
            m_found = TextDirection::Auto;
            m_isolates = 0;
            return true;
        case U_LEFT_TO_RIGHT_ISOLATE:
        case U_RIGHT_TO_LEFT_ISOLATE:
        case U_FIRST_STRONG_ISOLATE:
            ++m_isolates;
            break;
        case U_POP_DIRECTIONAL_ISOLATE:
            if (m_isolates > 0)
                --m_isolates;
            break;
        case U_LEFT_TO_RIGHT:
            if (m_isolates == 0 && m_found == TextDirection::Auto)
                m_found = TextDirection::LeftToRight;
            break;
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
            if (m_isolates == 0 && m_found == TextDirection::Auto)
                m_found = TextDirection::RightToLeft;
            break;
        default:
            break;
        }
        return false;
    }
    bool found() const { return m_found != TextDirection::Auto; }
    TextDirection direction() const { return found() ? m_found : TextDirection::LeftToRight; }

private:
    TextDirection m_found = TextDirection::Auto;
    size_t m_isolates = 0;
};

} // namespace

TextDirection paragraphDirection(std::string_view utf8)
{
    DirectionScan scan;
    for (size_t at = 0; at < utf8.size() && !scan.found();) {
        const UChar32 c = codePointAt(utf8, at, &at);
        // A separator in the text the caller takes as one paragraph does
        // not end it.
        if (c >= 0 && u_charDirection(c) != U_BLOCK_SEPARATOR)
            scan.take(c);
    }
    return scan.direction();
}

ParagraphDirections::ParagraphDirections(std::string_view utf8) : m_text(utf8)
{
    m_starts.push_back(0);
    DirectionScan scan;
    for (size_t at = 0; at < utf8.size();) {
        const UChar32 c = codePointAt(utf8, at, &at);
        const TextDirection before = scan.direction();
        if (scan.take(c)) {
            m_directions.push_back(before);
            m_starts.push_back(at);
        }
    }
    m_directions.push_back(scan.direction());
}

TextDirection ParagraphDirections::of(std::string_view line) const
{
    const auto* first = line.data();
    if (m_text.empty() || first < m_text.data() || first > m_text.data() + m_text.size())
        return TextDirection::LeftToRight;
    const size_t offset = static_cast<size_t>(first - m_text.data());
    const auto at = std::upper_bound(m_starts.begin(), m_starts.end(), offset);
    return m_directions[static_cast<size_t>(at - m_starts.begin()) - 1];
}

std::vector<VisualCharacter> visualCharacters(std::string_view utf8, TextDirection direction)
{
    const std::vector<size_t> ends = shownCharacterEnds(utf8);
    std::vector<VisualCharacter> characters;
    characters.reserve(ends.size());
    for (size_t k = 0; k < ends.size(); ++k)
        characters.push_back({k == 0 ? 0 : ends[k - 1], ends[k], false});
    if (characters.empty())
        return characters;
    // The algorithm over UTF-16: each character takes the level of its
    // first code unit that shows something (a direction mark before a
    // letter has a level of its own).
    std::u16string utf16;
    std::vector<int32_t> unitOf(characters.size());
    for (size_t k = 0; k < characters.size(); ++k) {
        std::optional<int32_t> shown;
        for (size_t at = characters[k].begin; at < characters[k].end;) {
            const auto unit = static_cast<int32_t>(utf16.size());
            const UChar32 c = codePointAt(utf8, at, &at);
            if (!shown && !showsNothing(c))
                shown = unit;
            detail::appendUtf16(utf16, c < 0 ? 0xFFFD : static_cast<char32_t>(c));
        }
        unitOf[k] = shown.value_or(static_cast<int32_t>(utf16.size()) - 1);
    }
    UBiDi* bidi = ubidi_open();
    UErrorCode status = U_ZERO_ERROR;
    if (bidi)
        ubidi_setPara(bidi, reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()),
                      detail::paragraphLevel(direction), nullptr, &status);
    const UBiDiLevel* levels = bidi && U_SUCCESS(status) ? ubidi_getLevels(bidi, &status) : nullptr;
    if (!levels || U_FAILURE(status)) {
        if (bidi)
            ubidi_close(bidi);
        return characters;
    }
    std::vector<UBiDiLevel> characterLevels(characters.size());
    for (size_t k = 0; k < characters.size(); ++k) {
        characterLevels[k] = levels[unitOf[k]];
        characters[k].rightToLeft = (characterLevels[k] & 1) != 0;
    }
    ubidi_close(bidi);
    std::vector<int32_t> logicalOf(characters.size());
    ubidi_reorderVisual(characterLevels.data(), static_cast<int32_t>(characters.size()), logicalOf.data());
    std::vector<VisualCharacter> visual;
    visual.reserve(characters.size());
    for (const int32_t logical : logicalOf)
        visual.push_back(characters[static_cast<size_t>(logical)]);
    return visual;
}

} // namespace host
