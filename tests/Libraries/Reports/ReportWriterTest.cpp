// The report document as a reader sees it: valid PDF at any length, text
// that pdftotext reads back in order, wrapping, pages and footers, and the
// q ... Q grouping of every appended content stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "ScriptSamples.h"
#include "TestPaths.h"
#include "Libraries/Reports/HLXAcroReport.h"
#include "Libraries/Reports/PDPGCONT.h"
#include "host/core.h"
#include "host/files.h"

namespace {

const host::ASFixedRect kPortrait{0, host::fixedFromInt(792), host::fixedFromInt(612), 0};

std::string Saved(HLXReportStruct& report, const testsupport::ScratchFolder& folder)
{
    const std::string path = folder.file("report.pdf");
    host::saveDocument(report.pdDoc, host::ASPathName(path), host::saveflags::Full);
    return path;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == ' ' || line.back() == '\f'))
            line.pop_back();
        const size_t start = line.find_first_not_of(" \f");
        if (start != std::string::npos)
            lines.push_back(line.substr(start));
    }
    return lines;
}

TEST(ReportWriter, LongReportStaysValidAndFlowsOverPagesWithFooters)
{
    testsupport::ScratchFolder folder;
    HLXReportStruct report;
    CreateReportDoc("Test report", "Heading one", "Heading two", "/some/folder/file.pdf", "Report Page ", true, true,
                    kPortrait, 8, &report);
    // 200 lines: 79 fit on the first page after its two empty lines, 81 on
    // each page after.
    for (int i = 1; i <= 200; ++i)
        ReportString(("line " + std::to_string(i) + " (a\\b)\r").c_str(), &report, i % 2 == 0);
    DoneWithReportDoc(&report, false);
    const std::string path = Saved(report, folder);

    std::string check;
    EXPECT_TRUE(testsupport::qpdfCheck(path, &check)) << check;
    EXPECT_EQ(testsupport::pdfInfoPages(path), 3);
    const std::string page1 = testsupport::pdfText(path, 1, 1);
    EXPECT_NE(page1.find("Heading one"), std::string::npos);
    EXPECT_NE(page1.find("/some/folder/file.pdf"), std::string::npos);
    EXPECT_NE(page1.find("line 79 (a\\b)"), std::string::npos);
    EXPECT_EQ(page1.find("line 80 "), std::string::npos);
    EXPECT_NE(page1.find("Report Page 1"), std::string::npos);
    const std::string page3 = testsupport::pdfText(path, 3, 3);
    EXPECT_NE(page3.find("line 200 (a\\b)"), std::string::npos);
    EXPECT_NE(page3.find("Report Page 3"), std::string::npos);
}

TEST(ReportWriter, WrapsLongLinesAtBreakCharactersOrHardLimit)
{
    testsupport::ScratchFolder folder;
    HLXReportStruct report;
    CreateReportDoc("Wrap", nullptr, nullptr, nullptr, nullptr, false, false, kPortrait, 8, &report);
    const std::string word(150, 'w');
    ReportString((word + "\r").c_str(), &report, false);
    // A blank as the 92nd byte ends the line, the blank with it.
    const std::string words = std::string(91, 'a') + " " + "next";
    ReportString((words + "\r").c_str(), &report, false);
    ReportString("never written", &report, false);
    DoneWithReportDoc(&report, false);
    // Line by line as laid out (plain pdftotext joins lines into paragraphs).
    std::string text;
    ASSERT_EQ(testsupport::runCommand("pdftotext -layout " + testsupport::shellQuoted(Saved(report, folder)) + " -",
                                      text),
              0);
    const std::vector<std::string> lines = Lines(text);
    ASSERT_EQ(lines.size(), 4u) << text;
    // A word that has no break ends at the right margin: 97 Courier
    // characters fill the 468 points of a Letter page's text area.
    EXPECT_EQ(lines[0], std::string(97, 'w'));
    EXPECT_EQ(lines[1], std::string(53, 'w'));
    EXPECT_EQ(lines[2], std::string(91, 'a'));
    EXPECT_EQ(lines[3], "next");
}

