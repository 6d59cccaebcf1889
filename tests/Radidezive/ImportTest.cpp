// Bookmark trees from elsewhere: bookmark lists (comma and tab files), the
// outline of another document and the links of a contents page, each
// applied to the real LaTeX manual and read back with qpdf.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Radidezive/Engine/CBookmarkFromToc.h"
#include "Radidezive/Engine/ImportBookmarks.h"
#include "host/actions.h"
#include "host/outlines.h"

using namespace bmktest;
namespace fs = std::filesystem;

namespace {

std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }
// The manual's page count. Importers given it treat page 20 onward as past the last page.
constexpr int kManualPages = 19;

// "title@depth:page" for every bookmark, depth first.
void Flatten(const std::vector<outlinetest::Item>& items, int depth, std::vector<std::string>& out)
{
    for (const outlinetest::Item& item : items) {
        out.push_back(item.title + "@" + std::to_string(depth) + ":" + std::to_string(item.page));
        Flatten(item.kids, depth + 1, out);
    }
}

std::vector<std::string> Flat(const std::vector<outlinetest::Item>& items)
{
    std::vector<std::string> out;
    Flatten(items, 0, out);
    return out;
}

// A scratch tree document closed at the end of the test.
struct Scratch {
    Scratch() : doc(host::createDocument()) {}
    ~Scratch() { host::closeDocument(doc); }
    host::PDDoc doc;
};

// Applies the outline of `tree` to a copy of the manual (replacing its own)
// and answers the saved outline.
std::vector<outlinetest::Item> AppliedToManual(const host::PDDoc& tree, const testsupport::ScratchFolder& folder)
{
    // EXPECT rather than ASSERT, because gtest's ASSERT needs a void function.
    host::ASCab cabinet;
    EXPECT_TRUE(ASCabPutPDF(&cabinet, kPITreePDF, tree));
    cabinet.putInteger(kPITreeInsertion, kTreeOverwrite);
    // overwrite_existing makes every call start from the untouched manual, even when one test
    // applies twice.
    fs::copy_file(Manual(), folder.file("target.pdf"), fs::copy_options::overwrite_existing);
    OpenPdf target(folder.file("target.pdf"));
    EXPECT_TRUE(CreateAPIBookmarkTree(&cabinet, target.doc()));
    return target.SavedOutline();
}

// Binary mode writes each "\n" as is.
void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

TEST(BookmarkList, FiftyRowsInThreeLevelsBecomeThatOutlineOnTheManualEachOnItsPage)
{
    testsupport::ScratchFolder folder;
    std::string csv;
    std::vector<std::string> expected;
    // The pattern 0,1,2,2,1 never goes more than one level deeper, so no filler rows are added.
    const int levels[] = {0, 1, 2, 2, 1};
    for (int i = 0; i < 50; ++i) {
        const int level = levels[i % 5];
        const int page = i % kManualPages;
        const std::string title = "Entry " + std::to_string(i);
        // Row format: level, title, 3, page. File pages are 1-based, so page 1 here is index 0 in
        // `expected`.
        csv += std::to_string(level) + "," + title + ",3," + std::to_string(page + 1) + "\n";
        expected.push_back(title + "@" + std::to_string(level) + ":" + std::to_string(page));
    }
    WriteFile(folder.file("list.csv"), csv);
    Scratch tree;
    CImportBookmark importer(tree.doc, kManualPages);
    QString error;
    ASSERT_TRUE(importer.LoadBookmarksFromCSV(QString::fromStdString(folder.file("list.csv")), &error))
        << error.toStdString();
    EXPECT_EQ(Flat(AppliedToManual(tree.doc, folder)), expected);
}

