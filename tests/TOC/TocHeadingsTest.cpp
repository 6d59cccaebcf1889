// Contents from headings recognised by their text style, on generated
// documents whose headings are known; the pages the contents run names
// as turned or unread.
#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <fstream>

#include <sys/stat.h>

#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Pdf/Headings/HeadingMatcher.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "PdfFixtures.h"
#include "TOC/Engine/CHeadingsTocBuilder.h"
#include "TOC/Engine/CLevelEntry.h"
#include "TOC/Engine/CPDFToc.h"
#include "TOC/Engine/CTocData.h"
#include "TOC/Engine/ContentsRun.h"
#include "TOC/Engine/TocBuilderFactory.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Engine/UTocUtils.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "TocReadBack.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/pd.h"

using namespace toctest;

namespace {

// Progress and cancel nobody shows.
run::Job gQuiet;

// Level `index` matches Helvetica-Bold at `size` points.
void DefineLevel(host::ASCab& cabinet, int index, double size, int leadingNumbers = 0, bool multiline = false)
{
    // Size and tolerance go in as fixed-point values through host::fixedFromDouble; only the copy
    // that SaveToASCab writes into the cabinet under `index` reaches the builder, because the
    // builder is handed the cabinet and never this local object.
    CLevelEntry level;
    level.mType = index;
    level.mFontName = "Helvetica-Bold";
    level.mFontSize = host::fixedFromDouble(size);
    level.mFontSizeTol = host::fixedFromDouble(0.4);
    level.mLeadingNumbers = leadingNumbers;
    level.mMultiline = multiline;
    level.mIgnoreHeadings = false;
    level.SaveToASCab(index, &cabinet);
}

// One contents entry flattened out of the tree: its text, its depth counted from 0 at the top
// level, and its zero-based page, or -1 when the entry has no link.
struct Entry {
    std::string text;
    int depth;
    int page;
};

// Walks the tree depth first, each parent before its children; the children of `item` get `depth`
// and their own children `depth + 1`, so the list comes out in the order the expected entries are
// written.
void Collect(QStandardItem* item, int depth, std::vector<Entry>& out)
{
    for (int row = 0; row < item->rowCount(); ++row) {
        QStandardItem* child = item->child(row);
        const CTocData* data = UTocUtils::GetData(child);
        // An entry whose mActionKind is zero has no action, and its page is recorded as -1; the
        // empty filler entries in the nesting cases are checked this way.
        out.push_back({child->text().toStdString(), depth, data->mActionKind ? data->mPageNum : -1});
        Collect(child, depth + 1, out);
    }
}

// MakeDocument appends to `expected` at the same moment it draws each heading, so the expected
// list always matches exactly what was written, in page order.
class Headings : public ::testing::Test {
protected:
    // Pages of body text with headings: level 1 in 18 point, level 2 in 14
    // point bold; body in 10 point regular, some of it bold at body size.
    std::string MakeDocument(int pages)
    {
        std::vector<testsupport::TextPdfPage> list;
        for (int p = 0; p < pages; ++p) {
            testsupport::TextPdfPage page;
            page.fonts = {{"F1", "Helvetica"}, {"F2", "Helvetica-Bold"}};
            double y = 740;
            // Pages 0, 10 and 20 of a 30-page document open with "Part 1", "Part 2" and "Part 3"
            // at 18 points, expected at depth 0.
            if (p % 10 == 0) {
                page.content += testsupport::showText("F2", 18, 72, y, "Part " + std::to_string(p / 10 + 1));
                expected.push_back({"Part " + std::to_string(p / 10 + 1), 0, p});
                y -= 30;
            }
            // Each even page gets a 14 point heading such as "3.1 Topic 3" on page index 4; the
            // expected text has no "3.1 " because that level is set to remove leading numbers.
            if (p % 2 == 0) {
                const std::string title = "Topic " + std::to_string(p / 2 + 1);
                page.content += testsupport::showText("F2", 14, 72, y, "3.1 " + title);
                expected.push_back({title, 1, p});
                y -= 24;
            }
            for (int line = 0; line < 20; ++line, y -= 14)
                page.content += testsupport::showText(line == 3 ? "F2" : "F1", 10, 72, y,
                                                      "Body text line " + std::to_string(line) + " of page " +
                                                          std::to_string(p + 1));
            list.push_back(page);
        }
        const std::string path = folder.file("doc.pdf");
        testsupport::writeBytes(path, testsupport::buildTextPdf(list));
        return path;
    }
    testsupport::ScratchFolder folder;
    std::vector<Entry> expected;
};

// Exactly the known headings, nested by level, on their pages; numbers in
// front of level-2 headings removed as the level asks.
TEST_F(Headings, AGeneratedDocumentGivesExactlyItsHeadings)
{
    // Thirty pages give 3 Parts and 15 Topics, so 18 expected entries.
    const std::string path = MakeDocument(30);
    host::ASCab cabinet;
    // Selects headings as the text source, which the factory reads to decide which builder to
    // make.
    cabinet.putInteger(toc::kBuildTextSource, toc::kSourceHeadings);
    DefineLevel(cabinet, 0, 18);
    DefineLevel(cabinet, 1, 14, CLevelEntry::kRemoveNumbers);
    host::PDDoc doc = host::openDocument(host::pathFromText(path));
    std::unique_ptr<CTocBuilder> builder = MakeTocBuilder(&cabinet, gQuiet);
    builder->SetDocument(doc);
    // On failure the builder's own error text is printed next to the assertion.
    ASSERT_TRUE(builder->BuildTree()) << static_cast<const char*>(builder->ErrorText());
    std::vector<Entry> found;
    QStandardItem* root = builder->Model()->invisibleRootItem();
    Collect(root, 0, found);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].text, expected[i].text);
        EXPECT_EQ(found[i].depth, expected[i].depth) << found[i].text;
        EXPECT_EQ(found[i].page, expected[i].page) << found[i].text;
        EXPECT_EQ(UTocUtils::GetData(root->child(0))->mActionKind, CTocData::kPageHere);
    }

    // Written into the document: one line per heading, numbers shifted
    // by the contents pages.
    {
        // The braces end the writer's life before ReleasePayloads frees the data held by the tree
        // it was given.
        CPDFDoc wrapper(doc);
        CPDFToc writer(&cabinet, root, gQuiet);
        writer.SetPDFDoc(&wrapper);
        ASSERT_TRUE(writer.WriteContentsPages()) << static_cast<const char*>(writer.GetErrorText());
    }
    UTocUtils::ReleasePayloads(root);
    CPDFDoc saver(doc);
    ASSERT_TRUE(saver.SaveDoc(folder.file("out.pdf").c_str()));
    host::closeDocument(doc);
    // Only the contents pages are added, so their count is the saved page total minus the 30
    // generated pages; at least one is needed.
    const int inserted = testsupport::pdfInfoPages(folder.file("out.pdf")) - 30;
    ASSERT_GE(inserted, 1);
    std::vector<std::string> numbers;
    // Reads every inserted page and keeps only lines that SplitEntry finds a page number on, that
    // is, the entry lines.
    for (int page = 1; page <= inserted; ++page)
        for (const TextLine& line : ReadLines(folder.file("out.pdf"), page))
            if (const EntryLine entry = SplitEntry(line); !entry.number.empty())
                numbers.push_back(entry.text + " " + entry.number);
    ASSERT_EQ(numbers.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(numbers[i], expected[i].text + " " + std::to_string(expected[i].page + 1 + inserted));
}