TEST(ReportWriter, LinesInEveryScriptReadBackAndLongOnesAreCutBetweenCharacters)
{
    testsupport::ScratchFolder folder;
    HLXReportStruct report;
    CreateReportDoc("Scripts", "Links of \xE4\xB8\xAD\xE6\x96\x87.pdf", nullptr, nullptr, nullptr, false, false,
                    kPortrait, 8, &report);
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        ReportString((sample.text + "\r").c_str(), &report, false);
    // 150 two-byte letters: wrapped between whole letters.
    std::string greek;
    for (int i = 0; i < 150; ++i)
        greek += "\xCE\xB1";
    ReportString((greek + "\r").c_str(), &report, false);
    DoneWithReportDoc(&report, false);
    const std::string path = Saved(report, folder);
    EXPECT_TRUE(testsupport::qpdfCheck(path));
    const std::vector<std::string> lines = testsupport::pdfTextLines(path, 1, 1);
    std::string all;
    std::string alphas;
    int alphaLines = 0;
    for (const std::string& line : lines) {
        all += line + "\n";
        if (line.rfind("\xCE\xB1", 0) == 0) {
            alphas += line;
            ++alphaLines;
        }
    }
    EXPECT_NE(all.find("Links of \xE4\xB8\xAD\xE6\x96\x87.pdf\n"), std::string::npos) << all;
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        EXPECT_NE(all.find("\n" + sample.text + "\n"), std::string::npos) << sample.language << all;
    EXPECT_EQ(alphas, greek) << all;
    EXPECT_EQ(alphaLines, 2) << all;
}

// The words of the line of page 1 that holds `word`, left to right.
std::vector<testsupport::WordBox> LineWith(const std::string& path, const std::string& word)
{
    const std::vector<testsupport::WordBox> words = testsupport::pdfWordBoxes(path, 1).words;
    const auto found = std::find_if(words.begin(), words.end(), [&](const auto& box) { return box.text == word; });
    std::vector<testsupport::WordBox> line;
    if (found == words.end())
        return line;
    for (const testsupport::WordBox& box : words)
        if (std::abs(box.yMax - found->yMax) < 2)
            line.push_back(box);
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    return line;
}

bool IsAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool HasLatinLetter(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); });
}