TEST(BookmarkList, RowFieldsGiveFitZoomAndPageAsTheFileSays)
{
    testsupport::ScratchFolder folder;
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> titles;
        const char* fit;      // of the first bookmark
        double zoom;          // 0: the viewer keeps its zoom
        int page;             // -1: no action
    };
    // In zoom.csv, field 3 of 0 gives XYZ, page 3 gives index 2, and 150 gives zoom 1.5. A zoom of
    // 6000 is dropped. Page 99 has no action because the importer has 4 pages. In comma.csv " two"
    // takes the third field, so 3 becomes the page and 2 the zoom, giving 0.02.
    const Case cases[] = {
        {"zoom.csv", "0,Intro,0,3,150\n", {"Intro"}, "XYZ", 1.5, 2},
        {"nozoom.csv", "0,Intro,0,3\n", {"Intro"}, "XYZ", 0, 2},
        {"bigzoom.csv", "0,Intro,0,3,6000\n", {"Intro"}, "XYZ", 0, 2},
        {"outofrange.csv", "0,Part,9,0,0\n", {"Part"}, "XYZ", 0, 0},
        {"fith.csv", "0,Wide,1,2\n", {"Wide"}, "FitH", 0, 1},
        {"beyond.csv", "0,Far,3,99\n", {"Far"}, "", 0, -1},
        // A comma splits a comma file's title; a tab file keeps it.
        {"comma.csv", "0,One, two,3,2\n", {"One"}, "XYZ", 0.02, 2},
        {"tab.txt", "0\tOne, two\t3\t2\n", {"One, two"}, "Fit", 0, 1},
        // Level -1 adds nothing; blanks are skipped; an empty line ends it.
        {"skip.csv", "0,A,3,1\n-1,skipped\n   \n1,B,3,2\n\n0,after the end,3,1\n", {"A", "B"}, "Fit", 0, 0},
        // A level below -1 makes a top-level bookmark.
        {"negative.csv", "0,A,3,1\n1,B,3,1\n-5,C,3,1\n", {"A", "B", "C"}, "Fit", 0, 0},
    };
    for (const Case& c : cases) {
        WriteFile(folder.file(c.name), c.text);
        Scratch tree;
        // Four pages, so page 99 falls past the end.
        CImportBookmark importer(tree.doc, 4);
        QString error;
        ASSERT_TRUE(importer.LoadBookmarksFromCSV(QString::fromStdString(folder.file(c.name)), &error))
            << c.name << " " << error.toStdString();
        std::vector<std::string> titles;
        host::forEachBookmark(host::outlineRoot(tree.doc), [&](const host::PDBookmark& item, int) {
            titles.push_back(host::bookmarkTitle(item));
            return true;
        });
        EXPECT_EQ(titles, c.titles) << c.name;
        // Only the first bookmark's action is compared with the case.
        const host::PDBookmark first = host::bookmarkFirstChild(host::outlineRoot(tree.doc));
        const host::PDAction action = host::bookmarkAction(first);
        if (c.page < 0) {
            EXPECT_TRUE(action.isNull()) << c.name;
            continue;
        }
        ASSERT_FALSE(action.isNull()) << c.name;
        const host::DestinationAttributes at =
            host::destinationAttributes(host::resolveActionDestination(action, tree.doc), tree.doc);
        EXPECT_EQ(at.page, c.page) << c.name;
        EXPECT_STREQ(host::atomToString(at.fit), c.fit) << c.name;
        // A zero in the table stands for NoZoom, not for a zoom of 0.
        if (c.zoom == 0)
            EXPECT_EQ(at.zoom, host::NoZoom) << c.name;
        else
            EXPECT_NEAR(host::fixedToDouble(at.zoom), c.zoom, 1e-4) << c.name;
    }
}

TEST(BookmarkList, ShortLinesAreSkippedAndLevelJumpsFilledWithEachLineNamed)
{
    testsupport::ScratchFolder folder;
    WriteFile(folder.file("list.csv"), "0,A,3,1\njust one field\n2,B,3,2\n-1,C,3,3\n0,D,3,99\n");
    Scratch tree;
    CImportBookmark importer(tree.doc, kManualPages);
    QString error;
    QStringList messages;
    ASSERT_TRUE(importer.LoadBookmarksFromCSV(QString::fromStdString(folder.file("list.csv")), &error, &messages))
        << error.toStdString();
    EXPECT_EQ(Flat(AppliedToManual(tree.doc, folder)),
              (std::vector<std::string>{"A@0:0", "@1:-1", "B@2:1", "D@0:-1"}));
    ASSERT_EQ(messages.size(), 4) << messages.join("\n").toStdString();
    EXPECT_TRUE(messages[0].startsWith("Line 2 has no title")) << messages[0].toStdString();
    EXPECT_TRUE(messages[1].startsWith("Line 3: level 2 follows level 0")) << messages[1].toStdString();
    EXPECT_TRUE(messages[2].startsWith("Line 4 has level -1")) << messages[2].toStdString();
    EXPECT_TRUE(messages[3].startsWith("Line 5: page 99 is past the last page (19)")) << messages[3].toStdString();
}

