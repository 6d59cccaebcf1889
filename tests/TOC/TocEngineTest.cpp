// The contents engine without the runner: the repair of links and section
// numbers, a contents of several files written to a new file, and what the
// page writer does with awkward entry texts.
#include <gtest/gtest.h>

#include <algorithm>

#include <QStandardItemModel>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "PdfFixtures.h"
#include "PageContents.h"
#include "PdfWordBoxes.h"
#include "ScriptSamples.h"
#include "TOC/Engine/CPDFToc.h"
#include "TOC/Engine/CTocBuilder.h"
#include "TOC/Engine/CTocData.h"
#include "TOC/Engine/TocBuilderFactory.h"
#include "TOC/Engine/ContentsRun.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Engine/UTocUtils.h"
#include "TestPaths.h"
#include "TocReadBack.h"
#include "host/cabinet.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/pd.h"

using namespace toctest;

namespace {

// Progress and cancel nobody shows.
run::Job gQuiet;

// A builder whose tree the test fills by hand.
class HandTree : public CTocBuilder {
public:
    explicit HandTree(host::ASCab* cabinet) : CTocBuilder(cabinet, gQuiet) {}
    ~HandTree() override { UTocUtils::ReleasePayloads(mModel->invisibleRootItem()); }
    QStandardItem* Add(QStandardItem* parent, const char* text, int kind = CTocData::kNone, int page = 0,
                       const char* target = "")
    {
        QStandardItem* item = UTocUtils::AddNewChild(parent ? parent : mModel->invisibleRootItem(), CString(text));
        CTocData* data = UTocUtils::GetData(item);
        data->mActionKind = kind;
        data->mPageNum = page;
        data->mTarget = target;
        return item;
    }
    QStandardItem* Root() { return mModel->invisibleRootItem(); }
    void SetOutputPath(const std::string& path) { mOutputPath = path.c_str(); }
};

std::vector<std::string> Texts(QStandardItem* item)
{
    std::vector<std::string> texts;
    for (int row = 0; row < item->rowCount(); ++row) {
        texts.push_back(item->child(row)->text().toStdString());
        for (const std::string& text : Texts(item->child(row)))
            texts.push_back(text);
    }
    return texts;
}

TEST(TocRepair, SectionNumbersAddedAndRemoved)
{
    host::ASCab cabinet;
    cabinet.putInteger(toc::kBuildSectionNumbers, toc::kSectionsAdd);
    HandTree tree(&cabinet);
    QStandardItem* a = tree.Add(nullptr, "A");
    tree.Add(a, "A1");
    tree.Add(a, "A2");
    QStandardItem* b = tree.Add(nullptr, "B");
    tree.Add(b, "B1");
    tree.Add(tree.Add(b, "B2"), "B2a");
    UTocUtils::SetData(tree.Root(), new CTocData);
    tree.RepairRecursively(tree.Root(), 0, CString(""));
    EXPECT_EQ(Texts(tree.Root()),
              (std::vector<std::string>{"1 A", "1.1 A1", "1.2 A2", "2 B", "2.1 B1", "2.2 B2", "2.2.1 B2a"}));

    host::ASCab removing;
    removing.putInteger(toc::kBuildSectionNumbers, toc::kSectionsRemove);
    HandTree other(&removing);
    for (const char* text : {"1.2 Scope", "3. 4 Results", "2010 Report", "12.3", "Scope 1.2"})
        other.Add(nullptr, text);
    UTocUtils::SetData(other.Root(), new CTocData);
    other.RepairRecursively(other.Root(), 0, CString(""));
    EXPECT_EQ(Texts(other.Root()), (std::vector<std::string>{"Scope", "Results", "Report", "", "Scope 1.2"}));
}

TEST(TocRepair, LinksFollowTheOutputFile)
{
    struct Case {
        int links;
        int expectedKind;
        std::string expectedTarget;
    };
    const std::string output = "/work/books/contents.pdf";
    const Case cases[] = {
        {toc::kLinksRelative, CTocData::kPageElsewhere, "parts/chapter.pdf"},
        {toc::kLinksAbsolute, CTocData::kPageElsewhere, "/work/books/parts/chapter.pdf"},
        {toc::kLinksNone, CTocData::kNone, "/work/books/parts/chapter.pdf"},
    };
    for (const Case& c : cases) {
        host::ASCab cabinet;
        cabinet.putInteger(toc::kBuildLinks, c.links);
        cabinet.putInteger(toc::kBuildMagnification, 4);
        HandTree tree(&cabinet);
        tree.SetOutputPath(output);
        QStandardItem* own = tree.Add(nullptr, "Own", CTocData::kPageElsewhere, 3, output.c_str());
        QStandardItem* other = tree.Add(nullptr, "Other", CTocData::kPageElsewhere, 1, "/work/books/parts/chapter.pdf");
        QStandardItem* web = tree.Add(nullptr, "Web", CTocData::kWebLink, 0, "https://example.org/a");
        UTocUtils::SetData(tree.Root(), new CTocData);
        tree.RepairRecursively(tree.Root(), 0, CString(""));
        SCOPED_TRACE(c.links);
        EXPECT_EQ(UTocUtils::GetData(own)->mActionKind, c.links == toc::kLinksNone ? 0 : CTocData::kPageHere);
        EXPECT_EQ(UTocUtils::GetData(other)->mActionKind, c.expectedKind);
        EXPECT_EQ(std::string(UTocUtils::GetData(other)->mTarget), c.expectedTarget);
        EXPECT_EQ(UTocUtils::GetData(web)->mActionKind, c.links == toc::kLinksNone ? 0 : CTocData::kWebLink);
        EXPECT_EQ(std::string(UTocUtils::GetData(web)->mTarget), "https://example.org/a");
        if (c.links != toc::kLinksNone)
            EXPECT_EQ(UTocUtils::GetData(other)->mFitType, 4);
    }
}

TEST(TocBuilderFactory, KnowsItsSources)
{
    for (int source : {0, 1, 2, 3, 4, 5, 6, 7}) {
        host::ASCab cabinet;
        cabinet.putInteger(toc::kBuildTextSource, source);
        std::unique_ptr<CTocBuilder> builder = MakeTocBuilder(&cabinet, gQuiet);
        EXPECT_NE(builder, nullptr) << source;
    }
    for (int source : {-1, 8}) {
        host::ASCab cabinet;
        cabinet.putInteger(toc::kBuildTextSource, source);
        EXPECT_EQ(MakeTocBuilder(&cabinet, gQuiet), nullptr) << source;
    }
}

TEST(TocBuilder, MasterWithAMissingFileBuildsNothing)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(1).bookmark("Here", 0).write(folder.file("a.pdf"));
    host::ASCab cabinet;
    cabinet.putInteger(toc::kBuildType, toc::kTypeMaster);
    cabinet.putInteger(toc::kBuildFilesCount, 2);
    cabinet.putString("kBuildFilePath0", folder.file("a.pdf"));
    cabinet.putString("kBuildFilePath1", folder.file("gone.pdf"));
    std::unique_ptr<CTocBuilder> builder = MakeTocBuilder(&cabinet, gQuiet);
    EXPECT_FALSE(builder->BuildTree());
    EXPECT_STREQ(builder->ErrorText(), CTocBuilder::kReadingProblem);
    EXPECT_EQ(builder->Model()->invisibleRootItem()->rowCount(), 0);
}

