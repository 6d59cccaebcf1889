// Binding a folder of PDF files: the folder listing, merging into one
// bookmarked document (real manuals, read back with qpdf: pages, outline and
// every link), adding the folder tree to each file, and the run from the
// command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sys/stat.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "PdfContent.h"
#include "Radidezive/Engine/BindDocuments.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Radidezive/Ui/CFolderBookmarkDlg.h"
#include "Radidezive/Engine/FolderTree.h"

using namespace bmktest;
namespace fs = std::filesystem;

namespace {

// The source manual, copied into the root as often as a test needs; it has 19 pages, the count the
// merge test shifts by.
std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

// One link annotation: from is the zero-based page it sits on, to is the zero-based page its
// destination lands on.
struct Link {
    int from;
    int to;
    bool operator==(const Link&) const = default;
};

// Every link's page and the page its destination lands on (-1 when it does
// not resolve), named destinations looked up in the file itself.
std::vector<Link> Links(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    // Pages are keyed by object number and generation, so a destination's page reference can be
    // turned into a zero-based index.
    std::map<QPDFObjGen, int> pageIndex;
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    for (size_t i = 0; i < pages.size(); ++i)
        pageIndex[pages[i].getObjectHandle().getObjGen()] = static_cast<int>(i);
    QPDFObjectHandle names = pdf.getRoot().getKey("/Names");
    // Names are looked up only in the /Dests name tree under /Names; without one, names is null
    // and a string destination stays unresolved.
    names = names.isDictionary() ? names.getKey("/Dests") : QPDFObjectHandle::newNull();
    std::vector<Link> links;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Only /Link annotations count, read page by page, so the result is ordered by source page
        // and then by the order of the annotations on that page.
        for (QPDFAnnotationObjectHelper& annot : QPDFPageObjectHelper(pages[i]).getAnnotations("/Link")) {
            QPDFObjectHandle dict = annot.getObjectHandle();
            QPDFObjectHandle dest = dict.getKey("/Dest");
            // A link without /Dest may carry a GoTo action whose /D is the destination; a link
            // with any other action type is skipped and not recorded at all.
            if (dest.isNull() && dict.getKey("/A").isDictionary()) {
                if (dict.getKey("/A").getKey("/S").getName() != "/GoTo")
                    continue;
                dest = dict.getKey("/A").getKey("/D");
            }
            // A string destination is a name; the name tree maps it either to a dictionary holding
            // /D or straight to the destination array.
            if (dest.isString() && names.isDictionary()) {
                QPDFObjectHandle value;
                QPDFNameTreeObjectHelper(names, pdf).findObject(dest.getUTF8Value(), value);
                dest = value.isDictionary() ? value.getKey("/D") : value;
            }
            int to = -1;
            // The array's first item must be one of the file's pages; otherwise to stays -1, the
            // same as for a name that is not found.
            if (dest.isArray() && dest.getArrayNItems() > 0 && pageIndex.count(dest.getArrayItem(0).getObjGen()))
                to = pageIndex[dest.getArrayItem(0).getObjGen()];
            links.push_back({static_cast<int>(i), to});
        }
    }
    return links;
}

// Creates the parent folders first, so a nested name like Zeta/x.pdf needs no separate setup; the
// one-byte content is enough to be listed but is no PDF.
void Touch(const fs::path& path)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
}

TEST(FolderListing, FoldersFirstThenPdfFilesEachByCharacterCode)
{
    testsupport::ScratchFolder folder;
    for (const char* name : {"Zeta/x.pdf", "alpha/y.pdf"})
        Touch(folder.path() / name);
    for (const char* name : {"b.pdf", "a.PDF", "B.pdf", "c.pdfx", "notes.txt", ".hidden.pdf"})
        Touch(folder.path() / name);
    fs::create_directory(folder.path() / ".cache");
    std::vector<std::string> listed;
    for (const FolderEntry& entry : ListBindEntries(QString::fromStdString(folder.path().string())))
        listed.push_back(entry.name.toStdString() + (entry.isFolder ? "/" : ""));
    // Folders come first, then the files ending in .pdf in either case; dot names, other
    // extensions and c.pdfx are left out. The order is by character code, so uppercase Zeta and
    // B.pdf come before alpha and a.PDF.
    EXPECT_EQ(listed, (std::vector<std::string>{"Zeta/", "alpha/", "B.pdf", "a.PDF", "b.pdf"}));
    // Backslashes become slashes and runs of separators collapse to one, with the drive letter
    // kept.
    EXPECT_EQ(NormalizeBindPath("C:\\docs\\\\a//b.pdf"), "C:/docs/a/b.pdf");
}

