// "TocCmd" the way a user runs it: orvindale-batch on the LaTeX manual and
// on generated outlines, the contents pages read back with pdftotext and
// qpdf.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QImage>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "BoundedRun.h"
#include "CharactersAcrossCuts.h"
#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "ScriptSamples.h"
#include "TestPaths.h"
#include "TocReadBack.h"

using namespace toctest;

namespace {

std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The entry lines of the contents pages 1 to `count`, the title left out.
std::vector<EntryLine> EntryLines(const std::string& path, int count)
{
    std::vector<EntryLine> entries;
    for (int page = 1; page <= count; ++page)
        for (const TextLine& line : ReadLines(path, page)) {
            EntryLine entry = SplitEntry(line);
            if (entry.text != "Table of Contents")
                entries.push_back(entry);
        }
    return entries;
}

// The GoTo links of the contents pages, in page order and, on a page, top
// to bottom.
std::vector<LinkAnnot> ContentsLinks(const std::string& path, int count)
{
    std::vector<LinkAnnot> all;
    for (int page = 0; page < count; ++page) {
        std::vector<LinkAnnot> links = ReadLinks(path, page);
        std::stable_sort(links.begin(), links.end(), [](const LinkAnnot& a, const LinkAnnot& b) { return a.top > b.top; });
        all.insert(all.end(), links.begin(), links.end());
    }
    return all;
}

// The lines of the first contents page as pdftotext reads them (entries in
// fonts of different heights stay one line each).
std::vector<std::string> ContentsTextLines(const std::string& path)
{
    std::vector<std::string> lines;
    for (const std::string& line : testsupport::pdfTextLines(path, 1, 1))
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

// Whether the line is the entry `title`, its leader and `number`.
bool IsEntry(std::string line, const std::string& title, int number)
{
    line.erase(0, line.find_first_not_of(' '));
    const std::string end = std::to_string(number);
    if (line.rfind(title, 0) != 0 || line.find("....", title.size()) == std::string::npos || line.size() <= end.size() + 1)
        return false;
    const char before = line[line.size() - end.size() - 1];
    return line.compare(line.size() - end.size(), end.size(), end) == 0 && (before == ' ' || before == '.');
}

class TocCommand : public ::testing::Test {
protected:
    int Run(const std::string& arguments) { return testsupport::runBatch(folder, arguments, output); }
    // Runs orvindale-batch on a machine whose only fonts are those of the
    // folders `fontFolders`.
    int RunWithFonts(const std::vector<std::string>& fontFolders, const std::string& arguments)
    {
        const std::string config = folder.file("fonts.conf");
        std::ofstream file(config);
        file << "<?xml version=\"1.0\"?>\n<fontconfig>";
        for (const std::string& fonts : fontFolders)
            file << "<dir>" << fonts << "</dir>";
        file << "<cachedir>" << folder.file("fontcache") << "</cachedir></fontconfig>\n";
        file.close();
        return testsupport::runCommand("cd " + testsupport::shellQuoted(folder.path().string()) +
                                           " && FONTCONFIG_FILE=" + testsupport::shellQuoted(config) + " " +
                                           testsupport::binDir() + "/orvindale-batch --plugin-dir " +
                                           testsupport::shellQuoted(testsupport::pluginDir()) + " " + arguments,
                                       output);
    }
    testsupport::ScratchFolder folder;
    std::string output;
};

TEST_F(TocCommand, IsListedWithItsGroup)
{
    ASSERT_EQ(Run("--list-commands"), 0) << output;
    EXPECT_NE(output.find("TocCmd  (Tolvek PDF Links)\n"), std::string::npos) << output;
}

// One line per bookmark with its title, a leader and the page the bookmark
// leads to, counted after the contents pages; each entry's link lands on
// that page, and the manual's own bookmarks and links still land where
// they did.
TEST_F(TocCommand, ContentsOfTheManualFromItsOutline)
{
    std::filesystem::copy_file(Manual(), folder.file("manual.pdf"));
    ASSERT_EQ(Run("--command TocCmd --set kBuildTop:double=72 --set kBuildLeft:double=60 --set kBuildRight:double=60 "
                  "--set kBuildBottom:double=72 --save-as out.pdf manual.pdf"),
              0)
        << output;
    const std::string out = folder.file("out.pdf");
    std::string report;
    ASSERT_TRUE(testsupport::qpdfCheck(out, &report)) << report;
    const int before = testsupport::pdfInfoPages(folder.file("manual.pdf"));
    const int inserted = testsupport::pdfInfoPages(out) - before;
    ASSERT_GE(inserted, 1);

    const std::vector<OutlineEntry> bookmarks = ReadOutline(folder.file("manual.pdf"));
    ASSERT_GT(bookmarks.size(), 5u);
    const std::vector<EntryLine> lines = EntryLines(out, inserted);
    ASSERT_EQ(lines.size(), bookmarks.size());
    const double width = testsupport::pdfWordBoxes(out, 1).width;
    for (size_t i = 0; i < bookmarks.size(); ++i) {
        SCOPED_TRACE(bookmarks[i].title);
        EXPECT_EQ(lines[i].text, bookmarks[i].title);
        EXPECT_TRUE(lines[i].leader);
        EXPECT_EQ(lines[i].number, std::to_string(bookmarks[i].page + 1 + inserted));
        EXPECT_NEAR(lines[i].numberRight, width - 60, 1.5);
    }

    const std::vector<LinkAnnot> links = ContentsLinks(out, inserted);
    ASSERT_EQ(links.size(), bookmarks.size());
    for (size_t i = 0; i < links.size(); ++i) {
        EXPECT_EQ(links[i].kind, "GoTo");
        EXPECT_EQ(links[i].page, bookmarks[i].page + inserted) << bookmarks[i].title;
    }

    const std::vector<OutlineEntry> after = ReadOutline(out);
    ASSERT_EQ(after.size(), bookmarks.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].page, bookmarks[i].page + inserted) << after[i].title;
    for (int page = 0; page < before; ++page) {
        const std::vector<LinkAnnot> was = ReadLinks(folder.file("manual.pdf"), page);
        const std::vector<LinkAnnot> now = ReadLinks(out, page + inserted);
        ASSERT_EQ(now.size(), was.size()) << "page " << page;
        for (size_t i = 0; i < was.size(); ++i)
            if (was[i].kind == "GoTo" && was[i].page >= 0)
                EXPECT_EQ(now[i].page, was[i].page + inserted) << "page " << page;
    }
}

// Thousands of entries in three levels run over many contents pages; every
// number and link accounts for all of them.
TEST_F(TocCommand, ThousandsOfEntriesOverSeveralPages)
{
    testsupport::PdfBuilder builder;
    builder.pages(400);
    constexpr int kChapters = 100;
    std::vector<std::pair<std::string, int>> expected;
    for (int chapter = 0; chapter < kChapters; ++chapter) {
        const int page = chapter * 4;
        builder.bookmark("Chapter " + std::to_string(chapter + 1), page, 0);
        expected.emplace_back("Chapter " + std::to_string(chapter + 1), page);
        for (int section = 0; section < 5; ++section) {
            const std::string title = "Section " + std::to_string(chapter + 1) + "." + std::to_string(section + 1);
            builder.bookmark(title, page + section % 4, 1);
            expected.emplace_back(title, page + section % 4);
            for (int item = 0; item < 5; ++item) {
                const std::string deep = "Item " + std::to_string(chapter + 1) + "." + std::to_string(section + 1) + "." +
                                         std::to_string(item + 1);
                builder.bookmark(deep, page + (section + item) % 4, 2);
                expected.emplace_back(deep, page + (section + item) % 4);
            }
        }
    }
    builder.write(folder.file("big.pdf"));
    ASSERT_EQ(Run("--command TocCmd --set kBuildSize:int=1 --set kBuildTop:double=50 --set kBuildBottom:double=50 "
                  "--set kBuildLeft:double=50 --set kBuildRight:double=50 --save-as out.pdf big.pdf"),
              0)
        << output;
    const std::string out = folder.file("out.pdf");
    std::string report;
    ASSERT_TRUE(testsupport::qpdfCheck(out, &report)) << report;
    const int inserted = testsupport::pdfInfoPages(out) - 400;
    ASSERT_GT(inserted, 20);

    const std::vector<EntryLine> lines = EntryLines(out, inserted);
    ASSERT_EQ(lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(lines[i].text, expected[i].first);
        ASSERT_EQ(lines[i].number, std::to_string(expected[i].second + 1 + inserted)) << expected[i].first;
    }
    const std::vector<LinkAnnot> links = ContentsLinks(out, inserted);
    ASSERT_EQ(links.size(), expected.size());
    for (size_t i = 0; i < links.size(); ++i)
        ASSERT_EQ(links[i].page, expected[i].second + inserted) << expected[i].first;
    // Levels 2 and 3 are indented by 1 and 1.5 inches unless the formats say otherwise.
    const testsupport::PageWords first = testsupport::pdfWordBoxes(out, 1);
    double chapterX = -1, sectionX = -1, itemX = -1;
    for (const testsupport::WordBox& word : first.words) {
        if (word.text == "Chapter" && chapterX < 0)
            chapterX = word.xMin;
        if (word.text == "Section" && sectionX < 0)
            sectionX = word.xMin;
        if (word.text == "Item" && itemX < 0)
            itemX = word.xMin;
    }
    EXPECT_NEAR(chapterX, 50, 1.5);
    EXPECT_NEAR(sectionX, 50 + 72, 1.5);
    EXPECT_NEAR(itemX, 50 + 108, 1.5);
}

// Where the contents pages go, and which numbers move with them.
TEST_F(TocCommand, PlacementDecidesWhichNumbersMove)
{
    testsupport::PdfBuilder()
        .pages(6)
        .bookmark("Early", 0)
        .bookmark("Middle", 2)
        .bookmark("Late", 5)
        .write(folder.file("six.pdf"));
    struct Case {
        const char* settings;
        int contentsPage;                // 0-based page of the contents page in the output
        std::vector<std::string> numbers; // of Early, Middle, Late
        std::vector<int> targets;         // pages the links land on
    };
    const Case cases[] = {
        {"", 0, {"2", "4", "7"}, {1, 3, 6}},
        {"--set kBuildCurrentPage:int=1", 6, {"1", "3", "6"}, {0, 2, 5}},
        {"--set kBuildCurrentPage:int=2 --set kBuildCurrentAfterPage:int=2", 2, {"1", "4", "7"}, {0, 3, 6}},
        {"--set kBuildCurrentPage:int=2 --set kBuildCurrentAfterPage:int=250", 6, {"1", "3", "6"}, {0, 2, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        std::filesystem::remove(folder.file("out.pdf"));
        ASSERT_EQ(Run(std::string("--command TocCmd --set kBuildLeft:double=40 --set kBuildRight:double=40 ") +
                      c.settings + " --save-as out.pdf six.pdf"),
                  0)
            << output;
        const std::string out = folder.file("out.pdf");
        ASSERT_EQ(testsupport::pdfInfoPages(out), 7);
        std::vector<std::string> numbers;
        for (const TextLine& line : ReadLines(out, c.contentsPage + 1)) {
            const EntryLine entry = SplitEntry(line);
            if (!entry.number.empty())
                numbers.push_back(entry.number);
        }
        EXPECT_EQ(numbers, c.numbers);
        std::vector<int> targets;
        for (const LinkAnnot& link : ReadLinks(out, c.contentsPage))
            targets.push_back(link.page);
        EXPECT_EQ(targets, c.targets);
    }
}

// Jobs that cannot be written say why and leave the document as it was.
TEST_F(TocCommand, RefusalsLeaveTheDocumentAlone)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("plain.pdf"));
    testsupport::PdfBuilder().pages(2).bookmark("Only", 1).write(folder.file("marked.pdf"));
    struct Case {
        const char* arguments;
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"", "plain.pdf", "There are no entries to write."},
        {"--set kBuildLeft:double=400 --set kBuildRight:double=400", "marked.pdf",
         "The margins leave no room for the contents text on the page."},
        {"--set kBuildTop:double=900 --set kBuildBottom:double=900", "marked.pdf",
         "The margins leave no room for the contents text on the page."},
        {"--set kBuildTextSource:int=9", "marked.pdf", "The contents cannot be built from this text source."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        const std::string original = Bytes(folder.file(c.file));
        EXPECT_NE(Run(std::string("--command TocCmd ") + c.arguments + " " + c.file), 0) << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << output;
        EXPECT_EQ(Bytes(folder.file(c.file)), original);
    }
}

TEST_F(TocCommand, AnUnreadableDocumentIsNamedWithWhatIsWrong)
{
    testsupport::writePageTreeLoopPdf(folder.file("loop.pdf"));
    EXPECT_EQ(Run("--command TocCmd --save-as out.pdf loop.pdf"), 1) << output;
    EXPECT_NE(output.find("loop.pdf: failed: The document cannot be read: "), std::string::npos) << output;
    EXPECT_NE(output.find("Loop detected"), std::string::npos) << output;
    EXPECT_EQ(output.find("master files"), std::string::npos) << "a single document is no master file: " << output;
}

// A sequence step with hyphen leaders and numbered sections, and the
// document's own outline with a loop in it: the build ends and lists each
// bookmark once.
TEST_F(TocCommand, RunsInASequenceOnAnOutlineWithALoop)
{
    testsupport::PdfBuilder().pages(4).bookmark("Alpha", 1).bookmark("Beta", 2).bookmark("Gamma", 3).write(
        folder.file("loop.pdf"));
    {
        QPDF pdf;
        pdf.processFile(folder.file("loop.pdf").c_str());
        QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
        QPDFObjectHandle first = outlines.getKey("/First");
        // The last item points back at the first.
        outlines.getKey("/Last").replaceKey("/Next", first);
        // The writer keeps the name's pointer until it writes.
        const std::string path = folder.file("loop.pdf");
        QPDFWriter writer(pdf, path.c_str());
        writer.write();
    }
    std::ofstream(folder.file("toc.seq")) << "orvindale-sequence 1\n\ncommand TocCmd\n  set kBuildSeparator:int=1\n"
                                             "  set kBuildSectionNumbers:int=1\n  set kBuildLeft:double=50\n"
                                             "  set kBuildRight:double=50\n";
    ASSERT_EQ(Run("--sequence toc.seq --save-as out.pdf loop.pdf"), 0) << output;
    const std::string text = testsupport::pdfText(folder.file("out.pdf"), 1, 1);
    for (const char* entry : {"1 Alpha", "2 Beta", "3 Gamma"})
        EXPECT_NE(text.find(entry), std::string::npos) << text;
    EXPECT_EQ(text.find("4 Alpha"), std::string::npos) << text;
    EXPECT_NE(text.find("---"), std::string::npos) << text;
    EXPECT_EQ(text.find(".."), std::string::npos) << text;
}

// The contents page takes the size of the first page, not the place of its
// media box; a negative margin counts as none.
TEST_F(TocCommand, AutosizeKeepsTheTextOnThePage)
{
    testsupport::PdfBuilder().page(500, 700).box("MediaBox", 200, 300, 700, 1000).bookmark("Shifted", 0).write(
        folder.file("shifted.pdf"));
    ASSERT_EQ(Run("--command TocCmd --set kBuildLeft:double=-50 --set kBuildRight:double=40 --set kBuildTop:double=40 "
                  "--save-as out.pdf shifted.pdf"),
              0)
        << output;
    const testsupport::PageWords words = testsupport::pdfWordBoxes(folder.file("out.pdf"), 1);
    EXPECT_DOUBLE_EQ(words.width, 500);
    EXPECT_DOUBLE_EQ(words.height, 700);
    bool sawEntry = false;
    for (const testsupport::WordBox& word : words.words) {
        EXPECT_GE(word.xMin, -0.5) << word.text;
        EXPECT_LE(word.xMax, 460.5) << word.text;
        EXPECT_GE(word.yMin, 39.5) << word.text;
        if (word.text.rfind("Shifted", 0) == 0) {
            sawEntry = true;
            EXPECT_NEAR(word.xMin, 0, 1.5);
        }
    }
    EXPECT_TRUE(sawEntry) << testsupport::pdfText(folder.file("out.pdf"), 1, 1);
}

// A level set in a system font gets that font embedded; the other formats
// stay in the standard font, whatever their embedding asks.
TEST_F(TocCommand, SystemFontsAreEmbedded)
{
    testsupport::PdfBuilder().pages(2).bookmark("Caf\xC3\xA9 au lait", 1).write(folder.file("cafe.pdf"));
    ASSERT_EQ(Run("--command TocCmd --set kFormatFont1:string=DejaVuSans --set kFormatEmbed1:bool=true "
                  "--set kFormatFont0:string=helvetica-bold --set kFormatEmbed0:bool=true --set kBuildLeft:double=40 "
                  "--set kBuildRight:double=40 --save-as out.pdf cafe.pdf"),
              0)
        << output;
    std::string fonts;
    ASSERT_EQ(testsupport::runCommand("pdffonts -l 1 " + testsupport::shellQuoted(folder.file("out.pdf")), fonts), 0);
    bool dejaVu = false, bold = false;
    std::istringstream lines(fonts);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string name, type, encoding, embedded;
        words >> name >> type;
        if (type == "Type")
            words >> type; // "Type 1"
        words >> encoding >> embedded;
        if (name == "DejaVuSans")
            dejaVu = embedded == "yes";
        if (name == "Helvetica-Bold")
            bold = embedded == "no";
    }
    EXPECT_TRUE(dejaVu) << fonts;
    EXPECT_TRUE(bold) << fonts;
    const std::vector<EntryLine> lines2 = EntryLines(folder.file("out.pdf"), 1);
    ASSERT_EQ(lines2.size(), 1u);
    EXPECT_EQ(lines2[0].text, "Caf\xC3\xA9 au lait");
    EXPECT_EQ(lines2[0].number, "3");
}

