// Where UTF-8 text may be broken, by the rules of its scripts (through ICU):
// between whole characters, and where a line may end.
//
// A whole character is what a reader takes as one: a letter with its marks,
// a character with its variation selector, an emoji sequence, and a
// conjunct, whose consonants a virama (Devanagari क्ष) or an invisible
// stacker (the Khmer coeng, the Myanmar virama) joins. A cut between whole
// characters never leaves a mark, a selector or a bare virama or coeng at
// the end of a piece.
//
// A line may end where the line breaking rules allow it: after a blank,
// between ideographs, between the words of Thai, Lao, Khmer and Myanmar
// (which write no blanks between words; found by ICU's dictionaries), never
// between a character and the punctuation that closes it. A word wider than
// a line is broken between whole characters.
//
// A paragraph takes its direction once, from its first strong letter; each
// of its lines is then set in that direction, whatever letter begins it, so
// that a right-to-left paragraph's line that begins with a Latin word still
// reads from the right.
//
// Offsets are byte offsets into the UTF-8 text; a byte that begins no valid
// sequence counts as a character of its own.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// The byte offset where the whole character that begins at `at` ends
// (text.size() at the end); `at` must begin a character.
size_t nextCharacterEnd(std::string_view utf8, size_t at);

// The ends of the whole characters of `utf8`, ascending; the last is
// utf8.size() (none for empty text).
std::vector<size_t> characterEnds(std::string_view utf8);

// The ends of the whole characters of `utf8` that show something, ascending;
// the last is utf8.size() (none for empty text). A whole character that
// shows nothing of its own (made only of characters Unicode calls default
// ignorable: a word joiner, a direction mark, a soft hyphen, a variation
// selector standing alone, the Hangul filler) goes with the one before it,
// or with the one after it at the text's start; text that shows nothing at
// all is one. A comb field gives each a cell, and a field's /MaxLen counts
// them.
std::vector<size_t> shownCharacterEnds(std::string_view utf8);

// How the length of a text is counted where it is cut: in bytes, or in
// code points (every byte that does not continue a UTF-8 sequence begins
// one).
enum class TextLength { Bytes, CodePoints };

// Where `utf8` is cut to be at most `limit` long: the end of its longest
// beginning of whole characters that is, utf8.size() when the whole text
// is. The cut leaves no letter without its marks, no emoji sequence, flag
// or conjunct in part. A first character longer than `limit` alone (a
// letter under hundreds of marks) is cut between its code points rather
// than lost. Only the beginning it keeps and the character after it are
// read, so that cutting a huge text costs what its kept part costs: every
// value a report line or a message shows cut goes through here.
size_t wholeCharactersEnd(std::string_view utf8, size_t limit, TextLength length = TextLength::Bytes);
// `utf8` whole when it is within `limit`, else its beginning of whole
// characters within it (wholeCharactersEnd) followed by `mark`: a name a
// message quotes ("..." where it is cut).
std::string shortened(std::string_view utf8, size_t limit, TextLength length, std::string_view mark);

// The offsets, ascending, where a new line may begin within `utf8`: never 0
// nor utf8.size(). Blanks before an offset stay at the end of the line
// before it.
std::vector<size_t> lineBreaks(std::string_view utf8);

// How wide a line may be, in the units of the writer's width function.
struct LineRoom {
    // No line is wider, unless one whole character alone is.
    double most = 0;
    // A line may end at the first place it may break once it is wider than
    // this (a report's ragged right); at most `most`. When it equals `most`
    // every line is as long as fits.
    double enough = 0;
    static LineRoom upTo(double most) { return {most, most}; }
};

// Where the first line of a text ends.
struct LineEnd {
    // The end of what the line draws: the blanks before the break are left
    // out (they stand at the end of the line and show nothing).
    size_t drawnEnd = 0;
    // Where the next line begins.
    size_t next = 0;
};

// The width of the text's bytes [0, end) as the writer draws them.
using PrefixWidth = std::function<double(size_t end)>;

