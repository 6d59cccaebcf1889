// Texts between the plug-in's 8-bit strings (UTF-8), host text objects and
// PDF text strings.
#include <gtest/gtest.h>
#include <string>

#include "Libraries/Corvale/Utilities/TextHelpers.h"

namespace {

TEST(HostTextTest, TextObjectsRoundTrip)
{
    const host::ASText text = PIASTextFromString("Grüße, 1€");
    EXPECT_EQ(text.utf8(), "Grüße, 1€");
    EXPECT_STREQ(PIStringFromASText(&text), "Grüße, 1€");
    EXPECT_TRUE(PIStringFromASText(nullptr).IsEmpty());
}

TEST(HostTextTest, PdfTextComesOutInTheHostEncodingWithinItsSize)
{
    struct Case {
        const char* name;
        std::string pdfBytes;
        const char* expected;
    } cases[] = {
        {"ASCII fills all bytes", "Chapter 1", "Chapter 1"},
        {"UTF-16 shrinks", std::string("\xFE\xFF\x00\x41\x00\xE9", 6), "A\xC3\xA9"},
        // PDFDocEncoding é needs two UTF-8 bytes: only whole characters fit.
        {"cut on a character boundary", "a\xE9", "a"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        CString out("stale");
        ConvertToHostEncoding(c.pdfBytes.data(), static_cast<int>(c.pdfBytes.size()), out);
        EXPECT_STREQ(out, c.expected) << c.name;
        EXPECT_LE(out.GetLength(), static_cast<int>(c.pdfBytes.size())) << c.name;
    }
}

} // namespace