// Ten files, one entry each from its title, written to a new file beside
// them: each entry links to its file, relative to the new one.
// A job that records the progress it is told and cancels at its
// `cancelAt`-th question (never when negative).
class RecordingJob : public run::Job {
public:
    explicit RecordingJob(int cancelAt = -1) : mCancelAt(cancelAt) {}
    void Begin(long duration, const std::string&) override { events.push_back("start " + std::to_string(duration)); }
    void Advance(long steps) override { stepped += steps; }
    void End() override { events.push_back("end"); }
    bool CancelRequested() override { return mCancelAt >= 0 && ++mAsked >= mCancelAt; }
    std::vector<std::string> events;
    long stepped = 0;

private:
    int mCancelAt;
    int mAsked = 0;
};

TEST(TocJobs, ProgressGoesToTheJobAndItsCancelLeavesNoFile)
{
    testsupport::ScratchFolder folder;
    host::ASCab cabinet;
    cabinet.putInteger(toc::kBuildType, toc::kTypeMaster);
    cabinet.putInteger(toc::kBuildTextSource, toc::kSourceTitle);
    cabinet.putInteger(toc::kBuildFilesCount, 4);
    cabinet.putBoolean(toc::kBuildCurrentFile, false);
    cabinet.putString(toc::kBuildNewFile, folder.file("contents.pdf"));
    for (int i = 0; i < 4; ++i) {
        const std::string path = folder.file("part" + std::to_string(i) + ".pdf");
        testsupport::PdfBuilder().pages(1).info("Title", "Part " + std::to_string(i)).write(path);
        cabinet.putString("kBuildFilePath" + std::to_string(i), path);
    }
    // The contents run: the build, then the pages, on one job; the user
    // cancels at the third question, which the writer asks as it lays out
    // the entry after its title (it asks before each step of an entry).
    RecordingJob job(3);
    ContentsOptions options;
    options.settings = &cabinet;
    const ContentsOutcome outcome = toc::RunContents(options, job);
    EXPECT_EQ(outcome.result.outcome, run::Outcome::Cancelled);
    EXPECT_EQ(outcome.result.Message(), CPDFToc::kCancelled);
    EXPECT_EQ(outcome.result.Count("entries"), 4);
    EXPECT_TRUE(outcome.result.outputs.empty());
    EXPECT_EQ(outcome.document, nullptr);
    EXPECT_EQ(job.events, (std::vector<std::string>{"start 4", "end", "start 4", "end"}));
    EXPECT_EQ(job.stepped, 4 + 1);
    EXPECT_FALSE(std::filesystem::exists(folder.file("contents.pdf")));

    // The same run not cancelled writes the file and says so.
    RecordingJob again;
    const ContentsOutcome done = toc::RunContents(options, again);
    ASSERT_TRUE(done.result.Done()) << done.result.Message();
    EXPECT_EQ(done.result.outputs, (std::vector<std::string>{folder.file("contents.pdf")}));
    EXPECT_EQ(done.result.Count("pages"), 1);
    EXPECT_TRUE(std::filesystem::exists(folder.file("contents.pdf")));
}