TEST(BookmarkList, SixHundredLevelsArriveWholeWithTheDeepestRowsAtTheLastLevelAnOutlineHolds)
{
    testsupport::ScratchFolder folder;
    std::string list;
    // Each row goes one level deeper, down to level 599, and each goes to file page 1, which is
    // index 0.
    for (int level = 0; level < 600; ++level)
        list += std::to_string(level) + ",T" + std::to_string(level) + ",3,1\n";
    WriteFile(folder.file("deep.csv"), list);
    Scratch tree;
    CImportBookmark importer(tree.doc, kManualPages);
    QStringList messages;
    // The error pointer may be null when only messages are wanted.
    ASSERT_TRUE(importer.LoadBookmarksFromCSV(QString::fromStdString(folder.file("deep.csv")), nullptr, &messages));
    const std::vector<std::string> saved = Flat(AppliedToManual(tree.doc, folder));
    ASSERT_EQ(saved.size(), 600u);
    EXPECT_EQ(saved[511], "T511@511:0");
    EXPECT_EQ(saved[512], "T512@512:0");
    // Rows from level 512 on all sit at depth 512. Only rows from level 513 on are moved, which
    // makes 600 - 513 = 87 messages.
    EXPECT_EQ(saved[599], "T599@512:0");
    EXPECT_EQ(messages.size(), 600 - 513);
}