// Each test gets a scratch root folder to bind and a separate out folder for results, each under
// its own application data scope.
class Binding : public ::testing::Test {
protected:
    QString Root() const { return QString::fromStdString(root.path().string()); }
    // A merge of the root folder into `savePath`, no folder tree added.
    BindOptions MergeInto(const std::string& savePath) const
    {
        BindOptions options;
        options.rootFolder = Root();
        options.addTree = false;
        options.savePath = QString::fromStdString(savePath);
        return options;
    }
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder root;
    testsupport::ScratchFolder out;
};

TEST_F(Binding, TwentyManualsMergeIntoOneDocumentWithAFileBookmarkEachAndEveryLinkWorking)
{
    // 19 files at the top, one in a subfolder; the names sort by code.
    std::vector<std::string> names;
    // The names alternate in case: M10, m11, M12 and so on. Sorted by code, every uppercase name
    // comes before every lowercase one, so M28 precedes m11.
    for (int i = 0; i < 19; ++i)
        names.push_back((i % 2 ? "m" : "M") + std::to_string(10 + i) + ".pdf");
    for (const std::string& name : names)
        fs::copy_file(Manual(), root.path() / name);
    fs::create_directory(root.path() / "Appendix");
    fs::copy_file(Manual(), root.path() / "Appendix" / "inner.pdf");

    BindOptions options;
    options.rootFolder = Root();
    options.addTree = false;
    // Given without an extension; the result is read back as bound.pdf, so the merge adds .pdf to
    // the name.
    options.savePath = QString::fromStdString(out.file("bound"));
    int progressCalls = 0;
    // The progress callback is called once per merged file: 20 here, counting inner.pdf in
    // Appendix.
    const BindOutcome outcome = BindMergeFiles(options, [&](int) { ++progressCalls; });
    ASSERT_EQ(outcome.failure, "");
    EXPECT_TRUE(outcome.leftOut.isEmpty());
    EXPECT_EQ(outcome.fileCount, 20);
    EXPECT_EQ(progressCalls, 20);
    // 21 bookmarks: one for each of the 20 files and one for the Appendix folder.
    EXPECT_EQ(outcome.bookmarkCount, 21);

    const std::string bound = out.file("bound.pdf");
    std::string report;
    ASSERT_TRUE(testsupport::qpdfCheck(bound, &report)) << report;
    const std::vector<outlinetest::Item> manual = outlinetest::ReadOutline(Manual());
    const int manualPages = 19;
    const std::vector<outlinetest::Item> outline = outlinetest::ReadOutline(bound);

    // The folder comes first at the top level, followed by the 19 files in code order, following
    // the listing rule.
    std::vector<std::string> expected{"Appendix"};
    std::sort(names.begin(), names.end());
    expected.insert(expected.end(), names.begin(), names.end());
    ASSERT_EQ(outlinetest::TopTitles(outline), expected);
    ASSERT_EQ(outline[0].kids.size(), 1u);
    EXPECT_EQ(outline[0].kids[0].title, "inner.pdf");
    EXPECT_EQ(outline[0].page, -1) << "a folder's bookmark has no action";

    // Each file's bookmark goes to its first page and holds the file's own
    // outline, every page shifted by the pages before it.
    std::vector<const outlinetest::Item*> files{&outline[0].kids[0]};
    for (size_t i = 1; i < outline.size(); ++i)
        files.push_back(&outline[i]);
    for (size_t f = 0; f < files.size(); ++f) {
        // inner.pdf comes first in page order as well as in the outline, so file f starts at page
        // f times 19; the third file, for example, starts at page 38.
        const int offset = static_cast<int>(f) * manualPages;
        EXPECT_EQ(files[f]->page, offset) << files[f]->title;
        ASSERT_EQ(outlinetest::TopTitles(files[f]->kids), outlinetest::TopTitles(manual)) << files[f]->title;
        for (size_t k = 0; k < manual.size(); ++k)
            EXPECT_EQ(files[f]->kids[k].page, manual[k].page + offset) << files[f]->title << " " << manual[k].title;
    }

    // The manual's links (named destinations, the same names in every copy)
    // each land in their own copy.
    const std::vector<Link> own = Links(Manual());
    // The manual must have links, or the comparison below would pass on two empty lists.
    ASSERT_FALSE(own.empty());
    std::vector<Link> expectedLinks;
    // Each copy repeats the manual's links with both ends moved by 19 pages per copy; a link that
    // does not resolve in the manual stays -1.
    for (int f = 0; f < 20; ++f)
        for (const Link& link : own)
            expectedLinks.push_back({link.from + f * manualPages, link.to < 0 ? -1 : link.to + f * manualPages});
    EXPECT_EQ(Links(bound), expectedLinks);
}