TEST(TocMaster, TenFilesToANewFile)
{
    testsupport::ScratchFolder folder;
    std::filesystem::create_directory(folder.path() / "parts");
    host::ASCab cabinet;
    cabinet.putInteger(toc::kBuildType, toc::kTypeMaster);
    cabinet.putInteger(toc::kBuildTextSource, toc::kSourceTitle);
    cabinet.putInteger(toc::kBuildFilesCount, 10);
    cabinet.putBoolean(toc::kBuildCurrentFile, false);
    cabinet.putString(toc::kBuildNewFile, folder.file("contents.pdf"));
    cabinet.putInteger(toc::kBuildLinks, toc::kLinksRelative);
    for (int i = 0; i < 10; ++i) {
        const std::string path = (folder.path() / "parts" / ("part" + std::to_string(i) + ".pdf")).string();
        testsupport::PdfBuilder().pages(2).info("Title", "Part number " + std::to_string(i)).write(path);
        cabinet.putString("kBuildFilePath" + std::to_string(i), path);
    }
    std::unique_ptr<CTocBuilder> builder = MakeTocBuilder(&cabinet, gQuiet);
    ASSERT_TRUE(builder->BuildTree()) << static_cast<const char*>(builder->ErrorText());
    QStandardItem* root = builder->Model()->invisibleRootItem();
    std::unique_ptr<CPDFDoc> doc;
    {
        CPDFToc writer(&cabinet, root, gQuiet);
        ASSERT_TRUE(writer.WriteContentsPages()) << static_cast<const char*>(writer.GetErrorText());
        doc.reset(writer.GetPDFDoc());
    }
    UTocUtils::ReleasePayloads(root);
    doc.reset();

    const std::string out = folder.file("contents.pdf");
    std::string report;
    ASSERT_TRUE(testsupport::qpdfCheck(out, &report)) << report;
    ASSERT_EQ(testsupport::pdfInfoPages(out), 1);
    std::vector<std::string> texts;
    for (const TextLine& line : ReadLines(out, 1)) {
        const EntryLine entry = SplitEntry(line);
        if (!entry.number.empty()) {
            texts.push_back(entry.text);
            EXPECT_EQ(entry.number, "1");
        }
    }
    ASSERT_EQ(texts.size(), 10u);
    EXPECT_EQ(texts.front(), "Part number 0");
    EXPECT_EQ(texts.back(), "Part number 9");
    std::vector<LinkAnnot> links = ReadLinks(out, 0);
    std::stable_sort(links.begin(), links.end(), [](const LinkAnnot& a, const LinkAnnot& b) { return a.top > b.top; });
    ASSERT_EQ(links.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(links[i].kind, "GoToR");
        EXPECT_EQ(links[i].file, "parts/part" + std::to_string(i) + ".pdf");
        EXPECT_EQ(links[i].page, 0);
    }
}

