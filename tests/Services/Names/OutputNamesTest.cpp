// The one output-name cleaner: what each rule keeps, names cut to what a
// file system takes, and long values in messages. (The split's, the page
// marks' and the mail merge's names from the same titles: tests/SM/Split.)
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "CharactersAcrossCuts.h"
#include "Libraries/Corvale/Run/MissingCharacters.h"
#include "Services/OutputNames.h"
#include "host/quoted_value.h"

namespace {

using outputname::CleanOutputName;
using outputname::Rules;

TEST(OutputNames, EachRuleKeepsItsOwnPunctuationAndNoNameIsHidden)
{
    struct Case {
        const char* text;
        Rules rules;
        const char* name;
    } cases[] = {
        {"Chapter 1.2 (draft)", Rules::Plain, "Chapter 1.2 (draft)"},
        {"Chapter 1.2 (draft)", Rules::NoFullStops, "Chapter 1_2 (draft)"},
        {"Chapter 1.2 (draft)", Rules::PortableAscii, "Chapter_1.2_(draft)"},
        {"a;b`c", Rules::Plain, "a;b`c"},
        {"a;b`c", Rules::PortableAscii, "a_b_c"},
        // Blanks of every script are blanks.
        {"no\xC2\xA0" "break\xE3\x80\x80wide", Rules::PortableAscii, "no_break_wide"},
        {"no\xC2\xA0" "break", Rules::Plain, "no\xC2\xA0" "break"},
        {".env", Rules::Plain, "_env"},
        {"../x", Rules::Plain, "_._x"},
        {"..", Rules::PortableAscii, "_."},
        {"", Rules::Plain, ""},
        // A name of one U+FEFF is that character, not an empty name.
        {"\xEF\xBB\xBF", Rules::Plain, "\xEF\xBB\xBF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CleanOutputName(c.text, c.rules), c.name) << c.text;
}

TEST(OutputNames, NamesAreCutByWholeCharactersToTheirRoom)
{
    struct Case {
        std::string stem;
        size_t bytes;
        std::string fitted;
        bool cut;
    } cases[] = {
        {"short", 10, "short", false},
        {"exactly", 7, "exactly", false},
        {"abcdef", 4, "abcd", true},
        // Thai letters are three bytes; a cut never splits one.
        {"\xE0\xB8\x81\xE0\xB8\x82\xE0\xB8\x83", 8, "\xE0\xB8\x81\xE0\xB8\x82", true},
        // A letter keeps its mark, an emoji its selector, a family its
        // joined members.
        {"ae\xCC\x81", 2, "a", true},
        {"x\xE2\x9D\xA4\xEF\xB8\x8F", 5, "x", true},
        {"x\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9", 11, "x", true},
        // A conjunct keeps its consonants: क्ष, and ក្ស with the coeng.
        {"x\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7", 9, "x", true},
        {"x\xE1\x9E\x80\xE1\x9F\x92\xE1\x9E\x9F", 9, "x", true},
    };
    for (const Case& c : cases) {
        std::string stem = c.stem;
        EXPECT_EQ(outputname::FitToBytes(stem, c.bytes), c.cut) << c.stem;
        EXPECT_EQ(stem, c.fitted) << c.stem;
    }
    // One letter under more marks than the room holds is cut between its
    // code points rather than lost.
    std::string heavy = "a";
    for (int i = 0; i < 200; ++i)
        heavy += "\xCC\x81";
    EXPECT_TRUE(outputname::FitToBytes(heavy, 11));
    EXPECT_EQ(heavy, "a\xCC\x81\xCC\x81\xCC\x81\xCC\x81\xCC\x81");
}

TEST(OutputNames, LongValuesAreQuotedByTheirFirstHundredCharacters)
{
    EXPECT_EQ(outputname::Quoted("short"), "\"short\"");
    const std::string hundred(100, 'x');
    EXPECT_EQ(outputname::Quoted(hundred), "\"" + hundred + "\"");
    EXPECT_EQ(outputname::Quoted(std::string(40000, 'x')), "\"" + hundred + "\u2026\"");
    std::string thai;
    for (int i = 0; i < 150; ++i)
        thai += "\xE0\xB8\x81";
    const std::string quoted = outputname::Quoted(thai);
    EXPECT_EQ(quoted, "\"" + thai.substr(0, 300) + "\u2026\"");
}

// Every way a message quotes a long name cuts it between whole characters:
// the hundred code points of a listed value, the sixty of a place where a
// character no font has stands, the hundred of a value a setting refuses.
TEST(OutputNames, QuotedNamesAreCutBetweenWholeCharacters)
{
    for (const testsupport::CharacterAcrossCuts& c : testsupport::charactersAcrossCuts()) {
        SCOPED_TRACE(c.what);
        const testsupport::NameAcrossCuts made = testsupport::nameAcrossCuts(c);
        EXPECT_EQ(outputname::Quoted(made.name), "\"" + made.keptAt100 + "\u2026\"");
        EXPECT_EQ(run::MissingCharacters::Quoted(made.name), "\"" + made.keptAt60 + "...\"");
        EXPECT_EQ(host::quotedExcerpt(made.name).rfind(made.keptAt100 + "... (", 0), 0u)
            << host::quotedExcerpt(made.name);
    }
}

// A name listed in a message keeps to its place in the line: its line
// breaks and other control characters are written out.
TEST(OutputNames, NamesInAMessageHaveTheirControlCharactersWrittenOut)
{
    EXPECT_EQ(outputname::QuotedList({"c\rr.pdf", "a.pdf: done\nb.pdf", "tab\tx.pdf", "esc\x1b[31m\xc2\x9b.pdf"}),
              "\"c\\rr.pdf\", \"a.pdf: done\\nb.pdf\", \"tab\\tx.pdf\" and \"esc\\x1b[31m\\u009b.pdf\"");
    // Cut after a hundred characters, an escape is never cut in two.
    EXPECT_EQ(outputname::Quoted(std::string(99, 'x') + "\n" + std::string(10, 'y')),
              "\"" + std::string(99, 'x') + "\\n\u2026\"");
}

} // namespace
