/*
 * Tests the host's text conversions. Cutting UTF-8 to a byte budget never splits a character or
 * separates a letter from its combining mark. PDF text strings decode from PDFDocEncoding or
 * UTF-16BE and encode back with PDFDocEncoding preferred. In-place conversion is bounded by the
 * input size. Malformed UTF-8 is replaced, and conversion to WinAnsi is lossy. Each test feeds
 * literal byte strings and compares exact byte results.
 */
#include <gtest/gtest.h>

#include "host/text.h"

using namespace host;

TEST(Text, PrefixNeverCutsACharacter)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC"; // a é €
    // The three characters take 1, 2 and 3 bytes. A budget of 2 ends inside the second character,
    // so only "a" is kept. Budgets of 3 and 4 take through the second character, 5 still ends
    // inside the third, and 6 or more take the whole string.
    const struct { size_t bytes; const char* expected; } cases[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "a\xC3\xA9"}, {5, "a\xC3\xA9"}, {6, "a\xC3\xA9\xE2\x82\xAC"}, {60, "a\xC3\xA9\xE2\x82\xAC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(utf8Prefix(text, c.bytes), c.expected) << c.bytes;
    // A letter keeps its combining mark: "a" and "é" as e + U+0301.
    const std::string decomposed = "ae\xCC\x81";
    // The bytes are "a", "e" and a two-byte mark. A budget of 2 would fit "ae", but keeping "e"
    // without its mark would change the letter, so "e" is dropped as well; a budget of 3 still
    // ends inside the mark.
    for (const size_t bytes : {2, 3})
        EXPECT_EQ(utf8Prefix(decomposed, bytes), "a") << bytes;
    // Four bytes cover the letter and its whole mark, so the entire string comes back.
    EXPECT_EQ(utf8Prefix(decomposed, 4), decomposed);
}

TEST(Text, PdfStringsDecodeFromBothEncodings)
{
    EXPECT_EQ(pdfTextToUtf8("Caf\xE9"), "Caf\xC3\xA9");                           // PDFDocEncoding é
    EXPECT_EQ(pdfTextToUtf8("\x80"), "\xE2\x80\xA2");                               // bullet
    // FE FF at the start selects UTF-16BE, and each following byte pair is one code unit. The
    // length is passed explicitly because the string contains a zero byte.
    EXPECT_EQ(pdfTextToUtf8(std::string("\xFE\xFF\x00\x41\x04\x16", 6)), "A\xD0\x96"); // UTF-16BE
    // A leading UTF-8 byte order mark is not carried into the result.
    EXPECT_EQ(pdfTextToUtf8("\xEF\xBB\xBFok"), "ok");
}

TEST(Text, EncodingPrefersPdfDocAndFallsBackToUtf16)
{
    EXPECT_EQ(utf8ToPdfText("Caf\xC3\xA9"), "Caf\xE9");
    const std::string cyrillic = utf8ToPdfText("\xD0\x96");
    // A character with no PDFDocEncoding code switches the whole string to UTF-16BE behind the FE
    // FF marker.
    EXPECT_EQ(cyrillic, std::string("\xFE\xFF\x04\x16", 4));
    // The round trip must return the input unchanged, including the empty string and mixed text
    // that needs UTF-16.
    for (const char* text : {"plain", "Caf\xC3\xA9", "\xD0\x96 and \xE2\x82\xAC", ""})
        EXPECT_EQ(pdfTextToUtf8(utf8ToPdfText(text)), text);
}

TEST(Text, HostConversionWritesAtMostTheInputSize)
{
    // Three PDFDocEncoding bytes "é€x" become five UTF-8 bytes: only whole
    // characters that fit in three bytes are written.
    char buffer[3] = {'\xE9', '\xA0', 'x'};
    // Input and output are the same buffer, so the conversion runs in place.
    const size_t written = convertToHostEncoding(buffer, sizeof buffer, buffer);
    // After the first character's two bytes, the next character does not fit in the one byte left.
    // Writing stops there, and the "x" is not written either.
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(std::string(buffer, written), "\xC3\xA9");
}

TEST(Text, MalformedUtf8IsReplacedNotKept)
{
    // An invalid byte becomes U+FFFD (EF BF BD in UTF-8), and the valid bytes around it are kept.
    EXPECT_EQ(utf8Sanitized("a\xFF" "b"), "a\xEF\xBF\xBD" "b");
    // A lead byte cut off at the end of the input is also replaced.
    EXPECT_EQ(utf8Sanitized("\xC3"), "\xEF\xBF\xBD");
    // An overlong two-byte sequence yields one replacement per byte, not one for the pair.
    EXPECT_EQ(ASText::fromUtf8("x\xC0\xAFy").utf8(), "x\xEF\xBF\xBD\xEF\xBF\xBDy"); // overlong form
}

TEST(Text, WinAnsiTakesLatinLettersAndMarksTheRest)
{
    EXPECT_EQ(utf8ToWinAnsi("Hello"), "Hello");
    EXPECT_EQ(utf8ToWinAnsi("caf\xC3\xA9 \xE2\x82\xAC 5"), "caf\xE9 \x80 5");
    // Characters that have no WinAnsi code become "?".
    EXPECT_EQ(utf8ToWinAnsi("\xE4\xB8\xAD"), "?");
    // Malformed bytes also become "?" here rather than U+FFFD.
    EXPECT_EQ(utf8ToWinAnsi("a\xFF" "b"), "a?b");
}