TEST(ReportWriter, RightToLeftTextLeavesTheLineReadingLeftToRight)
{
    const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85";
    const std::string hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD7\xA2\xD7\x95\xD7\x9C\xD7\x9D";
    struct Case {
        const char* name;
        std::function<void(HLXReportStruct&)> write;
    };
    const std::vector<Case> cases = {
        {"a bookmark's Arabic title",
         [&](HLXReportStruct& r) {
             ReportString("::", &r, false);
             ReportIsolatedString(arabic.c_str(), &r, false);
             ReportString(" -> Destination page does not exist.\r", &r, false);
         }},
        {"a Hebrew title ending in a full stop of its own",
         [&](HLXReportStruct& r) {
             ReportIsolatedString((hebrew + ".").c_str(), &r, false);
             ReportString(" -> Destination page does not exist.\r", &r, false);
         }},
        {"the writer's own text beginning in Arabic",
         [&](HLXReportStruct& r) { ReportString((arabic + " -> Destination page does not exist.\r").c_str(), &r, false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchFolder folder;
        HLXReportStruct report;
        CreateReportDoc("Bidi", nullptr, nullptr, nullptr, nullptr, false, false, kPortrait, 8, &report);
        c.write(report);
        DoneWithReportDoc(&report, false);
        const std::vector<testsupport::WordBox> line = LineWith(Saved(report, folder), "->");
        ASSERT_GE(line.size(), 5u);
        std::string words;
        for (const auto& word : line)
            words += "[" + word.text + "]";
        SCOPED_TRACE(words);
        // The title stands left of the arrow, which still points right, and
        // the full stop ends the line.
        const auto arrow = std::find_if(line.begin(), line.end(), [](const auto& w) { return w.text == "->"; });
        for (auto word = line.begin(); word != arrow; ++word)
            EXPECT_FALSE(HasLatinLetter(word->text)) << word->text;
        for (auto word = arrow + 1; word != line.end(); ++word)
            EXPECT_TRUE(IsAscii(word->text)) << word->text;
        EXPECT_EQ(line.back().text, "exist.");
        EXPECT_EQ(std::count_if(line.begin(), line.end(), [](const auto& w) { return w.text == "<-"; }), 0);
    }
}

// Body lines wrap where the fonts that draw them reach the wrap width, in
// any script: a blank past 90 Courier characters' width ends a line, and
// one that has none ends at 105.
TEST(ReportWriter, WrapsByTheWidthOfTheFontsThatDraw)
{
    const struct {
        const char* script;
        std::string word;
        bool blanks;
    } cases[] = {
        {"Latin", "word", true},
        {"Greek", "\xCE\xBA\xCF\x8C\xCF\x83\xCE\xBC\xCE\xB5", true},
        {"Hindi", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87", true},
        {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87\xE7\x9B\xAE\xE5\xBD\x95", false},
    };
    const double left = 72, soft = 90 * 4.8, hard = 105 * 4.8;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        testsupport::ScratchFolder folder;
        HLXReportStruct report;
        CreateReportDoc("Wrap", nullptr, nullptr, nullptr, nullptr, false, false, kPortrait, 8, &report);
        std::string text;
        for (int i = 0; i < 120; ++i)
            text += c.word + (c.blanks ? " " : "");
        ReportString((text + "end\r").c_str(), &report, false);
        DoneWithReportDoc(&report, false);
        // Each line's right edge, top to bottom (words of one line in
        // different fonts stand a little apart in height).
        std::vector<testsupport::WordBox> words = testsupport::pdfWordBoxes(Saved(report, folder), 1).words;
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) { return a.yMax < b.yMax; });
        std::map<long, double> rights;
        double lineTop = -100;
        for (const testsupport::WordBox& word : words) {
            if (word.yMax - lineTop > 4)
                lineTop = word.yMax;
            rights[std::lround(lineTop)] = std::max(rights[std::lround(lineTop)], word.xMax);
        }
        std::string shown;
        for (const auto& [y, right] : rights)
            shown += " " + std::to_string(y) + ":" + std::to_string(right);
        ASSERT_GE(rights.size(), 3u) << shown;
        rights.erase(std::prev(rights.end())); // the last line ends where the text does
        for (const auto& [y, right] : rights) {
            EXPECT_GT(right, left + 0.9 * soft) << "line at " << y << shown;
            EXPECT_LT(right, left + hard + 10) << "line at " << y << shown;
        }
    }
}

const host::ASFixedRect kA4{0, host::fixedFromInt(842), host::fixedFromInt(595), 0};

// Long titles without blanks, in a report line as the link reports write
// them: every line ends within the right margin (523 points on an A4 page),
// and a line of Thai ends between words, never between a consonant and its
// vowel.
TEST(ReportWriter, LongTitlesEndWithinTheMarginWhereTheirScriptBreaks)
{
    // ภาษา + ไทย: two Thai words, the second beginning with a leading vowel.
    const std::string thaiWord1 = "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2";
    const std::string thaiWord2 = "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2";
    const struct {
        const char* script;
        std::string unit;
        // Where within a unit a line may begin besides its start; npos for
        // anywhere.
        size_t alsoAt;
    } cases[] = {
        {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87\xE7\x9B\xAE\xE5\xBD\x95", std::string::npos},
        {"Thai", thaiWord1 + thaiWord2, thaiWord1.size()},
        {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88",
         std::string::npos},
        {"Latin without blanks", "abcdefgh", std::string::npos},
        // नमस्ते: a word wider than the line is cut between whole characters.
        {"Hindi without blanks", "\xE0\xA4\xA8\xE0\xA4\xAE\xE0\xA4\xB8\xE0\xA5\x8D\xE0\xA4\xA4\xE0\xA5\x87",
         std::string::npos},
    };
    const double rightMargin = 595 - 72;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        testsupport::ScratchFolder folder;
        HLXReportStruct report;
        CreateReportDoc("Titles", nullptr, nullptr, nullptr, nullptr, false, false, kA4, 8, &report);
        std::string title;
        for (int i = 0; i < 60; ++i)
            title += c.unit;
        ReportIsolatedString(title.c_str(), &report, false);
        ReportString("\r", &report, false);
        DoneWithReportDoc(&report, false);
        const std::string path = Saved(report, folder);

        const std::vector<testsupport::WordBox> words = testsupport::pdfWordBoxes(path, 1).words;
        ASSERT_FALSE(words.empty());
        for (const testsupport::WordBox& word : words)
            EXPECT_LE(word.xMax, rightMargin + 0.5) << word.text;

        // The lines read back make the title, each beginning where a line
        // of its script may.
        const std::vector<std::string> lines = testsupport::pdfTextLines(path, 1, 1);
        ASSERT_GE(lines.size(), 2u);
        std::string read;
        for (const std::string& line : lines) {
            const size_t at = read.size() % c.unit.size();
            if (c.alsoAt != std::string::npos)
                EXPECT_TRUE(at == 0 || at == c.alsoAt) << "a line begins inside a word: " << line;
            read += line;
        }
        EXPECT_EQ(read, title);
    }
}

// Lines of scripts whose marks stand far above or below their letters are
// set apart by the fonts that draw them: no line's box reaches into the
// next one's.
TEST(ReportWriter, LinesOfTallScriptsDoNotOverlap)
{
    const std::vector<std::pair<const char*, std::string>> lines = {
        {"Latin", "Top"},
        // සිංහල
        {"Sinhala", "\xE0\xB7\x83\xE0\xB7\x92\xE0\xB6\x82\xE0\xB7\x84\xE0\xB6\xBD"},
        // ស្ត្រី: consonants stacked by the coeng.
        {"Khmer", "\xE1\x9E\x9F\xE1\x9F\x92\xE1\x9E\x8F\xE1\x9F\x92\xE1\x9E\x9A\xE1\x9E\xB8"},
        // བསྒྲུབས: a stack of four.
        {"Tibetan", "\xE0\xBD\x96\xE0\xBD\xA6\xE0\xBE\x92\xE0\xBE\xB2\xE0\xBD\xB4\xE0\xBD\x96\xE0\xBD\xA6"},
        // မြန်မာ
        {"Myanmar", "\xE1\x80\x99\xE1\x80\xBC\xE1\x80\x94\xE1\x80\xBA\xE1\x80\x99\xE1\x80\xAC"},
        // Vietnamese capitals with two marks above: ỄỀỂ
        {"Vietnamese", "\xE1\xBB\x84\xE1\xBB\x80\xE1\xBB\x82"},
        {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87"},
        {"Latin again", "Bottom"},
    };
    testsupport::ScratchFolder folder;
    HLXReportStruct report;
    CreateReportDoc("Heights", nullptr, nullptr, nullptr, nullptr, false, false, kA4, 8, &report);
    for (const auto& [script, text] : lines)
        ReportString((text + "\r").c_str(), &report, false);
    EXPECT_TRUE(TakeMissingCharacters(&report).empty());
    DoneWithReportDoc(&report, false);
    const std::vector<testsupport::WordBox> words = testsupport::pdfWordBoxes(Saved(report, folder), 1).words;

    // Each line's box: the words of its text.
    struct Box {
        double top = 1e9, bottom = -1e9;
    };
    std::vector<Box> boxes(lines.size());
    for (const testsupport::WordBox& word : words)
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].second.find(word.text) != std::string::npos) {
                boxes[i].top = std::min(boxes[i].top, word.yMin);
                boxes[i].bottom = std::max(boxes[i].bottom, word.yMax);
                break;
            }
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        SCOPED_TRACE(std::string(lines[i].first) + " above " + lines[i + 1].first);
        ASSERT_LT(boxes[i].top, boxes[i].bottom);
        ASSERT_LT(boxes[i + 1].top, boxes[i + 1].bottom);
        EXPECT_LE(boxes[i].bottom, boxes[i + 1].top + 0.01);
    }
}

