// Text made only or mostly of characters that show nothing (Hangul fillers,
// joiners, direction marks, variation selectors, soft hyphens) costs what
// as many letters cost: in the drawer, a text block on one line and
// wrapped (as a stamp writes it) and a report line. The work is counted by
// the memory asked for, not timed (a time depends on what else the machine
// is doing), at two lengths four times apart, the longer short enough that
// the old writers did not run for minutes. Such a line fits however long it
// is: a writer measured all of it a few dozen times (the stamp's wrap once
// for each place to break, one after each filler), and the drawer made, at
// each measure, a table of the line's length of (empty) texts that each
// character stands for besides itself, and went the long way, by the
// bidirectional algorithm, where letters go the short one.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "MemoryAskedFor.h"
#include "PdfFixtures.h"
#include "TextBlockWriting.h"
#include "Libraries/Reports/HLXAcroReport.h"
#include "host/fonts.h"
#include "host/pd.h"
#include "host/text_drawing.h"

namespace {

// `count` characters, `pattern`'s in turn.
std::string Repeated(const std::vector<std::string>& pattern, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += pattern[i % pattern.size()];
    return text;
}

const std::string kFillers[] = {"\xE3\x85\xA4", "\xE1\x85\x9F", "\xE1\x85\xA0", "\xEF\xBE\xA0"};

// Each text, and the most it may ask for against as many letters: a letter
// that stands for the nine after it is marked with the text of all ten,
// which takes some memory of its own.
const struct {
    const char* name;
    std::vector<std::string> pattern;
    uint64_t factor;
} kTexts[] = {
    {"Hangul fillers", {kFillers[0], kFillers[1], kFillers[2]}, 3},
    // Joiners, the word joiner, a zero width space, the soft hyphen, a
    // variation selector, the combining grapheme joiner, the byte order
    // mark, the four fillers and the direction marks (which part the line
    // into runs of both directions).
    {"every kind that shows nothing",
     {"\xE2\x80\x8D", "\xE2\x80\x8C", "\xE2\x81\xA0", "\xE2\x80\x8B", "\xC2\xAD", "\xEF\xB8\x8F", "\xCD\x8F",
      "\xEF\xBB\xBF", kFillers[0], kFillers[1], kFillers[2], kFillers[3], "\xE2\x80\x8E", "\xE2\x80\x8F",
      "\xD8\x9C"},
     3},
    // Mostly: a letter, then nine fillers.
    {"a letter in ten",
     {"a", kFillers[0], kFillers[0], kFillers[0], kFillers[0], kFillers[0], kFillers[0], kFillers[0], kFillers[0],
      kFillers[0]},
     5},
};

// The writers, each writing `text` into a fresh document and saving it.
const struct {
    const char* name;
    std::function<void(const std::string&)> write;
} kWriters[] = {
    {"the drawer",
     [](const std::string& text) {
         host::PDDoc doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "fixture");
         const host::TextDrawer drawer(host::cosDocOf(doc), host::standardFontMetrics("Helvetica"));
         EXPECT_GE(drawer.width(text, 10), 0);
     }},
    {"a text block on one line",
     [](const std::string& text) {
         host::PDDoc doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "fixture");
         EXPECT_TRUE(testsupport::WriteTextBlock(doc, text, false));
         EXPECT_GT(host::saveDocumentToMemory(doc).size(), 0u);
     }},
    {"a wrapped text block",
     [](const std::string& text) {
         host::PDDoc doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "fixture");
         EXPECT_TRUE(testsupport::WriteTextBlock(doc, text, true));
         EXPECT_GT(host::saveDocumentToMemory(doc).size(), 0u);
     }},
    {"a report line",
     [](const std::string& text) {
         HLXReportStruct report;
         const host::ASFixedRect portrait{0, host::fixedFromInt(792), host::fixedFromInt(612), 0};
         CreateReportDoc("Report", "Heading", "", "/folder/file.pdf", "Page ", true, true, portrait, 8, &report);
         ReportIsolatedString(text.c_str(), &report, false);
         ReportString("\r", &report, false);
         DoneWithReportDoc(&report, false);
         EXPECT_GT(host::saveDocumentToMemory(report.pdDoc).size(), 0u);
         CloseReportDoc(&report);
     }},
};

uint64_t BytesAskedFor(const std::function<void(const std::string&)>& write, const std::string& text)
{
    return testsupport::WorkOf([&] { write(text); }).bytesAskedFor;
}

} // namespace

TEST(LastCharacters, FillersCostWhatLettersCost)
{
    constexpr size_t kWhole = 40000;
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        for (const auto& text : kTexts)
            writer.write(Repeated(text.pattern, 300)); // fonts found and opened
        const uint64_t lettersQuarter = BytesAskedFor(writer.write, std::string(kWhole / 4, 'a'));
        const uint64_t lettersWhole = BytesAskedFor(writer.write, std::string(kWhole, 'a'));
        for (const auto& text : kTexts) {
            SCOPED_TRACE(text.name);
            const uint64_t quarter = BytesAskedFor(writer.write, Repeated(text.pattern, kWhole / 4));
            const uint64_t whole = BytesAskedFor(writer.write, Repeated(text.pattern, kWhole));
            std::printf("%s, %s: %zu asked for %llu bytes (letters %llu), %zu %llu (letters %llu)\n", writer.name,
                        text.name, kWhole / 4, static_cast<unsigned long long>(quarter),
                        static_cast<unsigned long long>(lettersQuarter), kWhole,
                        static_cast<unsigned long long>(whole), static_cast<unsigned long long>(lettersWhole));
            // Within a small factor of as many letters, at both lengths.
            EXPECT_LT(quarter, text.factor * lettersQuarter)
                << quarter << " against " << lettersQuarter << " for letters";
            EXPECT_LT(whole, text.factor * lettersWhole) << whole << " against " << lettersWhole << " for letters";
            // In step with the text: four times the text, about four
            // times the work.
            EXPECT_LT(whole, 5 * quarter) << kWhole / 4 << " characters asked for " << quarter << " bytes, "
                                          << kWhole << " " << whole;
        }
    }
}