TEST(BookmarkList, AFolderAPipeOrADeviceIsRefusedWithoutBeingRead)
{
    testsupport::ScratchFolder folder;
    fs::create_directory(folder.file("folder.csv"));
    ASSERT_EQ(::mkfifo(folder.file("pipe.csv").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("/dev/zero", folder.file("zero.txt").c_str()), 0);
    // A directory, a FIFO, a symlink to a character device and a missing path are each refused.
    // The error names the path and the tree gains nothing.
    for (const char* name : {"folder.csv", "pipe.csv", "zero.txt", "missing.csv"}) {
        Scratch tree;
        QString error;
        EXPECT_FALSE(CImportBookmark(tree.doc, 1).LoadBookmarksFromCSV(QString::fromStdString(folder.file(name)), &error))
            << name;
        EXPECT_TRUE(error.contains(QString::fromStdString(folder.file(name)))) << error.toStdString();
        EXPECT_FALSE(host::bookmarkHasChildren(host::outlineRoot(tree.doc))) << name;
    }
    Scratch tree;
    // A .pdf name is refused even without an error pointer.
    EXPECT_FALSE(CImportBookmark(tree.doc, 1).LoadBookmarksFromCSV("/some.pdf/list.pdf"));
    // The file type comes from the file name's extension in any letter case. A ".pdf" folder in
    // the path does not change it.
    EXPECT_EQ(GetFileType("/x/list.CSV"), kFileTypeCommaList);
    EXPECT_EQ(GetFileType("/x.pdf/list.txt"), kFileTypeTabList);
}

TEST(OutlineImport, AnotherDocumentsOutlineArrivesAfterTheTreeWithPageNumbersAndAppliesUnchanged)
{
    testsupport::ScratchFolder folder;
    const std::vector<std::string> manual = Flat(outlinetest::ReadOutline(Manual()));
    Scratch tree;
    CImportBookmark importer(tree.doc, kManualPages);
    // A bookmark already in the tree stays first, and the import is appended after it.
    host::addNewChild(host::outlineRoot(tree.doc), "Existing");
    {
        // The source closes at the end of this block, before the tree's destinations are checked.
        OpenPdf source(Manual());
        ASSERT_TRUE(importer.LoadBookmarksFromPDF(source.doc()));
    }
    // Every go-to of the tree now holds a page number, not a page of the
    // closed source.
    int numbered = 0;
    host::forEachBookmark(host::outlineRoot(tree.doc), [&](const host::PDBookmark& item, int) {
        const host::CosObj dest = host::cosDictGet(host::bookmarkCosObj(item), "Dest");
        // An integer first element of /Dest is a page number, not a reference to a page of the
        // source.
        if (!dest.isNull() && host::cosType(host::cosArrayGet(dest, 0)) == host::CosType::Integer)
            ++numbered;
        // Imported bookmarks that have children arrive closed.
        EXPECT_FALSE(host::bookmarkHasChildren(item) && host::bookmarkIsOpen(item)) << host::bookmarkTitle(item);
        return true;
    });
    // Every one of the manual's bookmarks got a numbered destination.
    EXPECT_EQ(numbered, static_cast<int>(manual.size()));
    std::vector<std::string> expected{"Existing@0:-1"};
    expected.insert(expected.end(), manual.begin(), manual.end());
    EXPECT_EQ(Flat(AppliedToManual(tree.doc, folder)), expected);

    Scratch empty;
    testsupport::PdfBuilder().pages(1).write(folder.file("plain.pdf"));
    OpenPdf plain(folder.file("plain.pdf"));
    // A source without an outline succeeds and adds nothing.
    EXPECT_TRUE(CImportBookmark(empty.doc, 1).LoadBookmarksFromPDF(plain.doc()));
    EXPECT_FALSE(host::bookmarkHasChildren(host::outlineRoot(empty.doc)));
}

TEST(ContentsPage, TheManualsContentsLinksBecomeBookmarksWithTheEntriesTitlesAndPages)
{
    testsupport::ScratchFolder folder;
    OpenPdf manual(Manual());
    TocImportOptions options;
    options.userRange = "1";
    options.separator = ".";
    options.removeNumbers = true;
    // The tree document returned has one page more than the manual. The test closes it after
    // applying.
    const host::PDDoc tree = CBookmarkFromToc::extractLinks(options, manual.doc());
    ASSERT_FALSE(tree.isNull());
    EXPECT_EQ(host::pageCount(tree), kManualPages + 1);
    const std::vector<outlinetest::Item> applied = AppliedToManual(tree, folder);
    host::closeDocument(tree);

    // The manual's own outline has the same entries.
    const std::vector<outlinetest::Item> own = outlinetest::ReadOutline(Manual());
    ASSERT_EQ(applied.size(), own.size());
    // Compared to two levels: titles and pages at the top and among the direct children.
    for (size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(applied[i].title, own[i].title);
        EXPECT_EQ(applied[i].page, own[i].page) << own[i].title;
        ASSERT_EQ(applied[i].kids.size(), own[i].kids.size()) << own[i].title;
        for (size_t k = 0; k < own[i].kids.size(); ++k) {
            const std::string& title = applied[i].kids[k].title;
            EXPECT_EQ(title, own[i].kids[k].title);
            EXPECT_EQ(applied[i].kids[k].page, own[i].kids[k].page) << title;
        }
    }
}

TEST(ContentsPage, TitlesLoseLeadersAndTrailingNumbers)
{
    struct Case {
        const char* in;
        const char* separators;
        bool numbers;
        const char* out;
    };
    const Case cases[] = {
        {"Chapter 1 .......... 12", ".", true, "Chapter 1  "},
        {"Intro.5", ".", false, "Intro.5"},
        {"Intro..5", ".", false, "Intro5"},
        {"Intro..5", ".", true, "Intro"},
        {"1234", "", true, ""},
        {"", ".", true, ""},
        {"A -- B __ C", "-_", false, "A  B  C"},
    };
    // Separators are removed before numbers, so "Intro..5" loses "..", then "5".
    for (const Case& c : cases) {
        QString title = c.in;
        CBookmarkFromToc::removeSeparators(title, c.separators);
        if (c.numbers)
            CBookmarkFromToc::removeNumbersFromTitleEnd(title);
        EXPECT_EQ(title.toStdString(), c.out) << c.in;
    }
}

} // namespace

