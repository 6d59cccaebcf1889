// Telling UTF-8 with stray bytes from 8-bit text of an older encoding, and
// decoding UTF-8 that comes in pieces.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "Services/Utf8Text.h"

namespace {

TEST(Utf8Text, StrayBytesDoNotMakeUtf8TextAnOlderEncoding)
{
    struct Case {
        std::string bytes;
        EightBitText kind;
    } cases[] = {
        {"", EightBitText::Utf8},
        {"plain ASCII", EightBitText::Utf8},
        {"caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80", EightBitText::Utf8},
        {"caf\xE9", EightBitText::OlderEncoding},
        {"\x93quoted\x94 \x80 5", EightBitText::OlderEncoding},
        {"caf\xC3\xA9 and one \xFF", EightBitText::Utf8WithFaults},
        {"\xFF" " first, then \xCE\x95", EightBitText::Utf8WithFaults},
        // Overlong forms, surrogates and code points past U+10FFFF are no
        // UTF-8 characters.
        {"\xC0\xAF", EightBitText::OlderEncoding},
        {"\xE0\x80\xAF", EightBitText::OlderEncoding},
        {"\xED\xA0\x80", EightBitText::OlderEncoding},
        {"\xF4\x90\x80\x80", EightBitText::OlderEncoding},
        {"\xC3", EightBitText::OlderEncoding},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyEightBitText(c.bytes), c.kind) << c.bytes;
}

TEST(Utf8Text, PiecesCutInsideACharacterDecodeAsTheWhole)
{
    const QByteArray whole("a\xCE\x95\xE4\xB8\xAD\xF0\x9F\x98\x80z\xFF" "b");
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        Utf8PieceDecoder decoder;
        std::vector<Utf8PieceDecoder::Fault> first, second;
        QString text = decoder.Decode(whole.left(cut), false, first);
        text += decoder.Decode(whole.mid(cut), true, second);
        EXPECT_EQ(text, QString::fromUtf8("a\xCE\x95\xE4\xB8\xAD\xF0\x9F\x98\x80z\xEF\xBF\xBD" "b")) << cut;
        ASSERT_EQ(first.size() + second.size(), 1u) << cut;
        EXPECT_EQ((first.empty() ? second : first).front().byte, 0xFF) << cut;
        EXPECT_TRUE(decoder.SawMultibyte());
    }
    // A character left open at the very end is a fault.
    Utf8PieceDecoder decoder;
    std::vector<Utf8PieceDecoder::Fault> faults;
    EXPECT_EQ(decoder.Decode(QByteArray("ok\xE4\xB8"), true, faults), QString::fromUtf8("ok\xEF\xBF\xBD\xEF\xBF\xBD"));
    ASSERT_EQ(faults.size(), 2u);
    EXPECT_EQ(faults[0].at, 2);
    EXPECT_EQ(faults[1].at, 3);
}

// U+FEFF in a text is a character of it: a file's byte-order mark is taken
// off by the reader of the file, never by the decoding of a piece (a name
// of that one character would otherwise be an empty name).
TEST(Utf8Text, AZeroWidthNoBreakSpaceIsKeptWhereverAPieceStarts)
{
    const QString mark(QChar(0xFEFF));
    struct Case {
        QByteArray first, second;
        QString text;
    } cases[] = {
        {"\xEF\xBB\xBF", "", mark},
        {"\xEF\xBB\xBF" "a", "", mark + u'a'},
        {"a\xFF\xEF\xBB\xBF", "", u'a' + QString(QChar::ReplacementCharacter) + mark},
        {"a", "\xEF\xBB\xBF" "b", u'a' + mark + u'b'},
        {"a\xEF", "\xBB\xBF", u'a' + mark},
    };
    for (const Case& c : cases) {
        Utf8PieceDecoder decoder;
        std::vector<Utf8PieceDecoder::Fault> faults;
        QString text = decoder.Decode(c.first, c.second.isEmpty(), faults);
        if (!c.second.isEmpty())
            text += decoder.Decode(c.second, true, faults);
        EXPECT_EQ(text, c.text) << c.first.toHex().toStdString() << " " << c.second.toHex().toStdString();
    }
}

} // namespace