// An entry holding a character no installed font has is drawn with the
// missing-glyph box, reads back as it was, and is named under the file's
// result line; entries every font draws are not named.
TEST_F(TocCommand, AnEntryWithACharacterNoFontHasIsNamed)
{
    const std::string odd = "Odd \xCD\xB8 sign"; // U+0378, assigned to no character
    testsupport::PdfBuilder().pages(3).bookmark("Plain", 1).bookmark(odd, 2).write(folder.file("odd.pdf"));
    ASSERT_EQ(Run("--command TocCmd --save-as out.pdf odd.pdf"), 0) << output;
    EXPECT_NE(output.find("odd.pdf: Entry \"" + odd +
                          "\": no installed font has U+0378 '\xCD\xB8'; drawn as the missing-glyph box\n"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("\"Plain\""), std::string::npos) << output;
    const std::vector<std::string> lines = ContentsTextLines(folder.file("out.pdf"));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_TRUE(IsEntry(lines[1], "Plain", 3)) << lines[1];
    EXPECT_TRUE(IsEntry(lines[2], odd, 4)) << lines[2];
}

// A long title with a character no font has is named by the whole
// characters of its first sixty code points: an accented letter, an emoji
// sequence, a conjunct or a flag across the cut is left out whole, never
// cut in two.
TEST_F(TocCommand, ALongTitleIsNamedByItsWholeCharacters)
{
    testsupport::PdfBuilder builder;
    const std::vector<testsupport::CharacterAcrossCuts>& cases = testsupport::charactersAcrossCuts();
    builder.pages(static_cast<int>(cases.size()));
    std::vector<testsupport::NameAcrossCuts> titles;
    for (size_t i = 0; i < cases.size(); ++i) {
        // U+0378, assigned to no character, at the end of each.
        titles.push_back(testsupport::nameAcrossCuts(cases[i], static_cast<char>('a' + i), " \xCD\xB8"));
        builder.bookmark(titles.back().name, static_cast<int>(i));
    }
    builder.write(folder.file("long.pdf"));
    ASSERT_EQ(Run("--command TocCmd --save-as out.pdf long.pdf"), 0) << output;
    size_t named = 0;
    for (size_t at = output.find("long.pdf: Entry \""); at != std::string::npos;
         at = output.find("long.pdf: Entry \"", at + 1))
        ++named;
    EXPECT_EQ(named, cases.size()) << output;
    for (size_t i = 0; i < cases.size(); ++i) {
        const size_t at = output.find("long.pdf: Entry \"" + titles[i].keptAt60 + "...\": no installed font has ");
        ASSERT_NE(at, std::string::npos) << cases[i].what << "\n" << output;
        EXPECT_NE(output.substr(at, output.find('\n', at) - at).find("U+0378"), std::string::npos) << output;
    }
}

// A bookmark title of 200,000 characters costs what its lines cost: the
// run's memory grows with the title about as its pages do, not with its
// square, and every character reaches the pages.
TEST_F(TocCommand, ALongTitleCostsWhatItsLinesCost)
{
    const size_t kShort = 20000, kLong = 200000;
    testsupport::PdfBuilder().pages(2).bookmark(std::string(kShort, 'x'), 0).bookmark("second", 1).write(
        folder.file("short.pdf"));
    testsupport::PdfBuilder().pages(2).bookmark(std::string(kLong, 'x'), 0).bookmark("second", 1).write(
        folder.file("long.pdf"));
    testsupport::RunBounds bounds;
    bounds.addressSpace = rlim_t(4) << 30;
    const testsupport::BoundedRun small = testsupport::runBatchBounded(
        folder, {"--command", "TocCmd", "--save-as", "short-out.pdf", "short.pdf"}, bounds);
    const testsupport::BoundedRun large = testsupport::runBatchBounded(
        folder, {"--command", "TocCmd", "--save-as", "long-out.pdf", "long.pdf"}, bounds);
    ASSERT_EQ(small.status, 0) << small.output;
    ASSERT_EQ(large.status, 0) << large.output;
    EXPECT_LT(large.peakKilobytes - small.peakKilobytes, 100 * 1024)
        << "peak " << large.peakKilobytes << " KB against " << small.peakKilobytes << " KB";
    EXPECT_LT(large.peakKilobytes, 200 * 1024);
    const std::string text = testsupport::pdfText(folder.file("long-out.pdf"));
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), 'x')), kLong);
}