TEST(ReportWriter, NamesCharactersNoFontHasByPageAndLine)
{
    HLXReportStruct report;
    CreateReportDoc("Odd", nullptr, nullptr, nullptr, nullptr, false, false, kPortrait, 8, &report);
    ReportString("plain\r", &report, false);
    ReportString("odd \xCD\xB8 sign, twice \xCD\xB8\r", &report, false);
    EXPECT_EQ(TakeMissingCharacters(&report),
              (std::vector<std::string>{"Report page 1, line 4: no installed font has U+0378 '\xCD\xB8'; drawn as the "
                                        "missing-glyph box"}));
    // Handed over once; lines every font draws are not named.
    ReportString("plain again\r", &report, false);
    EXPECT_TRUE(TakeMissingCharacters(&report).empty());
    CloseReportDoc(&report);
}

TEST(ReportWriter, PreStringMarksTheLastLineWithoutStartingAPage)
{
    HLXReportStruct report;
    CreateReportDoc("Marks", nullptr, nullptr, nullptr, nullptr, false, false, kPortrait, 8, &report);
    for (int i = 0; i < 79; ++i)
        ReportString("x\r", &report, false);
    ASSERT_EQ(host::pageCount(report.pdDoc), 1);
    ReportPreString("X", &report, false);
    EXPECT_EQ(host::pageCount(report.pdDoc), 1);
    host::ASFixedRect box{};
    GetBoxOverLastReportedLine(&report, &box);
    EXPECT_EQ(host::fixedRoundToInt(box.left), 62);
    EXPECT_EQ(host::fixedRoundToInt(box.bottom), 70);
    ReportString("y\r", &report, false);
    EXPECT_EQ(host::pageCount(report.pdDoc), 2);
    // A null record is no report at all.
    EXPECT_TRUE(AcquireCurrentReportPage(nullptr).isNull());
}