namespace {

TEST(ImportFromTheCommandLine, AListOrTheContentsPageBecomesTheOutlineOfTheDocumentGiven)
{
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    fs::copy_file(Manual(), folder.file("manual.pdf"));
    WriteFile(folder.file("list.csv"), "0,Start,3,2\n1,Detail,3,5\n0,End,3,19\n");
    WriteFile(folder.file("jump.csv"), "0,Start,3,2\nno title\n2,Two deeper,3,5\n");
    // XDG_DATA_HOME points the batch process at this test's app data. The same command prefix
    // serves each run.
    const std::string batch = "XDG_DATA_HOME=" + testsupport::shellQuoted(appData.dataHome().toStdString()) + " "
                              + testsupport::binDir() + "/orvindale-batch --plugin-dir "
                              + testsupport::shellQuoted(testsupport::pluginDir())
                              + " --exec Tolvek::BMAddBookmarksMenuItemIName --set mtreeInsertion:int=0 ";
    const std::string manual = " " + testsupport::shellQuoted(folder.file("manual.pdf"));
    std::string output;

    // --save-as writes to a new file and leaves manual.pdf as it was. File pages 2, 5 and 19
    // become indexes 1, 4 and 18.
    EXPECT_EQ(testsupport::runCommand(batch + "--set mtreeIniState:int=1 --set mtreeIniFile:string="
                                          + testsupport::shellQuoted(folder.file("list.csv")) + " --save-as "
                                          + testsupport::shellQuoted(folder.file("listed.pdf")) + manual,
                                      output),
              0)
        << output;
    EXPECT_EQ(Flat(outlinetest::ReadOutline(folder.file("listed.pdf"))),
              (std::vector<std::string>{"Start@0:1", "Detail@1:4", "End@0:18"}));

    EXPECT_EQ(testsupport::runCommand(batch + "--set mtreeIniState:int=3 --set userRange:string=1 "
                                              "--set separatorType:int=0 --set removeNumbers:bool=true --save-as "
                                          + testsupport::shellQuoted(folder.file("contents.pdf")) + manual,
                                      output),
              0)
        << output;
    // The contents-page import rebuilds the manual's own outline exactly.
    EXPECT_EQ(Flat(outlinetest::ReadOutline(folder.file("contents.pdf"))),
              Flat(outlinetest::ReadOutline(Manual())));

    // Skipped and mended lines are named; the rest is applied.
    EXPECT_EQ(testsupport::runCommand(batch + "--set mtreeIniState:int=1 --set mtreeIniFile:string="
                                          + testsupport::shellQuoted(folder.file("jump.csv")) + " --save" + manual,
                                      output),
              0)
        << output;
    EXPECT_NE(output.find("Line 2 has no title"), std::string::npos) << output;
    EXPECT_NE(output.find("Line 3: level 2 follows level 0"), std::string::npos) << output;
    EXPECT_EQ(Flat(outlinetest::ReadOutline(folder.file("manual.pdf"))),
              (std::vector<std::string>{"Start@0:1", "@1:-1", "Two deeper@2:4"}));

    // A pipe is refused, and the document is left as it was.
    ASSERT_EQ(::mkfifo(folder.file("pipe.csv").c_str(), 0600), 0);
    // A pipe makes the run exit with 1, and manual.pdf still holds the previous run's outline.
    EXPECT_EQ(testsupport::runCommand(batch + "--set mtreeIniState:int=1 --set mtreeIniFile:string="
                                          + testsupport::shellQuoted(folder.file("pipe.csv")) + " --save" + manual,
                                      output),
              1)
        << output;
    EXPECT_NE(output.find("is not a regular file"), std::string::npos) << output;
    EXPECT_EQ(Flat(outlinetest::ReadOutline(folder.file("manual.pdf"))),
              (std::vector<std::string>{"Start@0:1", "@1:-1", "Two deeper@2:4"}));
}

} // namespace