// Bookmarks in ten scripts become contents lines that read back as they
// were written (right-to-left ones in logical order), drawn with subsets of
// system fonts that carry ToUnicode maps.
TEST_F(TocCommand, BookmarksInEveryScriptReadBackAsWritten)
{
    const std::vector<testsupport::ScriptSample>& samples = testsupport::scriptSamples();
    testsupport::PdfBuilder builder;
    builder.pages(static_cast<int>(samples.size()) + 1);
    for (size_t i = 0; i < samples.size(); ++i)
        builder.bookmark(samples[i].text, static_cast<int>(i + 1));
    builder.write(folder.file("scripts.pdf"));
    ASSERT_EQ(Run("--command TocCmd --set kBuildTop:double=72 --set kBuildLeft:double=60 --set kBuildRight:double=60 "
                  "--save-as out.pdf scripts.pdf"),
              0)
        << output;
    EXPECT_EQ(output.find("no installed font"), std::string::npos) << output;
    const std::vector<std::string> lines = ContentsTextLines(folder.file("out.pdf"));
    ASSERT_EQ(lines.size(), samples.size() + 1);
    for (size_t i = 0; i < samples.size(); ++i) {
        // Entries from bookmarks straighten typographic quotes (the French
        // sample's apostrophe); every other character stays.
        std::string expected = samples[i].text;
        for (size_t at = expected.find("\xE2\x80\x99"); at != std::string::npos; at = expected.find("\xE2\x80\x99"))
            expected.replace(at, 3, "'");
        EXPECT_TRUE(IsEntry(lines[i + 1], expected, static_cast<int>(i + 3))) << samples[i].language << ": " << lines[i + 1];
    }
    const testsupport::CompositeFonts fonts = testsupport::pdfCompositeFonts(folder.file("out.pdf"));
    EXPECT_GE(fonts.lines.size(), 3u);
    EXPECT_TRUE(fonts.lacking.empty()) << fonts.lacking.front();
    EXPECT_TRUE(fonts.sharedTags.empty()) << fonts.sharedTags.front();
}