class PageContentAppend : public ::testing::Test {
public:
    void SetUp() override
    {
        doc = host::createDocument();
        page = host::createPage(doc, -1, kPortrait);
        cos = host::cosDocOf(doc);
    }
    host::CosObj Stream(const char* text) { return host::cosNewStream(cos, text, host::cosNewNull()); }
    std::string ContentsShape()
    {
        const host::CosObj cache = host::cosDictGet(page.dict(), "saveStreams");
        const host::CosObj q = host::cosDictGet(cache, "q");
        const host::CosObj Q = host::cosDictGet(cache, "Q");
        const host::CosObj contents = host::cosDictGet(page.dict(), "Contents");
        std::string shape;
        for (int i = 0; i < host::cosArrayLength(contents); ++i) {
            const host::CosObj entry = host::cosArrayGet(contents, i);
            shape += entry == q ? "q" : entry == Q ? "Q" : host::cosStreamData(entry, host::CosStreamMode::Decoded);
        }
        return shape;
    }
    host::PDDoc doc;
    host::PDPage page;
    host::CosDoc cos;
};

TEST_F(PageContentAppend, WrapsWhatWasThereAndEveryAppendedStream)
{
    struct Case {
        const char* name;
        std::function<void(PageContentAppend&)> before;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"missing", [](PageContentAppend&) {}, "qSQ"},
        {"one stream", [](PageContentAppend& t) { host::cosDictPut(t.page.dict(), "Contents", t.Stream("A")); },
         "qAQqSQ"},
        {"array", [](PageContentAppend& t) {
             const host::CosObj array = host::cosNewArray(t.cos, false);
             host::cosArrayInsert(array, 0, t.Stream("A"));
             host::cosArrayInsert(array, 1, t.Stream("B"));
             host::cosDictPut(t.page.dict(), "Contents", array);
         },
         "qABQqSQ"},
    };
    for (const Case& c : cases) {
        SetUp();
        c.before(*this);
        PDPageAppendContentStream(page, Stream("S"));
        EXPECT_EQ(ContentsShape(), c.expected) << c.name;
    }
    // The next append reuses the page's wrappers and keeps earlier groups.
    PDPageAppendContentStream(page, Stream("T"));
    EXPECT_EQ(ContentsShape(), "qABQqSQqTQ");
}

TEST_F(PageContentAppend, RefusesWhatItCannotAppendAndChangesNothing)
{
    PDPageAppendContentStream(page, Stream("S"));
    const std::string before = ContentsShape();
    try {
        PDPageAppendContentStream(page, host::cosNewInteger(cos, false, 3));
        FAIL() << "an integer was appended";
    } catch (const host::HostError& error) {
        EXPECT_EQ(error.code(), kPageContentNotIndirectStream);
    }
    // A group closed twice is damage, not something to build on.
    const host::CosObj contents = host::cosDictGet(page.dict(), "Contents");
    host::cosArrayInsert(contents, host::cosArrayLength(contents),
                         host::cosDictGet(host::cosDictGet(page.dict(), "saveStreams"), "Q"));
    try {
        PDPageAppendContentStream(page, Stream("T"));
        FAIL() << "an unbalanced page was appended to";
    } catch (const host::HostError& error) {
        EXPECT_EQ(error.code(), kPageContentBadContents);
    }
    EXPECT_EQ(ContentsShape(), before + "Q");
}

} // namespace