// A file's outline is carried into the merged file as deep as the bookmark
// walks read it; a deeper one loses its lowest levels, and the summary says
// so for that file alone.
TEST_F(Binding, AnOutlineDeeperThanTheCarriedLevelsIsNamedInTheSummary)
{
    // A chain of nested bookmarks, each one a level below the one before, all going to page 0.
    const auto chain = [](int levels) {
        std::vector<Mark> marks;
        for (int level = 0; level < levels; ++level)
            marks.push_back({"L" + std::to_string(level + 1), level, "/Dest [{page 0} /Fit]"});
        return marks;
    };
    // 514 and 513 levels sit on either side of the 513 levels carried, so only deep.pdf is cut.
    WriteOutline(root.file("deep.pdf"), 1, chain(514));
    WriteOutline(root.file("exact.pdf"), 1, chain(513));

    const BindOutcome outcome = BindMergeFiles(MergeInto(out.file("bound.pdf")));
    ASSERT_EQ(outcome.failure, "");

    // The levels below each file's bookmark, read back with qpdf.
    QPDF pdf;
    pdf.processFile(out.file("bound.pdf").c_str());
    std::map<std::string, int> levels;
    // For each file bookmark at the top, the walk follows /First only; for these single chains
    // that is the whole depth below it.
    for (QPDFObjectHandle file = pdf.getRoot().getKey("/Outlines").getKey("/First"); file.isDictionary();
         file = file.getKey("/Next")) {
        int depth = 0;
        for (QPDFObjectHandle item = file.getKey("/First"); item.isDictionary(); item = item.getKey("/First"))
            ++depth;
        levels[file.getKey("/Title").getUTF8Value()] = depth;
    }
    // Both come out at 513: deep.pdf loses its lowest level and exact.pdf keeps all of its levels.
    EXPECT_EQ(levels, (std::map<std::string, int>{{"deep.pdf", 513}, {"exact.pdf", 513}}));
    const QString summary = BindSummary(false, outcome);
    EXPECT_TRUE(summary.contains("\n\nThe outline of deep.pdf is more than 513 levels deep: the bookmarks below level "
                                 "513 were not carried into the merged PDF."))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains("exact.pdf")) << summary.toStdString();
}

TEST_F(Binding, FilesThatCannotBeOpenedAreLeftOutAndNamedTheRestIsMerged)
{
    // Four files: two good ones, one encrypted with a user password, and one that starts like a
    // PDF but is not one; the output goes into the root itself.
    testsupport::PdfBuilder().pages(2).bookmark("x", 0).bookmark("y", 1).write(root.file("a.pdf"));
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("user", "owner").write(root.file("locked.pdf"));
    std::ofstream(root.file("broken.pdf")) << "%PDF-1.4\nthis is no PDF\n";
    testsupport::PdfBuilder().pages(1).write(root.file("b.pdf"));

    const BindOutcome outcome = BindMergeFiles(MergeInto(root.file("bound.pdf")));
    ASSERT_EQ(outcome.failure, "");
    EXPECT_EQ(outcome.fileCount, 4);
    // fileCount counts all four files, leftOut only the two that could not be opened.
    EXPECT_EQ(outcome.leftOut.size(), 2);
    EXPECT_EQ(outlinetest::TopTitles(outlinetest::ReadOutline(root.file("bound.pdf"))),
              (std::vector<std::string>{"a.pdf", "b.pdf"}));
    // How many were merged, which were not and why: the damaged file is
    // not called encrypted.
    const QString summary = BindSummary(false, outcome);
    EXPECT_TRUE(summary.contains("In addition, 2 out of 4 PDFs in the root folder have been merged into one PDF"))
        << summary.toStdString();
    EXPECT_FALSE(summary.contains("all PDFs")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("Please note: 1 file was encrypted and could not be processed successfully. Decrypt "
                                 "these PDFs and try again if you want them included in the processed files. 1 file "
                                 "could not be read and could not be processed successfully.\n\nLeft out: "))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("broken.pdf (The document is damaged and could not be repaired.")) << summary.toStdString();
    EXPECT_TRUE(summary.contains("locked.pdf")) << summary.toStdString();
    // The encrypted file is named without a reason in parentheses, while the damaged one carries
    // its error text.
    EXPECT_FALSE(summary.contains("locked.pdf (")) << summary.toStdString();
    // Unattended, the result line says as much.
    EXPECT_EQ(BindDoneInPart(false, outcome), "2 of 4 files were merged");

    // A second run does not bind the merged file of the first into itself.
    const BindOutcome again = BindMergeFiles(MergeInto(root.file("bound.pdf")));
    EXPECT_EQ(again.fileCount, 4);
    EXPECT_EQ(outlinetest::TopTitles(outlinetest::ReadOutline(root.file("bound.pdf"))),
              (std::vector<std::string>{"a.pdf", "b.pdf"}));
}