// How headings nest, join and take numbers.
TEST_F(Headings, NestingJoiningAndNumbers)
{
    struct Line {
        double size;
        std::string text;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        int leadingNumbers;
        bool multiline;
        std::vector<Entry> entries; // text, depth (page -1: no link)
    };
    // Levels are 18, 14 and 12 points. A 12 point heading right after an 18 point one gets an
    // empty unlinked entry at depth 1 to bridge the gap. A 14 point heading before any 18 point
    // one gets an empty parent at depth 0. kAddNumbers counts per level (1, 1.1, 1.2, 2). Joining
    // merges consecutive 18 point lines with a space.
    const Case cases[] = {
        {"skipped level filled with an empty entry",
         {{18, "A"}, {10, "body"}, {12, "B"}},
         0,
         false,
         {{"A", 0, 0}, {"", 1, -1}, {"B", 2, 0}}},
        {"first heading deeper than level 1",
         {{14, "B"}, {18, "C"}},
         0,
         false,
         {{"", 0, -1}, {"B", 1, 0}, {"C", 0, 0}}},
        {"numbers added per level",
         {{18, "Intro"}, {14, "Scope"}, {14, "Terms"}, {18, "Results"}},
         CLevelEntry::kAddNumbers,
         false,
         {{"1 Intro", 0, 0}, {"1.1 Scope", 1, 0}, {"1.2 Terms", 1, 0}, {"2 Results", 0, 0}}},
        {"consecutive lines of a joining level make one heading",
         {{18, "A long"}, {18, "title"}, {10, "body"}, {18, "Next"}},
         0,
         true,
         {{"A long title", 0, 0}, {"Next", 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TextPdfPage page;
        page.fonts = {{"F1", "Helvetica"}, {"F2", "Helvetica-Bold"}};
        double y = 740;
        for (const Line& line : c.lines) {
            // Only 10 point text uses the regular font; every other size is bold and so can match
            // a level.
            page.content += testsupport::showText(line.size == 10 ? "F1" : "F2", line.size, 72, y, line.text);
            // Lines step down by 1.3 times their size, so an 18 point line is followed 23.4 points
            // lower.
            y -= line.size * 1.3;
        }
        // Every case overwrites the same file, and the document is closed at the end of each pass.
        const std::string path = folder.file("case.pdf");
        testsupport::writeBytes(path, testsupport::buildTextPdf({page}));
        host::ASCab cabinet;
        // All three levels share the case's number and joining setting.
        DefineLevel(cabinet, 0, 18, c.leadingNumbers, c.multiline);
        DefineLevel(cabinet, 1, 14, c.leadingNumbers, c.multiline);
        DefineLevel(cabinet, 2, 12, c.leadingNumbers, c.multiline);
        host::PDDoc doc = host::openDocument(host::pathFromText(path));
        // Built directly instead of through the factory; this cabinet sets no text source.
        CHeadingsTocBuilder builder(&cabinet, gQuiet);
        builder.SetDocument(doc);
        ASSERT_TRUE(builder.BuildTree());
        std::vector<Entry> found;
        Collect(builder.Model()->invisibleRootItem(), 0, found);
        ASSERT_EQ(found.size(), c.entries.size());
        for (size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].text, c.entries[i].text);
            EXPECT_EQ(found[i].depth, c.entries[i].depth) << found[i].text;
            EXPECT_EQ(found[i].page, c.entries[i].page) << found[i].text;
        }
        UTocUtils::ReleasePayloads(builder.Model()->invisibleRootItem());
        host::closeDocument(doc);
    }
}

TEST(HeadingLevels, KeysAndCriteria)
{
    host::ASCab cabinet;
    CLevelEntry undefined;
    // A default entry writes only its type key, and the key name ends in the level index.
    undefined.SaveToASCab(2, &cabinet);
    EXPECT_EQ(cabinet.keys(), std::vector<std::string>{"mtype2"});

    CLevelEntry level;
    level.mType = 1;
    level.mFontSize = host::fixedFromDouble(12.5);
    level.SaveToASCab(1, &cabinet);
    // 12.5 points is stored as 12.5 × 65536 = 819200, a 16.16 fixed-point value.
    EXPECT_DOUBLE_EQ(cabinet.getDouble("mfontSize1"), 819200.0);
    CLevelEntry loaded;
    ASSERT_TRUE(loaded.LoadFromASCab(1, &cabinet));
    EXPECT_DOUBLE_EQ(host::fixedToDouble(loaded.mFontSize), 12.5);
    // No font name was set, yet "Helvetica" comes back.
    EXPECT_STREQ(loaded.mFontName, "Helvetica");
    // Index 2 holds only "mtype2", and loading that undefined level fails.
    EXPECT_FALSE(CLevelEntry().LoadFromASCab(2, &cabinet));

    testsupport::ScratchFolder folder;
    const std::string words = folder.file("words.txt");
    // "Summary,old" keeps only the text before the comma, and the empty line ends reading, so
    // "Appendix" is never taken: 2 keywords.
    std::ofstream(words) << "Intro\nSummary,old\n\nAppendix\n";
    CLevelEntry keywords;
    keywords.SetKeywordList(words.c_str());
    ASSERT_EQ(keywords.mKeywords.size(), 2u);
    EXPECT_STREQ(keywords.mKeywords[1], "Summary");
    // A pipe or a device is refused without being opened.
    ASSERT_EQ(::mkfifo(folder.file("pipe.txt").c_str(), 0600), 0);
    for (const std::string& path : {folder.file("pipe.txt"), std::string("/dev/zero")}) {
        EXPECT_FALSE(keywords.SetKeywordList(path.c_str())) << path;
        // A refused list also clears the keywords from the earlier successful call.
        EXPECT_TRUE(keywords.mKeywords.empty()) << path;
    }

    CLevelEntry red;
    red.mType = 0;
    red.mIsFontColor = true;
    red.mFontColorSpace = 1;
    red.mFontColorValue = {host::fixedFromDouble(1.0), 0, 0, 0};
    // With no size set the caption shows the default 10.00; colour space 1 with a first component
    // of 1.0 and the others 0 is captioned Red.
    EXPECT_STREQ(red.GetCaption(), "Helvetica  Size:10.00 Color Red ");
}

TEST(HeadingLevels, KeywordsMatchWholeWords)
{
    CLevelEntry level;
    level.mType = 0;
    level.mIsFontName = false;
    level.mIsFontSize = false;
    level.mIsKeywordList = true;
    // The keyword is lower case while the tested lines say "Intro", so matching ignores letter
    // case.
    level.mKeywords = {CString("intro")};
    // A line needs a first word to match; any word of a real page serves.
    testsupport::ScratchFolder folder;
    testsupport::writeBytes(folder.file("w.pdf"), testsupport::buildTextPdf({testsupport::pageWithLine("word")}));
    host::PDDoc doc = host::openDocument(host::pathFromText(folder.file("w.pdf")));
    const host::PageWords words = host::wordFinderFor(doc)->pageWords(0);
    ASSERT_FALSE(words.empty());
    // With mInclude false the result is inverted, so the expectation is `found == include`:
    // "Intro:" and "(Intro)" match because punctuation bounds the word, while "Introduction" does
    // not.
    for (bool include : {true, false}) {
        level.mInclude = include;
        for (const auto& [text, found] : std::vector<std::pair<std::string, bool>>{
                 {"Intro: scope", true}, {"1 (Intro)", true}, {"Introduction", false}}) {
            HeadingLine entry;
            entry.text = text;
            // `word` points into `words`, which must stay alive while the document is open; the
            // document is closed only after the loop.
            entry.word = &words[0];
            EXPECT_EQ(MatchesLevel(level.ToCriteria(), entry, CHeadingsBuilder::kRules), found == include)
                << text << include;
        }
    }
    host::closeDocument(doc);
}

} // namespace