// A machine whose fonts for Greek, Cyrillic, Chinese and Japanese have CFF
// outlines only (fontconfig shown only the OpenType folders) still draws
// them: each fallback goes in as a CIDFontType0 subset (the OpenType file,
// or the bare CFF table of a CID-keyed font) with a ToUnicode map, and the
// entries read back and show.
TEST_F(TocCommand, FallbackFontsWithCffOutlinesAreEmbedded)
{
    const std::string urw = "/usr/share/fonts/opentype/urw-base35", noto = "/usr/share/fonts/opentype/noto";
    ASSERT_TRUE(std::filesystem::exists(noto + "/NotoSansCJK-Regular.ttc")) << "scripts/install-deps installs fonts-noto-cjk";
    const std::vector<std::string> titles = {"\xCE\x9A\xCE\xB1\xCE\xBB\xCE\xB7\xCE\xBC\xCE\xAD\xCF\x81\xCE\xB1",
                                             "\xD0\xA1\xD1\x8A\xD0\xB5\xD1\x88\xD1\x8C", "\xE4\xB8\xAD\xE6\x96\x87\xE7\x9B\xAE\xE5\xBD\x95",
                                             "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"};
    testsupport::PdfBuilder builder;
    builder.pages(5);
    for (size_t i = 0; i < titles.size(); ++i)
        builder.bookmark(titles[i], static_cast<int>(i + 1));
    builder.write(folder.file("scripts.pdf"));
    ASSERT_EQ(RunWithFonts({urw, noto}, "--command TocCmd --set kBuildLeft:double=0 --save-as out.pdf scripts.pdf"), 0)
        << output;
    const std::string out = folder.file("out.pdf");
    ASSERT_TRUE(testsupport::qpdfCheck(out));

    const std::vector<std::string> lines = ContentsTextLines(out);
    ASSERT_EQ(lines.size(), titles.size() + 1);
    for (size_t i = 0; i < titles.size(); ++i)
        EXPECT_TRUE(IsEntry(lines[i + 1], titles[i], static_cast<int>(i + 3))) << lines[i + 1];

    const testsupport::CompositeFonts fonts = testsupport::pdfCompositeFonts(out);
    EXPECT_GE(fonts.lines.size(), 2u);
    EXPECT_TRUE(fonts.lacking.empty()) << fonts.lacking.front();
    EXPECT_TRUE(fonts.sharedTags.empty()) << fonts.sharedTags.front();
    for (const std::string& line : fonts.lines)
        EXPECT_NE(line.find("CID Type 0C"), std::string::npos) << line;

    // Each entry line shows ink (an empty or unreadable font file shows none).
    std::string render;
    ASSERT_EQ(testsupport::runCommand("pdftoppm -r 144 -gray -f 1 -l 1 " + testsupport::shellQuoted(out) + " " +
                                          testsupport::shellQuoted(folder.file("page")),
                                      render),
              0)
        << render;
    const QImage page(QString::fromStdString(folder.file("page-1.pgm")));
    ASSERT_FALSE(page.isNull());
    const std::vector<TextLine> shown = ReadLines(out, 1);
    for (const std::string& title : titles) {
        const auto line = std::find_if(shown.begin(), shown.end(), [&](const TextLine& line) {
            return !line.words.empty() && line.words.front().rfind(title, 0) == 0;
        });
        ASSERT_NE(line, shown.end()) << title;
        // The title's glyphs, left of the leader.
        int dark = 0;
        for (int y = int(line->yMin * 2); y < int(line->yMin * 2) + 24 && y < page.height(); ++y)
            for (int x = 0; x < 100; ++x)
                dark += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(dark, 100) << title;
    }
}