// Links are never followed (a link up the tree would bind without end),
// nor is what is no regular file read; the summary names each one a user
// may have meant to bind, in either mode, and the rest is bound.
TEST_F(Binding, LinksAndSpecialEntriesAreSkippedAndNamedInTheSummary)
{
    testsupport::PdfBuilder().pages(1).write(root.file("a.pdf"));
    testsupport::PdfBuilder().pages(2).write(out.file("elsewhere.pdf"));
    fs::create_directory(out.path() / "folder");
    testsupport::PdfBuilder().pages(1).write(out.file("folder/inside.pdf"));
    // A link to a file, a link to a folder, a dangling link and a fifo named .pdf must be named.
    // notes.txt is a link too but is left out of the list because it is not a PDF; the list is in
    // code order.
    fs::create_symlink(out.file("elsewhere.pdf"), root.path() / "linked.pdf");
    fs::create_directory_symlink(out.path() / "folder", root.path() / "linked-folder");
    fs::create_symlink(out.file("gone.pdf"), root.path() / "dangling.pdf");
    fs::create_symlink(out.file("elsewhere.pdf"), root.path() / "notes.txt");
    // Opening a fifo for reading blocks until something writes to it, so a run that tried to read
    // it would hang.
    ASSERT_EQ(::mkfifo(root.file("pipe.pdf").c_str(), 0600), 0);
    const std::string named = "dangling.pdf, linked-folder, linked.pdf, pipe.pdf";

    BindOptions options;
    options.rootFolder = Root();
    options.addTree = false;
    options.savePath = QString::fromStdString(out.file("bound.pdf"));
    const BindOutcome merged = BindMergeFiles(options);
    ASSERT_EQ(merged.failure, "");
    EXPECT_EQ(merged.fileCount, 1);
    // One page: only a.pdf was bound, not the two pages of elsewhere.pdf behind the link.
    EXPECT_EQ(testsupport::pdfInfoPages(out.file("bound.pdf")), 1);
    const QString summary = BindSummary(false, merged);
    EXPECT_TRUE(summary.endsWith("never followed: " + QString::fromStdString(named))) << summary.toStdString();

    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // The link target's bytes before the add run, to show afterwards that nothing was written
    // through the link.
    const std::string linkedBefore = bytes(out.file("elsewhere.pdf"));
    options.addTree = true;
    const BindOutcome added = BindAddToFiles(options, nullptr);
    EXPECT_EQ(added.fileCount, 1);
    EXPECT_TRUE(BindSummary(true, added).endsWith(QString::fromStdString(named))) << BindSummary(true, added).toStdString();
    EXPECT_EQ(bytes(out.file("elsewhere.pdf")), linkedBefore) << "a linked file is never written";

    // With nothing bound, the failure names them too.
    fs::remove(root.file("a.pdf"));
    options.addTree = false;
    const BindOutcome none = BindMergeFiles(options);
    EXPECT_NE(none.failure, "");
    EXPECT_TRUE(BindSummary(false, none).endsWith(QString::fromStdString(named))) << BindSummary(false, none).toStdString();
}

TEST_F(Binding, AMergeWithNothingToMergeWritesNothingAndSaysSo)
{
    // Only an empty folder and a file that is not a PDF, so there is nothing to merge: no output
    // is written and the summary is the failure text alone.
    fs::create_directory(root.path() / "empty");
    std::ofstream(root.file("broken.pdf")) << "not a pdf";
    BindOptions options;
    options.rootFolder = Root();
    options.addTree = false;
    options.savePath = QString::fromStdString(out.file("bound.pdf"));
    const BindOutcome outcome = BindMergeFiles(options);
    EXPECT_NE(outcome.failure, "");
    EXPECT_FALSE(fs::exists(out.file("bound.pdf")));
    EXPECT_EQ(BindSummary(false, outcome), outcome.failure);
}