// Where the first line of `utf8` ends in `room`: at the first break past
// `room.enough` that fits `room.most`, else at the last break that fits,
// else (a word wider than the line) after the whole characters that fit,
// at least one. Also after each of `alsoAfter`'s ASCII characters (a
// report's "/" and "_" in paths and names). Nothing when the whole text
// fits and no break comes past `enough`.
//
// Only prefixes about as long as a line are measured, so that a long text
// costs what its lines cost.
std::optional<LineEnd> firstLineEnd(std::string_view utf8, const LineRoom& room, const PrefixWidth& width,
                                    std::string_view alsoAfter = {});

// `utf8` (one paragraph: the caller cuts at its line breaks) broken into
// lines that fit `room`: each line's text as drawn, the blanks at its break
// left out. An empty text is one empty line.
std::vector<std::string_view> wrapParagraph(std::string_view utf8, const LineRoom& room,
                                            const std::function<double(std::string_view)>& width);

// The text's lines as its forced line ends make them: CR LF, CR, LF, the
// line separator U+2028 and the paragraph separator U+2029 each end a line
// (an empty one where two follow each other). A text without any is one
// line.
std::vector<std::string_view> forcedLines(std::string_view utf8);

// The direction a paragraph's lines are set in. `Auto` leaves it to each
// line: that of the line's own first strong letter.
enum class TextDirection { Auto, LeftToRight, RightToLeft };

// The direction of `utf8` taken as one paragraph: that of its first strong
// letter (Latin, Greek, ... left to right; Hebrew, Arabic, ... right to
// left), what stands between an isolate and its end skipped; left to right
// when it has none.
TextDirection paragraphDirection(std::string_view utf8);

// The direction of each paragraph of a text, found once for each, for a
// writer that breaks the text into lines that are views into it. A
// paragraph ends at a paragraph separator (CR, LF, U+2029 and the like); a
// line separator (U+2028) ends a line within its paragraph.
class ParagraphDirections {
public:
    explicit ParagraphDirections(std::string_view utf8);
    // The direction of the paragraph that holds `line`, a view into the
    // text; left to right for a view outside it.
    TextDirection of(std::string_view line) const;

private:
    std::string_view m_text;
    // Where each paragraph begins, ascending, and its direction.
    std::vector<size_t> m_starts;
    std::vector<TextDirection> m_directions;
};

// One whole character of a line where the bidirectional algorithm sets it:
// its bytes, and whether it stands in a right-to-left run (drawn mirrored
// where it has a mirror image, such as a parenthesis).
struct VisualCharacter {
    size_t begin = 0;
    size_t end = 0;
    bool rightToLeft = false;
};

// The characters of one line that show something (shownCharacterEnds),
// left to right as the line is drawn in its paragraph's `direction`, each
// in the run of its first character that shows something.
std::vector<VisualCharacter> visualCharacters(std::string_view utf8, TextDirection direction = TextDirection::Auto);

// The places where lines of one paragraph may end, found as far as they are
// asked for and kept: for a writer that wraps the same paragraph line by
// line, or again at other widths (a field trying sizes until its value
// fits), so that each place is looked for once. One thread at a time.
class LineBreaker {
public:
    // `utf8` must outlive the breaker.
    explicit LineBreaker(std::string_view utf8);
    ~LineBreaker();
    LineBreaker(LineBreaker&&) noexcept;
    LineBreaker& operator=(LineBreaker&&) noexcept;

    std::string_view text() const { return m_text; }
    // Where the line that begins at `start` (0, or where a line before it
    // ended) ends in `room`, by the rules of firstLineEnd, over the places
    // found in the whole paragraph; offsets are those of the paragraph.
    // `width` measures the bytes [start, end).
    std::optional<LineEnd> lineEnd(size_t start, const LineRoom& room, const PrefixWidth& width) const;

    class Segmenter;

private:
    std::string_view m_text;
    std::unique_ptr<Segmenter> m_segmenter;
};

// How many texts this thread has begun to look for breaks in (each is read
// by ICU's break iterators on its own): for tests that check that a wrap
// looks for each paragraph's breaks once.
size_t segmentersOpened();

} // namespace host