// A CFF font whose CIDs are not its glyph ids (a cut of Noto Sans CJK made
// with HarfBuzz's subsetter, which keeps each glyph's CID): the contents
// select its glyphs by CID, so the page looks as it does with the whole
// font, whose CIDs are its glyph ids, and reads back the same.
TEST_F(TocCommand, ACffFontWhoseCidsAreNotItsGlyphIdsShowsTheRightGlyphs)
{
    const std::string noto = "/usr/share/fonts/opentype/noto";
    ASSERT_TRUE(std::filesystem::exists(noto + "/NotoSansCJK-Regular.ttc")) << "scripts/install-deps installs fonts-noto-cjk";
    const std::string cut = folder.file("cut");
    std::filesystem::create_directories(cut);
    std::filesystem::copy_file(testsupport::sourceDir() + "/tests/data/fonts/cid-keyed-cjk-subset.otf", cut + "/cjk.otf");
    const std::vector<std::string> titles = {"\xE4\xB8\xAD\xE6\x96\x87\xE7\x9B\xAE\xE5\xBD\x95",
                                             "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"};
    testsupport::PdfBuilder().pages(3).bookmark(titles[0], 1).bookmark(titles[1], 2).write(folder.file("cjk.pdf"));
    const std::string arguments = "--command TocCmd --set kBuildLeft:double=0 --set kBuildTop:double=0 --save-as ";
    ASSERT_EQ(RunWithFonts({cut}, arguments + "cut.pdf cjk.pdf"), 0) << output;
    ASSERT_EQ(RunWithFonts({noto}, arguments + "whole.pdf cjk.pdf"), 0) << output;
    for (const char* name : {"cut.pdf", "whole.pdf"}) {
        const std::vector<std::string> lines = ContentsTextLines(folder.file(name));
        ASSERT_EQ(lines.size(), 3u) << name;
        EXPECT_TRUE(IsEntry(lines[1], titles[0], 3)) << name << ": " << lines[1];
        EXPECT_TRUE(IsEntry(lines[2], titles[1], 4)) << name << ": " << lines[2];
    }
    std::string render;
    for (const char* name : {"cut", "whole"})
        ASSERT_EQ(testsupport::runCommand("pdftoppm -r 144 -gray -f 1 -l 1 " + testsupport::shellQuoted(folder.file(name + std::string(".pdf"))) +
                                              " " + testsupport::shellQuoted(folder.file(name)) + "-page",
                                          render),
                  0)
            << render;
    const QImage cutPage(QString::fromStdString(folder.file("cut-page-1.pgm")));
    const QImage wholePage(QString::fromStdString(folder.file("whole-page-1.pgm")));
    ASSERT_EQ(cutPage.size(), wholePage.size());
    // The two titles' glyphs, left of the leaders: dark in both, alike.
    int ink = 0, different = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const int a = qGray(cutPage.pixel(x, y)), b = qGray(wholePage.pixel(x, y));
            ink += a < 128;
            different += std::abs(a - b) > 96;
        }
    EXPECT_GT(ink, 200);
    EXPECT_LT(different, ink / 20) << "of " << ink << " dark pixels";
    // The whole font's 65,535 glyphs leave only the dozen used (with the
    // empty glyphs kept, the file held 120 kB of them).
    EXPECT_LT(std::filesystem::file_size(folder.file("whole.pdf")), 20000u);
}