TEST_F(Binding, TheMergedFileReplacesOnlyAnEarlierPdf)
{
    testsupport::PdfBuilder().pages(1).write(root.file("a.pdf"));
    std::ofstream(out.file("notes.pdf")) << "KEEP\n";
    fs::create_directory(out.path() / "folder.pdf");
    // An existing file that is not a PDF and a folder with a .pdf name are both refused as outputs
    // before anything is merged; fileCount stays 0 and both are left as they were.
    for (const char* name : {"notes.pdf", "folder.pdf"}) {
        BindOptions options;
        options.rootFolder = Root();
        options.addTree = false;
        options.savePath = QString::fromStdString(out.file(name));
        const BindOutcome outcome = BindMergeFiles(options);
        EXPECT_TRUE(outcome.failure.startsWith("The merged document cannot be saved to ")) << outcome.failure.toStdString();
        EXPECT_EQ(outcome.fileCount, 0) << "nothing is merged for an output that cannot be written";
    }
    std::ifstream kept(out.file("notes.pdf"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "KEEP\n");
    EXPECT_TRUE(fs::is_directory(out.file("folder.pdf")));

    // An earlier PDF is replaced: its 3 pages give way to the single page of a.pdf.
    testsupport::PdfBuilder().pages(3).write(out.file("earlier.pdf"));
    BindOptions options;
    options.rootFolder = Root();
    options.addTree = false;
    options.savePath = QString::fromStdString(out.file("earlier.pdf"));
    EXPECT_EQ(BindMergeFiles(options).failure, "");
    EXPECT_EQ(testsupport::pdfInfoPages(out.file("earlier.pdf")), 1);
}

TEST_F(Binding, ARunWithoutARootFolderFailsAndSaysWhy)
{
    testsupport::PdfBuilder().pages(1).write(out.file("front.pdf"));
    // XDG_DATA_HOME points the tool at this test's application data, so settings saved elsewhere
    // play no part.
    const std::string env = "XDG_DATA_HOME=" + testsupport::shellQuoted(appData.dataHome().toStdString()) + " ";
    const std::string exec = env + testsupport::binDir() + "/orvindale-batch --plugin-dir " +
                             testsupport::shellQuoted(testsupport::pluginDir()) +
                             " --exec Tolvek::BMBookmarkFolderMenuItemIName --set mAddTree:bool=true ";
    const std::string front = " " + testsupport::shellQuoted(out.file("front.pdf"));
    const struct {
        std::string settings;
        std::string reason;
    } cases[] = {
        // Without one, the dialog starts in the user's Desktop folder,
        // which this account lacks.
        {"", "/Desktop does not exist; nothing was changed."},
        {"--set mRootFolder:string=" + testsupport::shellQuoted(out.file("absent")),
         "The root folder " + out.file("absent") + "/ does not exist; nothing was changed."},
        {"--set mRootFolder:string=" + testsupport::shellQuoted(root.path().string()),
         "No PDF file was found under the root folder"},
    };
    // Each case gives the root folder differently and expects its own reason; all of them exit 1
    // and name the dialog as the failure.
    for (const auto& c : cases) {
        std::string output;
        EXPECT_EQ(testsupport::runCommand(exec + c.settings + front, output), 1) << c.settings << "\n" << output;
        EXPECT_NE(output.find("front.pdf: failed: The dialog \""), std::string::npos) << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << c.settings << "\n" << output;
    }
    // None of the failing runs added bookmarks to front.pdf.
    EXPECT_EQ(outlinetest::ReadOutline(out.file("front.pdf")).size(), 0u);
}

// The go-to-file targets of a saved outline, as "title -> path" in order.
std::vector<std::string> RemoteTargets(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::vector<std::string> targets;
    // Depth-first: an item is listed before its children, /Next leads across siblings and /First
    // leads down; an item without a GoToR action shows "-".
    std::function<void(QPDFObjectHandle)> walk = [&](QPDFObjectHandle item) {
        for (; item.isDictionary(); item = item.getKey("/Next")) {
            QPDFObjectHandle action = item.getKey("/A");
            std::string target = "-";
            if (action.isDictionary() && action.getKey("/S").getName() == "/GoToR") {
                QPDFObjectHandle file = action.getKey("/F");
                // /F is either a file specification dictionary with its own /F, or the path string
                // itself.
                target = (file.isDictionary() ? file.getKey("/F") : file).getUTF8Value();
            }
            targets.push_back(item.getKey("/Title").getUTF8Value() + " -> " + target);
            walk(item.getKey("/First"));
        }
    };
    walk(pdf.getRoot().getKey("/Outlines").getKey("/First"));
    return targets;
}

TEST_F(Binding, AddModeGivesEveryFileTheFolderTreeWithAbsoluteOrRelativePaths)
{
    // a.pdf has its own bookmark, sub/b.pdf has none and locked.pdf cannot be changed; in the tree
    // the folder sub comes before the files, and the files follow in code order.
    testsupport::PdfBuilder().pages(1).bookmark("own", 0).write(root.file("a.pdf"));
    fs::create_directory(root.path() / "sub");
    testsupport::PdfBuilder().pages(1).write(root.file("sub/b.pdf"));
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("user", "owner").write(root.file("locked.pdf"));
    const std::string rootPath = root.path().string();

    struct Case {
        bool relative;
        int insertion;
        std::vector<std::string> inA;
        std::vector<std::string> inB;
        int bookmarks;
    };
    // The cases run one after the other on the same files, so the second works on the output of
    // the first.
    const Case cases[] = {
        {false, kTreeAfter,
         {"own -> -", "sub -> -", "b.pdf -> " + rootPath + "/sub/b.pdf", "a.pdf -> " + rootPath + "/a.pdf",
          "locked.pdf -> " + rootPath + "/locked.pdf"},
         {"sub -> -", "b.pdf -> " + rootPath + "/sub/b.pdf", "a.pdf -> " + rootPath + "/a.pdf",
          "locked.pdf -> " + rootPath + "/locked.pdf"},
         4},
        // Overwrite replaces the tree of the first case; paths relative to
        // the folder holding each file; the tree counts once per file.
        {true, kTreeOverwrite,
         {"sub -> -", "b.pdf -> sub/b.pdf", "a.pdf -> a.pdf", "locked.pdf -> locked.pdf"},
         {"sub -> -", "b.pdf -> b.pdf", "a.pdf -> ../a.pdf", "locked.pdf -> ../locked.pdf"},
         12},
    };
    for (const Case& c : cases) {
        BindOptions options;
        options.rootFolder = Root();
        options.relativePaths = c.relative;
        options.insertion = c.insertion;
        host::ASCab settings;
        const BindOutcome outcome = BindAddToFiles(options, &settings);
        // The count of 3 includes locked.pdf, the single file left out.
        EXPECT_EQ(outcome.fileCount, 3);
        ASSERT_EQ(outcome.leftOut.size(), 1);
        EXPECT_TRUE(outcome.leftOut.front().endsWith("locked.pdf"));
        EXPECT_EQ(outcome.bookmarkCount, c.bookmarks);
        EXPECT_EQ(RemoteTargets(root.file("a.pdf")), c.inA) << c.relative;
        EXPECT_EQ(RemoteTargets(root.file("sub/b.pdf")), c.inB) << c.relative;
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(root.file("a.pdf"), &report)) << report;
        // After the save no file named a.pdfa remains beside a.pdf.
        EXPECT_FALSE(fs::exists(root.file("a.pdfa")));
        // The cabinet passed in comes back holding the tree document and the add-tree flag.
        EXPECT_EQ(settings.isKnown(kPITreePDF), true);
        EXPECT_EQ(settings.getBoolean(kPIAddTree, false), true);
        const QString summary = BindSummary(true, outcome);
        EXPECT_TRUE(summary.contains("added to 2 out of 3 files")) << summary.toStdString();
        EXPECT_TRUE(summary.contains("1 file was encrypted")) << summary.toStdString();
    }
}