// A page whose words are all turned gives no heading, nor does one past the
// word finder's bound: the contents run names each such page, whether it
// found headings elsewhere and wrote them or found none and wrote nothing.
TEST_F(Headings, TurnedAndUnreadPagesAreNamedWhetherOrNotHeadingsAreFound)
{
    // A turned page is rotated 90 degrees. An unread page carries a single line of 1,000,001
    // characters, one past the million-character bound that its expected message names.
    enum Kind { kHeading, kTurned, kBodyOnly, kUnread };
    struct Case {
        std::vector<Kind> pages;
        run::Outcome outcome;
        std::vector<std::string> said; // each in one message, in this order
    };
    const std::string noEntries = CPDFToc::kNoEntries;
    // A single turned page between headings still succeeds but is named; all pages turned means
    // failure, with noEntries said first and the pages listed as "1, 2 and 3"; an unread page is
    // named by number in both outcomes.
    const Case cases[] = {
        {{kHeading, kTurned, kHeading}, run::Outcome::Done, {"Every word of page 2 is turned"}},
        {{kTurned, kTurned, kTurned}, run::Outcome::Failed, {noEntries, "Every word of pages 1, 2 and 3 is turned"}},
        {{kUnread, kHeading}, run::Outcome::Done, {"Page 1: ", "more than 1,000,000 characters"}},
        {{kUnread, kBodyOnly}, run::Outcome::Failed, {noEntries, "Page 1: ", "more than 1,000,000 characters"}},
    };
    for (const Case& c : cases) {
        std::vector<testsupport::TextPdfPage> pages;
        for (size_t p = 0; p < c.pages.size(); ++p) {
            testsupport::TextPdfPage page;
            page.fonts = {{"F1", "Helvetica"}, {"F2", "Helvetica-Bold"}};
            if (c.pages[p] == kUnread) {
                page.content = testsupport::showText("F1", 10, 72, 700, std::string(1'000'001, 'a'));
            } else {
                if (c.pages[p] != kBodyOnly)
                    page.content = testsupport::showText("F2", 18, 72, 740, "Title " + std::to_string(p + 1));
                page.content += testsupport::showText("F1", 10, 72, 700, "Body text");
            }
            page.rotate = c.pages[p] == kTurned ? 90 : 0;
            pages.push_back(page);
        }
        const std::string path = folder.file("case.pdf");
        testsupport::writeBytes(path, testsupport::buildTextPdf(pages));
        SCOPED_TRACE(c.said.back());
        host::ASCab cabinet;
        cabinet.putInteger(toc::kBuildTextSource, toc::kSourceHeadings);
        DefineLevel(cabinet, 0, 18);
        host::PDDoc doc = host::openDocument(host::pathFromText(path));
        ContentsOptions options;
        options.settings = &cabinet;
        options.document = doc;
        // Runs the whole contents job from the options, without any dialog.
        const run::Result result = toc::RunContents(options, gQuiet).result;
        EXPECT_EQ(result.outcome, c.outcome) << result.Message();
        if (c.outcome == run::Outcome::Failed)
            EXPECT_EQ(result.messages.front(), noEntries) << result.Message();
        // Each text said, after the one before it.
        const std::string message = result.Message();
        // Each search starts where the previous text was found, so the expected texts must appear
        // in the listed order.
        size_t at = 0;
        for (const std::string& text : c.said) {
            at = message.find(text, at);
            ASSERT_NE(at, std::string::npos) << text << " in: " << message;
        }
        // Pages are added to the document only when the run is Done; a failed run leaves the page
        // count unchanged.
        EXPECT_EQ(host::pageCount(doc) > static_cast<int>(c.pages.size()), c.outcome == run::Outcome::Done);
        host::closeDocument(doc);
    }
}
