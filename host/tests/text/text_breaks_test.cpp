// Whole characters and line breaks of every script, and lines wrapped to a
// width: a line never wider than its room, broken only where its script
// allows.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "CharactersAcrossCuts.h"
#include "host/text_breaks.h"

using namespace host;

namespace {

// The text cut at `ends`, joined with "|".
std::string Cut(const std::string& text, const std::vector<size_t>& ends)
{
    std::string out;
    size_t from = 0;
    for (const size_t end : ends) {
        if (!out.empty())
            out += "|";
        out += text.substr(from, end - from);
        from = end;
    }
    return out;
}

std::vector<size_t> WithEnd(std::vector<size_t> breaks, size_t end)
{
    breaks.push_back(end);
    return breaks;
}

// Each code point counts one unit of width.
double CodePoints(std::string_view text)
{
    double count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            count += 1;
    return count;
}

} // namespace

TEST(TextBreaks, WholeCharactersKeepMarksSelectorsSequencesAndConjuncts)
{
    const struct {
        const char* what;
        std::string text;
        std::string cut;
    } cases[] = {
        {"letters with combining accents", "e\xCC\x81" "a", "e\xCC\x81|a"},
        {"an ideograph with its variation selector", "\xE8\x91\x9B\xF3\xA0\x84\x80" "x", "\xE8\x91\x9B\xF3\xA0\x84\x80|x"},
        {"a Mongolian letter with its free variation selector",
         "\xE1\xA0\xA0\xE1\xA0\x8B\xE1\xA0\xA1", "\xE1\xA0\xA0\xE1\xA0\x8B|\xE1\xA0\xA1"},
        {"a woman technologist of one skin tone",
         "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBE\xE2\x80\x8D\xF0\x9F\x92\xBB" "a",
         "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBE\xE2\x80\x8D\xF0\x9F\x92\xBB|a"},
        // क्ष: ka, virama, ssa make one character.
        {"a Devanagari conjunct", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBE" "a",
         "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xBE|a"},
        // ខ្មែរ: kha, coeng, mo, vowel sign, ro.
        {"a Khmer consonant with the coeng", "\xE1\x9E\x81\xE1\x9F\x92\xE1\x9E\x98\xE1\x9F\x82\xE1\x9E\x9A",
         "\xE1\x9E\x81\xE1\x9F\x92\xE1\x9E\x98\xE1\x9F\x82|\xE1\x9E\x9A"},
        {"a byte that begins no character", "a\xFF" "b", "a|\xFF|b"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cut(c.text, characterEnds(c.text)), c.cut) << c.what;
        EXPECT_EQ(nextCharacterEnd(c.text, 0), characterEnds(c.text).front()) << c.what;
    }
    EXPECT_TRUE(characterEnds("").empty());
}