// A new-file destination that exists but is no PDF is never replaced.
TEST(TocWriter, KeepsAnExistingFileThatIsNoPdf)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("notes.pdf");
    std::ofstream(path) << "my notes";
    host::ASCab cabinet;
    cabinet.putBoolean(toc::kBuildCurrentFile, false);
    cabinet.putString(toc::kBuildNewFile, path);
    QStandardItemModel model;
    QStandardItem* item = UTocUtils::AddNewChild(model.invisibleRootItem(), CString("Entry"));
    {
        CPDFToc writer(&cabinet, model.invisibleRootItem(), gQuiet);
        EXPECT_FALSE(writer.WriteContentsPages());
        delete writer.GetPDFDoc();
    }
    delete UTocUtils::GetData(item);
    std::ifstream in(path);
    std::string text;
    std::getline(in, text);
    EXPECT_EQ(text, "my notes");
}

class TocPage : public ::testing::Test {
protected:
    // Writes one contents page of the entries into a new document and saves
    // it; the page's lines read back.
    std::vector<TextLine> Write(const std::vector<QString>& entries, double left = 72, double right = 72)
    {
        return ReadLines(WriteFile(entries, left, right), 1);
    }
    // The same, answering the saved file.
    std::string WriteFile(const std::vector<QString>& entries, double left = 72, double right = 72)
    {
        host::ASCab cabinet;
        cabinet.putDouble(toc::kBuildLeft, left);
        cabinet.putDouble(toc::kBuildRight, right);
        cabinet.putDouble(toc::kBuildTop, 72);
        cabinet.putDouble(toc::kBuildBottom, 72);
        cabinet.putInteger(toc::kBuildSize, 1);
        QStandardItemModel model;
        UTocUtils::SetData(model.invisibleRootItem(), new CTocData);
        for (const QString& text : entries) {
            QStandardItem* item = UTocUtils::AddNewChild(model.invisibleRootItem(), CString(""));
            item->setText(text);
            UTocUtils::GetData(item)->mActionKind = CTocData::kPageElsewhere;
            UTocUtils::GetData(item)->mPageNum = 4;
            UTocUtils::GetData(item)->mTarget = "other.pdf";
        }
        CPDFDoc doc;
        EXPECT_TRUE(doc.CreateNewDoc());
        doc.DeleteAllPages();
        {
            CPDFToc writer(&cabinet, model.invisibleRootItem(), gQuiet);
            writer.SetPDFDoc(&doc);
            EXPECT_TRUE(writer.WriteContentsPages());
        }
        UTocUtils::ReleasePayloads(model.invisibleRootItem());
        EXPECT_TRUE(doc.SaveDoc(folder.file("page.pdf").c_str()));
        return folder.file("page.pdf");
    }
    testsupport::ScratchFolder folder;
};