// In add mode too a damaged file is named with what is wrong with it, not
// counted as encrypted, and stays as it was.
TEST_F(Binding, AddModeNamesADamagedFileWithWhyAndLeavesItAlone)
{
    testsupport::PdfBuilder().pages(1).write(root.file("a.pdf"));
    testsupport::PdfBuilder().pages(1).encryptWithoutModify("user", "owner").write(root.file("locked.pdf"));
    // Only a header line, so the file reads as damaged and gets a reason in whyLeftOut, while
    // locked.pdf is left out without one.
    std::ofstream(root.file("damaged.pdf")) << "%PDF-1.7\n";
    BindOptions options;
    options.rootFolder = Root();
    host::ASCab settings;
    const BindOutcome outcome = BindAddToFiles(options, &settings);
    EXPECT_EQ(outcome.fileCount, 3);
    EXPECT_EQ(outcome.leftOut.size(), 2);
    ASSERT_EQ(outcome.whyLeftOut.size(), 1);
    // whyLeftOut is keyed by the full path, so only the end of the key is checked.
    EXPECT_TRUE(outcome.whyLeftOut.begin().key().endsWith("damaged.pdf"));
    const QString summary = BindSummary(true, outcome);
    EXPECT_TRUE(summary.contains("This set of bookmarks has been added to 1 out of 3 files in the root folder.\n\n1 "
                                 "file was encrypted and could not be processed successfully. Decrypt these PDFs and "
                                 "try again if you want them included in the processed files. 1 file could not be "
                                 "read and could not be processed successfully."))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains("damaged.pdf (The document is damaged and could not be repaired.")) << summary.toStdString();
    std::ifstream damaged(root.file("damaged.pdf"));
    // The damaged file is byte for byte as it was written.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(damaged), {}), "%PDF-1.7\n");
}