// An outline deeper than the levels the contents read: contents from it
// are refused and the file stays as it was; contents from another source
// keep the whole outline in the file they write.
TEST_F(TocCommand, AnOutlineDeeperThanItCanReadIsRefusedAndOtherwiseKeptWhole)
{
    testsupport::PdfBuilder builder;
    builder.pages(2);
    for (int depth = 0; depth < 600; ++depth)
        builder.bookmark("Level " + std::to_string(depth + 1), depth % 2, depth);
    builder.write(folder.file("deep.pdf"));
    auto chainLength = [](const std::string& path) {
        QPDF pdf;
        pdf.processFile(path.c_str());
        int items = 0;
        for (QPDFObjectHandle item = pdf.getRoot().getKey("/Outlines").getKey("/First"); item.isDictionary();
             item = item.getKey("/First"))
            ++items;
        return items;
    };
    ASSERT_EQ(chainLength(folder.file("deep.pdf")), 600);

    const std::string original = Bytes(folder.file("deep.pdf"));
    EXPECT_NE(Run("--command TocCmd deep.pdf"), 0) << output;
    EXPECT_NE(output.find("The outline is more than 513 levels deep and only 513 levels can be read: no contents "
                          "were written."),
              std::string::npos)
        << output;
    EXPECT_EQ(Bytes(folder.file("deep.pdf")), original);

    ASSERT_EQ(Run("--command TocCmd --set kBuildTextSource:int=4 deep.pdf"), 0) << output;
    EXPECT_EQ(chainLength(folder.file("deep.pdf")), 600) << "the outline the command did not change";
    EXPECT_GT(Bytes(folder.file("deep.pdf")).size(), 0u);
}

} // namespace

#include "TOC/Commands/OVTocCommandHandler.h"
#include "host/batch_sequence.h"
#include "host/view_progress.h"

namespace {

// A cancel while the contents pages are written: the run ends as cancelled
// (the runner's exit status 3), not as failed, and nothing is added.
TEST(TocCommandCancel, EndsAsCancelledAndAddsNothing)
{
    PIInitializeTOCCommandHandler();
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder builder;
    builder.pages(6);
    for (int page = 1; page < 6; ++page)
        builder.bookmark("Entry " + std::to_string(page), page);
    builder.write(folder.file("doc.pdf"));
    host::BatchSequence sequence;
    sequence.steps.push_back({kTocCommandName, std::make_unique<host::ASCab>()});
    host::BatchRunOptions options;
    options.save = host::ChangedDocuments::SaveAs;
    options.saveTarget = folder.file("out.pdf");
    host::requestCancelAfterSteps(2);
    const auto results = host::runSequence(sequence, {folder.file("doc.pdf")}, options);
    host::requestCancelAfterSteps(0);
    host::clearCancel();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].outcome, host::FileOutcome::Cancelled) << results[0].reason;
    EXPECT_FALSE(std::filesystem::exists(folder.file("out.pdf")));
}

} // namespace