TEST_F(TocPage, SpecialCharactersArriveAsWritten)
{
    const std::vector<TextLine> lines = Write({QString::fromUtf8("Costs (net) \\ gross"),
                                               QString::fromUtf8("Caf\u00e9 \u201cquoted\u201d \u2013 done")});
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(SplitEntry(lines[1]).text, "Costs (net) \\ gross");
    EXPECT_EQ(SplitEntry(lines[2]).text, "Caf\u00e9 \u201cquoted\u201d \u2013 done");
    EXPECT_EQ(SplitEntry(lines[2]).number, "5");
}

TEST_F(TocPage, EntriesInEveryScriptReadBackWithAlignedNumbers)
{
    std::vector<QString> entries;
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        entries.push_back(QString::fromStdString(sample.text));
    const std::string path = WriteFile(entries);
    // pdftotext's lines: the title, then each entry, its leader and number.
    const std::vector<std::string> lines = testsupport::pdfTextLines(path, 1, 1);
    ASSERT_EQ(lines.size(), entries.size() + 1);
    for (size_t i = 0; i < entries.size(); ++i) {
        std::string text = lines[i + 1].substr(0, lines[i + 1].find(".."));
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        while (!text.empty() && text.front() == ' ')
            text.erase(text.begin());
        EXPECT_EQ(text, entries[i].toStdString()) << testsupport::scriptSamples()[i].language;
        EXPECT_EQ(lines[i + 1].substr(lines[i + 1].size() - 2), ".5") << lines[i + 1];
    }
    // The numbers end at one right edge: widths are those of the fonts
    // that draw, so every leader ends where it should.
    std::vector<double> rights;
    for (const testsupport::WordBox& word : testsupport::pdfWordBoxes(path, 1).words)
        if (word.text.find('5') != std::string::npos)
            rights.push_back(word.xMax);
    ASSERT_EQ(rights.size(), entries.size());
    for (const double right : rights)
        EXPECT_NEAR(right, rights.front(), 0.5);
    // The fallbacks are embedded subsets that read back through ToUnicode.
    std::string fonts;
    ASSERT_EQ(testsupport::runCommand("pdffonts " + testsupport::shellQuoted(path), fonts), 0);
    EXPECT_NE(fonts.find("CID TrueType      Identity-H       yes yes yes"), std::string::npos) << fonts;
}

TEST_F(TocPage, AThousandEntriesInManyScriptsAddOnlyTheirSubsetsAndText)
{
    // A thousand entries in ten scripts against a thousand Latin ones of
    // the same lengths in characters: the fonts are not repeated per page
    // or per entry, so the difference is the subsets and the longer codes.
    std::vector<QString> mixed, latin;
    for (int i = 0; i < 1000; ++i) {
        const QString text = QString::fromStdString(testsupport::scriptSamples()[static_cast<size_t>(i) % 10].text);
        mixed.push_back(text);
        latin.push_back(QString(text.size(), QChar('x')));
    }
    const auto size = [](const std::string& path) { return std::filesystem::file_size(path); };
    const uintmax_t latinSize = size(WriteFile(latin));
    const std::string mixedPath = WriteFile(mixed);
    const uintmax_t mixedSize = size(mixedPath);
    std::string fonts;
    ASSERT_EQ(testsupport::runCommand("pdffonts " + testsupport::shellQuoted(mixedPath) + " | grep -c 'CID TrueType'",
                                      fonts),
              0);
    EXPECT_EQ(std::stoi(fonts), 3) << "one subset each: DejaVu, the CJK and the Devanagari font";
    // The subsets of this text are below 60 kB together; the text adds a
    // few bytes per character.
    EXPECT_LT(mixedSize - latinSize, 60000u + 1000u * 20u) << latinSize << " " << mixedSize;
}