// A file read but not changed (here: one its owner may not write) is told
// apart from one that could not be read, each named with why; a run that
// bound some of its files says how many, and one that bound none fails,
// saying why (once when every file met the same reason), and changes
// nothing.
TEST_F(Binding, AddModeTellsAFileItCouldNotChangeAndFailsWhenItChangedNone)
{
    struct Case {
        const char* name;
        std::vector<std::string> good, readOnly, damaged;
        // The run's failure begins so; empty for a run that is done.
        QString failure;
        QString doneInPart;
        // In the summary (the failure's, or the summary of a run done).
        std::vector<QString> said;
    };
    // ro.pdf can be read but not saved, so its reason is the save error.
    const QString notSaved = "ro.pdf (The document could not be saved.";
    const Case cases[] = {
        {"some bound",
         {"a.pdf"},
         {"ro.pdf"},
         {"damaged.pdf"},
         "",
         "the set of bookmarks was added to 1 of 3 files",
         {"added to 1 out of 3 files",
          "1 file could not be read and could not be processed successfully. 1 file could not be changed and could "
          "not be processed successfully.",
          notSaved}},
        {"none bound, for one reason",
         {},
         {"ro.pdf"},
         {},
         "The set of bookmarks could not be added to the PDF file in the root folder: The document could not be "
         "saved.",
         "",
         {"; nothing was changed."}},
        {"none bound, for several",
         {},
         {"ro.pdf"},
         {"damaged.pdf"},
         "The set of bookmarks could not be added to any of the 2 PDF files in the root folder (left out: damaged.pdf "
         "(The document is damaged",
         "",
         {notSaved, "; nothing was changed."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchFolder folder;
        for (const std::string& name : c.good)
            testsupport::PdfBuilder().pages(1).write(folder.file(name));
        for (const std::string& name : c.readOnly) {
            testsupport::PdfBuilder().pages(1).write(folder.file(name));
            // Write permission is taken from everyone only after the file has been written.
            fs::permissions(folder.file(name), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        }
        for (const std::string& name : c.damaged)
            std::ofstream(folder.file(name)) << "%PDF-1.7\n";
        std::map<std::string, std::string> before;
        for (const std::string& name : c.readOnly)
            before[name] = testsupport::pdfContent(folder.file(name));
        BindOptions options;
        options.rootFolder = QString::fromStdString(folder.path().string());
        // No settings cabinet is passed; only the files and the outcome are checked.
        const BindOutcome outcome = BindAddToFiles(options, nullptr);
        if (c.failure.isEmpty())
            EXPECT_EQ(outcome.failure, "");
        else
            EXPECT_TRUE(outcome.failure.startsWith(c.failure)) << outcome.failure.toStdString();
        EXPECT_EQ(BindDoneInPart(true, outcome), c.doneInPart);
        const QString summary = BindSummary(true, outcome);
        for (const QString& said : c.said)
            EXPECT_TRUE(summary.contains(said)) << said.toStdString() << "\n" << summary.toStdString();
        for (const auto& [name, content] : before)
            EXPECT_EQ(testsupport::pdfContent(folder.file(name)), content) << name;
        // Each changed file gains one top-level bookmark per PDF in the folder, good or not: 3 in
        // the first case.
        for (const std::string& name : c.good)
            EXPECT_EQ(outlinetest::ReadOutline(folder.file(name)).size(), c.good.size() + c.readOnly.size()
                                                                              + c.damaged.size())
                << name;
    }
}

// From the command line: a run that bound some of the files says how many
// in its result line; one that bound none fails, exit 1, saying why.
TEST_F(Binding, FromTheCommandLineAPartRunSaysHowManyAndOneThatBoundNoneFails)
{
    testsupport::PdfBuilder().pages(1).write(out.file("front.pdf"));
    const std::string batch = "XDG_DATA_HOME=" + testsupport::shellQuoted(appData.dataHome().toStdString()) + " "
                              + testsupport::binDir() + "/orvindale-batch --plugin-dir "
                              + testsupport::shellQuoted(testsupport::pluginDir())
                              + " --exec Tolvek::BMBookmarkFolderMenuItemIName --set mAddTree:bool=true ";
    const struct {
        bool withGoodFile;
        int status;
        std::string says;
    } cases[] = {
        {true, 0, "front.pdf: done, the set of bookmarks was added to 1 of 2 files\n"},
        {false, 1, "could not be added to the PDF file in the root folder: it is encrypted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.says);
        testsupport::ScratchFolder folder;
        if (c.withGoodFile)
            testsupport::PdfBuilder().pages(1).write(folder.file("a.pdf"));
        testsupport::PdfBuilder().pages(1).encryptWithoutModify("user", "owner").write(folder.file("locked.pdf"));
        std::string output;
        EXPECT_EQ(testsupport::runCommand(batch + "--set mRootFolder:string=" + testsupport::shellQuoted(folder.path().string())
                                              + " " + testsupport::shellQuoted(out.file("front.pdf")),
                                          output),
                  c.status)
            << output;
        EXPECT_NE(output.find(c.says), std::string::npos) << output;
        if (c.status != 0) {
            EXPECT_NE(output.find("front.pdf: failed: "), std::string::npos) << output;
            EXPECT_EQ(output.find(": done"), std::string::npos) << output;
        }
    }
}

TEST(BindSummaryText, SingularAndPluralSentences)
{
    BindOutcome one;
    one.bookmarkCount = 1;
    one.fileCount = 1;
    // With one bookmark and one file, the counts are written as 1 bookmark and 1 file.
    EXPECT_EQ(BindSummary(true, one),
              "1 bookmark have been successfully generated from the folders and files in the root folder.\n\n"
              "This set of bookmarks has been added to 1 out of 1 file in the root folder.\n\n");
    // WithPdfExtension adds .pdf only when the name lacks it, matching the ending in either case,
    // as the check on OUT.PDF shows.
    EXPECT_EQ(WithPdfExtension("out"), "out.pdf");
    // The names it lists, and what was said of them, with their control
    // characters written out: a name with a line break is one name.
    BindOutcome named;
    named.fileCount = 2;
    // The names hold a carriage return and a line break; the summary writes them out as \r and \n
    // and lists the name without its root folder, while the reason text keeps the full path.
    named.leftOut << "/root/c\rr\nx.pdf";
    named.whyLeftOut.insert("/root/c\rr\nx.pdf", "/root/c\rr\nx.pdf: damaged");
    named.skipped << "/root/l\ninked.pdf";
    const QString summary = BindSummary(false, named);
    EXPECT_TRUE(summary.endsWith("Left out: c\\rr\\nx.pdf (/root/c\\rr\\nx.pdf: damaged)\n\nSkipped, as links "
                                 "and entries that are not regular files are never followed: l\\ninked.pdf"))
        << summary.toStdString();
    EXPECT_EQ(WithPdfExtension("OUT.PDF"), "OUT.PDF");
}

TEST_F(Binding, RunsFromTheCommandLineThroughTheMenuItemWithValuesGivenThenSaved)
{
    // a.pdf has 2 pages with x on its second page, b.pdf has 3; merged, x lands on page 1 and
    // b.pdf starts at page 2.
    testsupport::PdfBuilder().pages(2).bookmark("x", 1).write(root.file("a.pdf"));
    testsupport::PdfBuilder().pages(3).write(root.file("b.pdf"));
    testsupport::PdfBuilder().pages(1).write(out.file("front.pdf"));
    const std::string env = "XDG_DATA_HOME=" + testsupport::shellQuoted(appData.dataHome().toStdString()) + " ";
    const std::string batch = env + testsupport::binDir() + "/orvindale-batch --plugin-dir "
                              + testsupport::shellQuoted(testsupport::pluginDir()) + " ";
    std::string output;
    // The save path is given without an extension and is read back as bound.pdf.
    EXPECT_EQ(testsupport::runCommand(batch + "--exec Tolvek::BMBookmarkFolderMenuItemIName --set mAddTree:bool=false "
                                                 "--set mRootFolder:string=" + testsupport::shellQuoted(root.path().string())
                                          + " --set mSavePath:string=" + testsupport::shellQuoted(out.file("bound"))
                                          + " " + testsupport::shellQuoted(out.file("front.pdf")),
                                      output),
              0)
        << output;
    // The summary alert reports 2 bookmarks, one for each file.
    EXPECT_NE(output.find("alert: Bind Bookmarks summary info: 2 bookmarks"), std::string::npos) << output;
    const std::vector<outlinetest::Item> outline = outlinetest::ReadOutline(out.file("bound.pdf"));
    ASSERT_EQ(outlinetest::TopTitles(outline), (std::vector<std::string>{"a.pdf", "b.pdf"}));
    EXPECT_EQ(outline[0].kids.at(0).page, 1);
    EXPECT_EQ(outline[1].page, 2);

    // The saved settings keep the mode; the root folder is given again, and
    // a merge without an output file is refused.
    EXPECT_EQ(testsupport::runCommand(batch + "--exec Tolvek::BMBookmarkFolderMenuItemIName --set mRootFolder:string="
                                          + testsupport::shellQuoted(root.path().string()) + " "
                                          + testsupport::shellQuoted(out.file("front.pdf")),
                                      output),
              1)
        << output;
}

} // namespace

namespace {

TEST(BindDialog, StartFollowsTheModeAndTheChosenPaths)
{
    testsupport::AppDataScope appData;
    CFolderBookmarkDlg dialog;
    // The widgets are found by object name; the assertion stops the test before any of them is
    // used as null.
    auto* start = dialog.findChild<QPushButton*>("startButton");
    auto* merge = dialog.findChild<QRadioButton*>("mergeRadioButton");
    auto* path = dialog.findChild<QLineEdit*>("pathLineEdit");
    auto* insertion = dialog.findChild<QComboBox*>("insertionComboBox");
    ASSERT_TRUE(start && merge && path && insertion);
    EXPECT_EQ(dialog.windowTitle(), "Bind Documents");
    EXPECT_FALSE(path->text().isEmpty()) << "the Desktop on first use";
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(insertion->currentText(), "After");
    EXPECT_TRUE(dialog.findChild<QCheckBox*>("relativePathsCheckBox")->isChecked());

    // Choosing merge disables Start until an output file is given, disables the insertion choice
    // and enables the save path.
    merge->click();
    EXPECT_FALSE(start->isEnabled()) << "a merge needs its output file";
    EXPECT_FALSE(insertion->isEnabled());
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("savePathLineEdit")->isEnabled());

    const QString shown = path->text();
    path->setText("/somewhere/else");
    // The signal is emitted by hand; the typed text is put back, because the root folder changes
    // only through Browse.
    emit path->editingFinished();
    EXPECT_EQ(path->text(), shown) << "only Browse changes the root folder";
    dialog.reject();
}

} // namespace
