// Splitting one line into tokens, without and with a text qualifier.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "Services/DelimitedLine.h"

namespace {

using Tokens = std::vector<std::string>;

// Builds count fields f1, f2 and so on, joined by the separator; for example, Fields(3, ';') gives
// f1;f2;f3.
std::string Fields(int count, char separator)
{
    std::string line;
    for (int i = 1; i <= count; ++i)
        line += (i > 1 ? std::string(1, separator) : "") + "f" + std::to_string(i);
    return line;
}

TEST(DelimitedLineTest, WithoutQualifierEverySeparatorCuts)
{
    struct Case {
        std::string line;
        Tokens expected;
    } cases[] = {
        {"a;b;;c", {"a", "b", "", "c"}},
        {"a", {"a"}},
        {"", {""}},
        {";", {"", ""}},
        {"'a;b';\"c\"", {"'a", "b'", "\"c\""}},
        {" x ; y ", {" x ", " y "}},
        {"Grüße;ü", {"Grüße", "ü"}},
    };
    // With qualifier 0, quotes are ordinary characters and spaces are kept, so a separator inside
    // quotes still cuts the field.
    for (const auto& c : cases)
        EXPECT_EQ(SplitDelimitedLine(c.line, ';', 0), c.expected) << c.line;
}

TEST(DelimitedLineTest, TheHundredthTokenHoldsTheRestOfALongLine)
{
    // Without a qualifier the split stops at 100 tokens. From 120 fields, tokens 0 to 98 hold f1
    // to f99, and the last holds f100 through f120 with their separators.
    const Tokens tokens = SplitDelimitedLine(Fields(120, ';'), ';', 0);
    ASSERT_EQ(tokens.size(), 100u);
    EXPECT_EQ(tokens[98], "f99");
    std::string rest = "f100";
    for (int i = 101; i <= 120; ++i)
        rest += ";f" + std::to_string(i);
    EXPECT_EQ(tokens[99], rest);
}

TEST(DelimitedLineTest, QualifiedFieldsKeepSeparatorsEmptyFieldsAndEscapedQualifiers)
{
    struct Case {
        std::string line;
        Tokens expected;
    } cases[] = {
        {"'a,b',c", {"a,b", "c"}},
        {"'x, y, z',1", {"x, y, z", "1"}},
        {"'a',,'c'", {"a", "", "c"}},
        {"'say ''hi'''", {"say 'hi'"}},
        {"''''", {"'"}},
        {"''", {""}},
        {"'", {""}},
        {"ab'c,d", {"abc", "d"}},
        {"'open,to the end", {"open,to the end"}},
        {"a,b,", {"a", "b", ""}},
        {"", {""}},
        {"plain,'q',3", {"plain", "q", "3"}},
    };
    // A qualifier that opens a field keeps separators until it closes. A doubled qualifier stands
    // for one, an unclosed one runs to the end of the line, and one in mid-field is dropped, as
    // ab'c gives abc.
    for (const auto& c : cases)
        EXPECT_EQ(SplitDelimitedLine(c.line, ',', '\''), c.expected) << c.line;
    EXPECT_EQ(SplitDelimitedLine("\"a;b\";\"c \"\"d\"\"\"", ';', '"'), (Tokens{"a;b", "c \"d\""}));
}

TEST(DelimitedLineTest, QualifiedLinesKeepAHundredTokensOfAnyLength)
{
    // With a qualifier the limit is also 100 tokens, but the hundredth holds only f100 and fields
    // 101 to 150 are dropped.
    const Tokens many = SplitDelimitedLine(Fields(150, ','), ',', '\'');
    ASSERT_EQ(many.size(), 100u);
    EXPECT_EQ(many[99], "f100");

    const std::string longField(100000, 'L');
    // The same 100000-character field is split both ways. With the qualifier its quotes are
    // removed; without one they stay and add 2 to the length.
    for (const char qualifier : {'\0', '\''}) {
        const Tokens tokens = SplitDelimitedLine("'" + longField + "',x", ',', qualifier);
        ASSERT_EQ(tokens.size(), 2u);
        EXPECT_EQ(tokens[0].size(), qualifier ? longField.size() : longField.size() + 2);
    }
}

} // namespace