// The baselines of the text drawn on page 1, top to bottom, once each.
std::vector<double> Baselines(const std::string& path)
{
    const host::PDDoc doc = host::openDocument(host::ASPathName(path));
    host::PDPage page = host::acquirePage(doc, 0);
    std::vector<double> ys;
    for (const std::string& content : testsupport::contentTexts(page.dict())) {
        std::istringstream in(content);
        std::vector<std::string> tokens;
        for (std::string token; in >> token;)
            tokens.push_back(token);
        for (size_t i = 2; i < tokens.size(); ++i)
            if (tokens[i] == "Td") {
                const double y = std::stod(tokens[i - 1]);
                if (std::none_of(ys.begin(), ys.end(), [y](double known) { return std::abs(known - y) < 0.001; }))
                    ys.push_back(y);
            }
    }
    host::releasePage(page);
    host::closeDocument(doc);
    std::sort(ys.rbegin(), ys.rend());
    return ys;
}

// Ascent to descent, in ems, of the tallest fallback font page 1 names.
double TallestFallback(const std::string& path)
{
    const host::PDDoc doc = host::openDocument(host::ASPathName(path));
    host::PDPage page = host::acquirePage(doc, 0);
    double tallest = 0;
    const host::CosObj fonts = host::cosDictGet(host::cosDictGet(page.dict(), "Resources"), "Font");
    host::cosEnumerate(fonts, [&](const host::CosObj&, const host::CosObj& font) {
        const host::CosObj descendants = host::cosDictGet(font, "DescendantFonts");
        if (descendants.isNull())
            return true;
        const host::CosObj descriptor = host::cosDictGet(host::cosArrayGet(descendants, 0), "FontDescriptor");
        const double ascent = host::cosIntegerValue(host::cosDictGet(descriptor, "Ascent"));
        const double descent = host::cosIntegerValue(host::cosDictGet(descriptor, "Descent"));
        tallest = std::max(tallest, (ascent - descent) / 1000);
        return true;
    });
    host::releasePage(page);
    host::closeDocument(doc);
    return tallest;
}