// A text cut to a limit, in bytes or in code points, keeps its whole
// characters that fit: never a letter without its accent, part of an
// emoji sequence, half a conjunct or one letter of a flag.
TEST(TextBreaks, ACutKeepsTheWholeCharactersWithinItsLimit)
{
    for (const testsupport::CharacterAcrossCuts& c : testsupport::charactersAcrossCuts()) {
        SCOPED_TRACE(c.what);
        const testsupport::NameAcrossCuts made = testsupport::nameAcrossCuts(c);
        EXPECT_EQ(wholeCharactersEnd(made.name, 60, TextLength::CodePoints), made.keptAt60.size());
        EXPECT_EQ(wholeCharactersEnd(made.name, 100, TextLength::CodePoints), made.keptAt100.size());
        const size_t before = made.keptAt60.size();
        for (size_t inside = 1; inside < c.character.size(); ++inside)
            EXPECT_EQ(wholeCharactersEnd(made.name, before + inside), before) << inside << " bytes of it";
        EXPECT_EQ(wholeCharactersEnd(made.name, before + c.character.size()), before + c.character.size());
    }
    std::string heavy = "a";
    for (int i = 0; i < 10; ++i)
        heavy += "\xCC\x81";
    const struct {
        const char* what;
        std::string text;
        size_t limit;
        TextLength length;
        size_t end;
    } cases[] = {
        {"a text within its limit", "short", 5, TextLength::Bytes, 5},
        {"Greek within its code points", "\xCE\xB1\xCE\xB2", 2, TextLength::CodePoints, 4},
        {"an empty text", "", 3, TextLength::Bytes, 0},
        {"a limit of nothing", "abc", 0, TextLength::CodePoints, 0},
        // One letter under more marks than the limit holds is cut between
        // its code points rather than lost.
        {"a letter under many marks, by bytes", heavy, 4, TextLength::Bytes, 3},
        {"a letter under many marks, by code points", heavy, 3, TextLength::CodePoints, 5},
        {"a byte that begins no character", "ab\xFF" "cd", 3, TextLength::Bytes, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(wholeCharactersEnd(c.text, c.limit, c.length), c.end) << c.what;
}

// A cut reads what it keeps and the character after it, no further: the
// text below goes on past a page that may not be read, and a cut that
// looked at the whole text would end the process there.
TEST(TextBreaks, ACutReadsNoFurtherThanTheBeginningItKeeps)
{
    EXPECT_EXIT(
        {
            const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
            void* mapped = ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (mapped == MAP_FAILED)
                std::exit(2);
            char* memory = static_cast<char*>(mapped);
            std::string pattern = "Name ";
            for (const testsupport::CharacterAcrossCuts& c : testsupport::charactersAcrossCuts())
                pattern += c.character;
            for (size_t at = 0; at < page; at += pattern.size())
                std::memcpy(memory + at, pattern.data(), std::min(pattern.size(), page - at));
            ::mprotect(memory + page, page, PROT_NONE);
            const std::string_view readable(memory, page);
            const std::string_view huge(memory, page + (size_t(1) << 20));
            bool same = true;
            for (const TextLength length : {TextLength::Bytes, TextLength::CodePoints})
                for (const size_t limit : {size_t(60), size_t(100), size_t(1000)})
                    same = same && wholeCharactersEnd(huge, limit, length) == wholeCharactersEnd(readable, limit, length);
            std::exit(same ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(TextBreaks, LinesBreakWhereTheirScriptAllows)
{
    const struct {
        const char* what;
        std::string text;
        std::string cut;
    } cases[] = {
        {"blanks stay with the word before", "one two  three", "one |two  |three"},
        {"a word is not cut before its closing punctuation", "(yes), no", "(yes), |no"},
        {"ideographs each", "\xE4\xB8\xAD\xE6\x96\x87\xE3\x80\x82", "\xE4\xB8\xAD|\xE6\x96\x87\xE3\x80\x82"},
        // ภาษาไทย ง่าย: Thai, then "easy"; no blanks between Thai words.
        {"Thai by its words", "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2",
         "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2|\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cut(c.text, WithEnd(lineBreaks(c.text), c.text.size())), c.cut) << c.what;
}

TEST(TextBreaks, WrappedLinesFitTheirRoomAndEndWhereALineMay)
{
    // ภาษาไทย twelve times: Thai words without blanks.
    const std::string thai = "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2";
    std::string thaiText;
    for (int i = 0; i < 12; ++i)
        thaiText += thai;
    const struct {
        const char* what;
        std::string text;
        double room;
        std::vector<std::string> lines;
    } cases[] = {
        {"words to the last that fits", "aa bb cc dd", 5, {"aa bb", "cc dd"}},
        {"a word wider than the line by whole characters", "abcdefg h", 3, {"abc", "def", "g h"}},
        {"a conjunct is not cut", "\xE0\xA4\x95\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", 3,
         {"\xE0\xA4\x95", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7"}},
        {"one character wider than the line stands alone", "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7x", 1,
         {"\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", "x"}},
        {"empty text", "", 4, {""}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> lines = wrapParagraph(c.text, LineRoom::upTo(c.room), CodePoints);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << c.what;
    }

    // Thai in a room of 10 code points: every line fits and ends at a word.
    const std::vector<size_t> words = lineBreaks(thaiText);
    size_t at = 0;
    for (const std::string_view line : wrapParagraph(thaiText, LineRoom::upTo(10), CodePoints)) {
        EXPECT_LE(CodePoints(line), 10);
        at += line.size();
        if (at < thaiText.size())
            EXPECT_NE(std::find(words.begin(), words.end(), at), words.end()) << "a line ends inside a word at " << at;
    }
    EXPECT_EQ(at, thaiText.size());
}

TEST(TextBreaks, ARaggedRightEndsAtTheFirstBreakPastEnough)
{
    const std::string text = "aaa bbb ccc ddd";
    const auto width = [&](size_t end) { return CodePoints(std::string_view(text).substr(0, end)); };
    // Past 4 units, the break after "bbb" is the first: the line ends there
    // though "ccc" would fit too.
    std::optional<LineEnd> end = firstLineEnd(text, {12, 4}, width);
    ASSERT_TRUE(end);
    EXPECT_EQ(text.substr(0, end->drawnEnd), "aaa bbb");
    EXPECT_EQ(text.substr(end->next), "ccc ddd");
    // No break past 20 and the whole text fits: the line goes on.
    EXPECT_FALSE(firstLineEnd(text, LineRoom::upTo(20), width));
    // A writer's own break characters.
    const std::string path = "/folder/sub/file";
    end = firstLineEnd(path, LineRoom::upTo(12), [&](size_t e) { return CodePoints(path.substr(0, e)); }, "/");
    ASSERT_TRUE(end);
    EXPECT_EQ(path.substr(0, end->drawnEnd), "/folder/sub/");
}

// The forced line ends cut a text into lines wherever they stand; a pair
// of them makes an empty line between.
TEST(TextBreaks, ForcedLineEndsCutTheText)
{
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"one line", {"one line"}},
        {"", {""}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"here\xE2\x80\xA8sep\xE2\x80\xA9para", {"here", "sep", "para"}},
        {"a\n\nb\r\n", {"a", "", "b", ""}},
        // Other characters of that block, and a stray E2 byte, are text.
        {"x\xE2\x80\xA7y\xE2", {"x\xE2\x80\xA7y\xE2"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const std::string_view line : forcedLines(c.text))
            lines.emplace_back(line);
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

// A paragraph's direction is its first strong letter's, whatever stands
// before it (digits, punctuation, an isolate) and whatever letter begins a
// later line; each paragraph finds its own, a line separator does not end
// one.
TEST(TextBreaks, AParagraphTakesTheDirectionOfItsFirstStrongLetter)
{
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D";   // shalom
    const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7"; // marhaba
    const std::string lri = "\xE2\x81\xA6", pdi = "\xE2\x81\xA9";
    const struct {
        std::string text;
        TextDirection direction;
    } cases[] = {
        {"ACME Ltd. " + hebrew, TextDirection::LeftToRight},
        {"2024, " + hebrew + " ACME", TextDirection::RightToLeft},
        {"(" + arabic + ") ACME", TextDirection::RightToLeft},
        {lri + "ACME" + pdi + " " + hebrew, TextDirection::RightToLeft},
        {"12 + 3", TextDirection::LeftToRight},
        {"", TextDirection::LeftToRight},
        // The writer takes the whole text as one paragraph.
        {"\n" + hebrew, TextDirection::RightToLeft},
    };
    for (const auto& c : cases)
        EXPECT_EQ(paragraphDirection(c.text), c.direction) << c.text;

    const std::string text = hebrew + " 15 ACME\xE2\x80\xA8" + "ACME " + hebrew + "\r\n" + "ACME " + hebrew +
                             "\xE2\x80\xA9" + "15 " + arabic + "\n";
    const ParagraphDirections directions(text);
    const std::vector<std::string_view> lines = forcedLines(text);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(directions.of(lines[0]), TextDirection::RightToLeft);
    EXPECT_EQ(directions.of(lines[1]), TextDirection::RightToLeft) << "after a line separator, the same paragraph";
    EXPECT_EQ(directions.of(lines[2]), TextDirection::LeftToRight);
    EXPECT_EQ(directions.of(lines[3]), TextDirection::RightToLeft);
    EXPECT_EQ(directions.of(lines[4]), TextDirection::LeftToRight) << "the empty last line";
    // A line wrapped from within a paragraph, beginning with a Latin word.
    EXPECT_EQ(directions.of(lines[1].substr(5)), TextDirection::RightToLeft);
    EXPECT_EQ(directions.of(std::string_view("ACME")), TextDirection::LeftToRight) << "not a view into the text";
}

// A line's whole characters left to right as drawn: a right-to-left
// paragraph's line reads from the right, its numbers and Latin words left
// to right within it; marks stay with their letters.
TEST(TextBreaks, VisualCharactersFollowTheParagraphsDirection)
{
    const std::string shin = "\xD7\xA9", lamed = "\xD7\x9C", vav = "\xD7\x95", mem = "\xD7\x9D";
    const std::string shinWithPoint = shin + "\xD7\x81";
    const struct {
        std::string text;
        TextDirection direction;
        std::vector<std::string> visual; // "<" marks a character in a right-to-left run
    } cases[] = {
        {shin + lamed + vav + mem + "12", TextDirection::Auto, {"1", "2", "<" + mem, "<" + vav, "<" + lamed, "<" + shin}},
        {"AB " + shin + lamed, TextDirection::RightToLeft, {"<" + lamed, "<" + shin, "< ", "A", "B"}},
        {"AB " + shin + lamed, TextDirection::Auto, {"A", "B", " ", "<" + lamed, "<" + shin}},
        {"(" + shinWithPoint + ")", TextDirection::Auto, {"<)", "<" + shinWithPoint, "<("}},
        {"", TextDirection::RightToLeft, {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> visual;
        for (const VisualCharacter& character : visualCharacters(c.text, c.direction))
            visual.push_back((character.rightToLeft ? "<" : "") + c.text.substr(character.begin, character.end - character.begin));
        EXPECT_EQ(visual, c.visual) << c.text;
    }
}

// One breaker wraps a paragraph again and again at other widths, from its
// start each time, as a field's automatic size does: the places it kept
// from a wider or narrower wrap give the lines a fresh wrap gives.
TEST(TextBreaks, ABreakerWrapsItsParagraphAgainAtOtherWidths)
{
    // ภาษาไทย, क्षत्रिय (conjuncts) and Latin words, eight times.
    std::string text;
    for (int i = 0; i < 8; ++i)
        text += "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2"
                "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7\xE0\xA4\xA4\xE0\xA5\x8D\xE0\xA4\xB0\xE0\xA4\xBF\xE0\xA4\xAF"
                " quick brown foxes ";
    const LineBreaker breaker(text);
    for (const double room : {12.0, 3.0, 40.0, 1.0, 12.0, 7.5}) {
        std::vector<std::string> lines;
        for (size_t start = 0;;) {
            const std::optional<LineEnd> end = breaker.lineEnd(start, LineRoom::upTo(room), [&](size_t at) {
                return CodePoints(std::string_view(text).substr(start, at - start));
            });
            lines.push_back(text.substr(start, end ? end->drawnEnd - start : std::string::npos));
            if (!end)
                break;
            start = end->next;
        }
        const std::vector<std::string_view> fresh = wrapParagraph(text, LineRoom::upTo(room), CodePoints);
        EXPECT_EQ(lines, std::vector<std::string>(fresh.begin(), fresh.end())) << "room " << room;
        EXPECT_GT(lines.size(), 2u) << "room " << room;
    }
}

