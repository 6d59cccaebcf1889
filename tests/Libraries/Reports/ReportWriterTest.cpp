// The report document as a reader sees it: valid PDF at any length, text
// that pdftotext reads back in order, wrapping, pages and footers, and the
// q ... Q grouping of every appended content stream.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "PdfFixtures.h"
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
    EXPECT_EQ(lines[0], std::string(106, 'w'));
    EXPECT_EQ(lines[1], std::string(44, 'w'));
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
    // 150 two-byte letters: the hard limit falls inside one of them.
    std::string greek;
    for (int i = 0; i < 150; ++i)
        greek += "\xCE\xB1";
    ReportString((greek + "\r").c_str(), &report, false);
    DoneWithReportDoc(&report, false);
    const std::string path = Saved(report, folder);
    EXPECT_TRUE(testsupport::qpdfCheck(path));
    const std::vector<std::string> lines = testsupport::pdfTextLines(path, 1, 1);
    std::string all;
    for (const std::string& line : lines)
        all += line + "\n";
    EXPECT_NE(all.find("Links of \xE4\xB8\xAD\xE6\x96\x87.pdf\n"), std::string::npos) << all;
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        EXPECT_NE(all.find("\n" + sample.text + "\n"), std::string::npos) << sample.language << all;
    // The Greek line is cut at the hard limit between whole letters.
    EXPECT_NE(all.find("\n" + greek.substr(0, 106) + "\n" + greek.substr(106, 106) + "\n" + greek.substr(212) + "\n"),
              std::string::npos)
        << all;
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