// Lines stand apart by the chosen font's height (at 10 points, 9.9 points
// with single spacing), or by a fallback font's where one draws them and
// is taller: stacked marks and tall scripts do not touch.
TEST_F(TocPage, LinesStandApartByTheTallestFontThatDrawsThem)
{
    const struct {
        const char* name;
        QString entry;
        bool fallback;
    } cases[] = {
        {"Latin", QStringLiteral("Introduction and overview"), false},
        {"Vietnamese", QString::fromUtf8("Ti\xE1\xBA\xBFng Vi\xE1\xBB\x87t c\xC3\xB3 d\xE1\xBA\xA5u \xE1\xBB\x86"), true},
        {"Hindi", QString::fromStdString(testsupport::scriptSamples().back().text), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = WriteFile({c.entry, c.entry, c.entry});
        const std::vector<double> baselines = Baselines(path);
        ASSERT_EQ(baselines.size(), 4u) << "the title and three entries";
        const double expected = c.fallback ? 1.1 * 10 * TallestFallback(path) : 9.9;
        if (c.fallback)
            EXPECT_GT(expected, 9.9 + 1);
        EXPECT_NEAR(baselines[1] - baselines[2], expected, 0.01);
        EXPECT_NEAR(baselines[2] - baselines[3], expected, 0.01);
    }
    // A Latin page is where it always was: the first entry 72 points below
    // the top of a Letter page, less the title's line.
    EXPECT_NEAR(Baselines(WriteFile({QStringLiteral("Alpha"), QStringLiteral("Beta")}))[1], 792 - 72 - 2 * 9.9, 0.01);
}

TEST_F(TocPage, LongTextsWrapAndTheNumberEndsTheLastLine)
{
    const QString words = QStringLiteral("A rather long entry text that cannot possibly stand on one line of a "
                                         "letter page between its margins and so wraps");
    const QString word = QString(120, QChar('W'));
    const std::vector<TextLine> lines = Write({words, word});
    ASSERT_GE(lines.size(), 5u);
    // The wrapped entry: its first line has neither leader nor number.
    EXPECT_EQ(SplitEntry(lines[1]).number, "");
    std::string joined;
    size_t i = 1;
    for (; i < lines.size(); ++i) {
        const EntryLine entry = SplitEntry(lines[i]);
        joined += (joined.empty() ? "" : " ") + entry.text;
        if (!entry.number.empty())
            break;
    }
    EXPECT_EQ(joined, words.toStdString());
    EXPECT_EQ(SplitEntry(lines[i]).number, "5");
    // The single word is broken by characters; nothing is lost.
    std::string rest;
    for (++i; i < lines.size(); ++i)
        rest += SplitEntry(lines[i]).text;
    EXPECT_EQ(rest, word.toStdString());
}

// Long texts of scripts that write no blanks between words wrap where a
// line of the script may end: Thai between its words (ภาษา, ไทย), Chinese
// between ideographs; every line within the margins.
TEST_F(TocPage, TextsWithoutBlanksWrapWhereTheirScriptAllows)
{
    const std::string thaiWord1 = "\xE0\xB8\xA0\xE0\xB8\xB2\xE0\xB8\xA9\xE0\xB8\xB2";
    const std::string thaiWord2 = "\xE0\xB9\x84\xE0\xB8\x97\xE0\xB8\xA2";
    const struct {
        const char* script;
        std::string unit;
        std::vector<size_t> lineStarts; // where in a unit a line may begin
    } cases[] = {
        {"Thai", thaiWord1 + thaiWord2, {0, thaiWord1.size()}},
        {"Chinese", "\xE4\xB8\xAD\xE6\x96\x87", {0, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += c.unit;
        const std::vector<TextLine> lines = Write({QString::fromStdString(text)});
        ASSERT_GE(lines.size(), 3u) << "the title and a wrapped entry";
        std::string joined;
        for (size_t i = 1; i < lines.size(); ++i) {
            const std::string line = SplitEntry(lines[i]).text;
            const size_t at = joined.size() % c.unit.size();
            EXPECT_NE(std::find(c.lineStarts.begin(), c.lineStarts.end(), at), c.lineStarts.end())
                << "a line begins inside a word: " << line;
            EXPECT_LE(lines[i].xMaxLast, 612 - 72 + 0.5) << line;
            joined += line;
        }
        EXPECT_EQ(joined, text);
    }
}

TEST_F(TocPage, AnEntryOfSeveralLinesMovesWholeToTheNextPage)
{
    // How many lines a page holds, title included.
    const size_t perPage = Write(std::vector<QString>(200, QStringLiteral("Filler"))).size();
    ASSERT_GT(perPage, 10u);
    const QString words = QStringLiteral("A rather long entry text that cannot possibly stand on one line of a "
                                         "letter page between its margins and so wraps into three lines or "
                                         "more, for it goes on and on well past the second line of the page "
                                         "and then some more, until it has filled a third line of its own");
    // Three hard lines, and one line that wraps into several; each with
    // room for one or two of its lines left at the foot of the first page.
    for (const QString& entry : {QStringLiteral("Alpha\rBeta\rGamma"), words}) {
        for (size_t left : {1u, 2u}) {
            std::vector<QString> entries(perPage - 1 - left, QStringLiteral("Filler"));
            entries.push_back(entry);
            const std::string path = WriteFile(entries);
            const std::vector<TextLine> first = ReadLines(path, 1);
            const std::vector<TextLine> second = ReadLines(path, 2);
            std::string shown;
            for (const TextLine& line : second)
                shown += "[" + SplitEntry(line).text + "]";
            SCOPED_TRACE(entry.toStdString() + " with room for " + std::to_string(left) + ": " + shown);
            ASSERT_EQ(first.size(), perPage - left) << "title and fillers only";
            EXPECT_EQ(SplitEntry(first.back()).text, "Filler");
            ASSERT_GE(second.size(), 3u);
            std::string joined;
            for (const TextLine& line : second)
                joined += (joined.empty() ? "" : " ") + SplitEntry(line).text;
            EXPECT_EQ(joined, QString(entry).replace(QChar('\r'), QChar(' ')).toStdString());
            EXPECT_EQ(SplitEntry(second.back()).number, "5");
            // Its link covers all its lines, on the second page.
            const std::vector<LinkAnnot> links = ReadLinks(path, 1);
            ASSERT_EQ(links.size(), 1u);
            EXPECT_GE(links[0].top - links[0].bottom, second.back().yMin - second.front().yMin);
        }
    }
}

} // namespace
