// Inserting the pages of another document: order, page attributes,
// annotations and their destinations, shared resources, outline, threads,
// form fields, named destinations, and many sources in a row.
#include <gtest/gtest.h>

#include <map>
#include <sys/resource.h>

#include <qpdf/QPDF.hh>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/text.h"
#include "pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;
using pdtest::labelsOf;

namespace {

// Opens the builder's bytes as a document held in memory, so no file is written; name is passed as
// the document's name.
PDDoc fixture(const testsupport::PdfBuilder& builder, const std::string& name = "source.pdf")
{
    return openDocumentFromMemory(builder.bytes(), name);
}

// Counts the dictionaries among qpdf's objects whose /Type equals type. The name includes its
// slash, as in "/Font". Tests use the count to tell whether an object was copied once, again, or
// not at all.
int objectsOfType(const PDDoc& doc, const std::string& type)
{
    int count = 0;
    for (auto& object : cosDocOf(doc).qpdf().getAllObjects()) {
        if (object.isDictionary() && object.getKey("/Type").isName() && object.getKey("/Type").getName() == type)
            ++count;
    }
    return count;
}

// The outline item's Title string, as raw bytes.
std::string title(const CosObj& item)
{
    return cosStringValue(cosDictGet(item, "Title"));
}

// Titles of the outline, depth first, each prefixed by "-" per level below
// the top.
std::vector<std::string> outlineShape(const PDDoc& doc)
{
    std::vector<std::string> shape;
    // Walks the children of one node through First and Next, checks that each child's Parent
    // points back, and recurses one level deeper.
    std::function<void(const CosObj&, int)> walk = [&](const CosObj& parent, int depth) {
        int visible = 0;
        for (CosObj item = cosDictGet(parent, "First"); !item.isNull(); item = cosDictGet(item, "Next")) {
            EXPECT_EQ(cosDictGet(item, "Parent"), parent);
            shape.push_back(std::string(depth, '-') + title(item));
            walk(item, depth + 1);
            // visible counts the child itself plus, when the child is open (positive Count), its
            // visible descendants. For example, two children where one is open with Count 1 give
            // 3, and the parent's Count must then be 3 or -3.
            ++visible;
            CosObj count = cosDictGet(item, "Count");
            if (!count.isNull() && cosIntegerValue(count) > 0)
                visible += cosIntegerValue(count);
        }
        // The magnitude is compared because a closed node stores its count as a negative number.
        // Nodes without children are not checked.
        if (visible > 0)
            EXPECT_EQ(std::abs(cosIntegerValue(cosDictGet(parent, "Count"))), visible) << "counts stay consistent";
    };
    // A document without Outlines gives an empty shape.
    CosObj root = cosDictGet(documentCatalog(doc), "Outlines");
    if (!root.isNull())
        walk(root, 0);
    return shape;
}

// The page a destination array or GoTo action leads to: its number, -1 for
// a null page, -2 for a page object that is not in the document.
int targetPage(const PDDoc& doc, CosObj destination)
{
    // A GoTo action holds its destination under D. In a destination array, the first element is
    // the page.
    if (cosType(destination) == CosType::Dictionary)
        destination = cosDictGet(destination, "D");
    CosObj page = cosArrayGet(destination, 0);
    if (page.isNull())
        return -1;
    // pageNumberOfDict answers a negative number for a dictionary that is not a page of doc, which
    // is reported as -2.
    const int number = pageNumberOfDict(doc, page);
    return number < 0 ? -2 : number;
}

// Each test gets its own scratch folder; file() maps a name into it.
class PdInsertTest : public ::testing::Test {
protected:
    testsupport::ScratchFolder folder;
    std::string file(const std::string& name) { return folder.file(name); }

    // Saves, checks the file with qpdf, answers its path.
    std::string saveChecked(const PDDoc& doc, const std::string& name)
    {
        const std::string path = file(name);
        // Saves in full as a copy. report receives qpdf's findings and is printed only when the
        // check fails.
        saveDocument(doc, ASPathName(path), saveflags::Full, SaveMode::WriteCopy);
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;
        return path;
    }
};

TEST_F(PdInsertTest, PagesLandAfterTheIndexGivenInTheirOrder)
{
    // after is the target index the pages follow, first is the first source page, count is how
    // many pages, and expected is the target's labels afterwards.
    struct Case {
        int after;
        int first;
        int count;
        std::vector<std::string> expected;
    };
    // Traced: {0, 0, 2} puts S1 and S2 after target page 0, giving T1 S1 S2 T2. {BeforeFirstPage,
    // 1, 2} puts source pages 1 and 2, which are S2 and S3, before T1. {1, 2, 1} appends S3 after
    // the last target page.
    const Case cases[] = {
        {AfterLastPage, 0, AllPages, {"T1", "T2", "S1", "S2", "S3"}},
        {BeforeFirstPage, 1, 2, {"S2", "S3", "T1", "T2"}},
        {0, 0, 2, {"T1", "S1", "S2", "T2"}},
        {1, 2, 1, {"T1", "T2", "S3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.after) + " " + std::to_string(c.first));
        // Each case starts from a fresh target and source, so no copy remembered from an earlier
        // case is reused.
        PDDoc target = fixture(testsupport::PdfBuilder().labelPrefix("T").pages(2), "target.pdf");
        PDDoc source = fixture(testsupport::PdfBuilder().labelPrefix("S").pages(3));
        insertPages(target, c.after, source, c.first, c.count, 0);
        EXPECT_EQ(labelsOf(target), c.expected);
        EXPECT_TRUE(documentFlags(target) & docflags::NeedsSave);
        // The source is closed before the target is saved, so the saved file must be built from
        // copies held by the target.
        closeDocument(source);
        const std::string path = saveChecked(target, "order.pdf");
        std::string words;
        for (const auto& label : c.expected)
            words += (words.empty() ? "" : " ") + label;
        // Text read from the saved file lists the labels in page order, separated by spaces.
        EXPECT_EQ(testsupport::pdfText(path), words);
    }
    PDDoc target = createDocument();
    PDDoc source = fixture(testsupport::PdfBuilder().pages(2));
    // Each call is refused with PDPageRange: pages 1 and 2 run past a two-page source, index 0
    // does not exist in an empty target, and a negative first page is out of range.
    EXPECT_EQ(codeOf([&] { insertPages(target, AfterLastPage, source, 1, 2, 0); }), errors::PDPageRange);
    EXPECT_EQ(codeOf([&] { insertPages(target, 0, source, 0, 1, 0); }), errors::PDPageRange);
    EXPECT_EQ(codeOf([&] { insertPages(target, AfterLastPage, source, -1, 1, 0); }), errors::PDPageRange);
}

// A damaged file may give a stream a /Length of terabytes: the copy reads
// the bytes the stream has instead of taking room for what it claims.
TEST_F(PdInsertTest, AStreamThatClaimsTerabytesIsCopiedAsTheBytesItHas)
{
    // Every /Length number in the source bytes is replaced. at + 8 skips the eight characters of
    // "/Length ", find_first_not_of finds where the digits end, and moving at past the key keeps
    // the loop from finding the same key again.
    std::string bytes = testsupport::PdfBuilder().labelPrefix("S").pages(2).bytes();
    size_t at = 0;
    int changed = 0;
    while ((at = bytes.find("/Length ", at)) != std::string::npos) {
        const size_t end = bytes.find_first_not_of("0123456789", at + 8);
        bytes.replace(at + 8, end - at - 8, "4600000000000");
        at += 8;
        ++changed;
    }
    // At least one stream must have been altered, or the test would prove nothing.
    ASSERT_GT(changed, 0);
    PDDoc source = openDocumentFromMemory(bytes, "claims.pdf");
    PDDoc target = fixture(testsupport::PdfBuilder().labelPrefix("T").pages(1), "target.pdf");
    insertPages(target, AfterLastPage, source, 0, AllPages, 0);
    // The labels show that the content of both source pages came across despite the claimed
    // lengths.
    EXPECT_EQ(labelsOf(target), (std::vector<std::string>{"T1", "S1", "S2"}));
}

TEST_F(PdInsertTest, InheritedAttributesTravelWithThePage)
{
    // The media box, rotation and resources sit on the root Pages node, and a fan-out of two
    // places the pages under intermediate nodes, so source page 1 has these values only through
    // inheritance.
    PDDoc source = fixture(testsupport::PdfBuilder()
                               .inheritedResources()
                               .rootMediaBox(400, 300)
                               .rootRotation(90)
                               .treeFanout(2)
                               .inheritingPage()
                               .inheritingPage()
                               .text("Inherited font words"));
    PDDoc target = createDocument();
    insertPages(target, AfterLastPage, source, 1, 1, 0);
    closeDocument(source);
    PDPage page = acquirePage(target, 0);
    // Since no source Pages node is copied (one /Pages object, checked below), the box, rotation
    // and font must reach the copy without its old parents.
    EXPECT_EQ(pageBox(page, PageBox::Media), pdtest::rect(0, 0, 400, 300));
    EXPECT_EQ(pageRotation(page), 90);
    EXPECT_EQ(objectsOfType(target, "/Pages"), 1) << "no node of the source tree came along";
    const std::string path = saveChecked(target, "inherited.pdf");
    // Text drawn with the inherited font still extracts from the saved file.
    EXPECT_EQ(testsupport::pdfText(path), "Page2 Inherited font words");
}

TEST_F(PdInsertTest, AnnotationsKeepTheirOrderAndDestinationsFollowThePages)
{
    // Page 0 links to pages 1 (by /Dest) and 2 (by action), page 1 links
    // back to page 0.
    PDDoc source = fixture(testsupport::PdfBuilder().pages(3).linkToDest(0, 1).linkToAction(0, 2).linkToDest(1, 0));
    PDDoc target = createDocument();
    createPage(target, AfterLastPage, pdtest::rect(0, 0, 100, 100));
    // The target already has one page, so source pages 0 and 1 become target pages 1 and 2.
    insertPages(target, AfterLastPage, source, 0, 2, 0);
    closeDocument(source);

    CosObj annots = cosDictGet(acquirePage(target, 1).dict(), "Annots");
    ASSERT_EQ(cosArrayLength(annots), 2);
    CosObj toDest = cosArrayGet(annots, 0);
    CosObj toAction = cosArrayGet(annots, 1);
    // The copied annotation's P points to the page that now holds it.
    EXPECT_EQ(cosDictGet(toDest, "P"), acquirePage(target, 1).dict());
    // The source's link to its page 1 leads to that page's copy, now target page 2.
    EXPECT_EQ(targetPage(target, cosDictGet(toDest, "Dest")), 2) << "to the inserted copy of source page 1";
    // The action aimed at source page 2, which was not inserted, gets a null page.
    EXPECT_EQ(targetPage(target, cosDictGet(toAction, "A")), -1) << "source page 2 was not inserted";
    CosObj back = cosArrayGet(cosDictGet(acquirePage(target, 2).dict(), "Annots"), 0);
    // Source page 1's link back to source page 0 maps to target page 1, the page copied just
    // before it in the same call.
    EXPECT_EQ(targetPage(target, cosDictGet(back, "Dest")), 1) << "links to pages inserted before them map too";
    // Three /Page objects are the target's own page and the two copies; the links did not pull
    // source page 2 in as an object.
    EXPECT_EQ(objectsOfType(target, "/Page"), 3) << "no source page was copied as an object";
    saveChecked(target, "links.pdf");
}

TEST_F(PdInsertTest, ThePageInsertedTwiceHasItsOwnAnnotations)
{
    // Source page 0 links to itself, and the same page is inserted by two separate calls.
    PDDoc source = fixture(testsupport::PdfBuilder().pages(1).linkToDest(0, 0));
    PDDoc target = createDocument();
    insertPages(target, AfterLastPage, source, 0, 1, 0);
    insertPages(target, AfterLastPage, source, 0, 1, 0);
    CosObj first = cosArrayGet(cosDictGet(acquirePage(target, 0).dict(), "Annots"), 0);
    CosObj second = cosArrayGet(cosDictGet(acquirePage(target, 1).dict(), "Annots"), 0);
    // Each copy of the page gets its own annotation object, and each annotation's P names its own
    // page.
    EXPECT_NE(first, second);
    EXPECT_EQ(cosDictGet(first, "P"), acquirePage(target, 0).dict());
    EXPECT_EQ(cosDictGet(second, "P"), acquirePage(target, 1).dict());
}

TEST_F(PdInsertTest, SharedResourcesAreCopiedOnceAcrossCalls)
{
    PDDoc source = fixture(testsupport::PdfBuilder().pages(4));
    // The builder shares one font among all four pages.
    ASSERT_EQ(objectsOfType(source, "/Font"), 1);
    PDDoc target = createDocument();
    // Three calls from the same open source, one of them before the first page, still leave a
    // single font: copies are remembered across calls for a source that stays open.
    insertPages(target, AfterLastPage, source, 0, 2, 0);
    insertPages(target, AfterLastPage, source, 2, 1, 0);
    insertPages(target, BeforeFirstPage, source, 3, 1, 0);
    EXPECT_EQ(objectsOfType(target, "/Font"), 1);

    // A source read anew is another document: its font is copied again.
    closeDocument(source);
    // A source opened anew is a different document, so its font is copied even though its bytes
    // match.
    PDDoc again = fixture(testsupport::PdfBuilder().pages(1));
    insertPages(target, AfterLastPage, again, 0, 1, 0);
    EXPECT_EQ(objectsOfType(target, "/Font"), 2);
    saveChecked(target, "shared.pdf");
}

TEST_F(PdInsertTest, CopiesAreMadeAgainWhenTheSourceChanged)
{
    PDDoc source = fixture(testsupport::PdfBuilder().pages(2));
    PDDoc target = createDocument();
    insertPages(target, AfterLastPage, source, 0, 1, 0);
    // The font of source page 1 is the shared font already copied with page 0. After its BaseFont
    // changes, the next insertion copies it afresh instead of reusing the earlier copy, so the
    // target holds two fonts and the new one names Courier.
    CosObj font = cosDictGet(cosDictGet(cosDictGet(acquirePage(source, 1).dict(), "Resources"), "Font"), "F1");
    cosDictPut(font, "BaseFont", cosNewName(cosDocOf(source), false, atomFromString("Courier")));
    insertPages(target, AfterLastPage, source, 1, 1, 0);
    EXPECT_EQ(objectsOfType(target, "/Font"), 2);
    CosObj copied = cosDictGet(cosDictGet(cosDictGet(acquirePage(target, 1).dict(), "Resources"), "Font"), "F1");
    EXPECT_EQ(std::string(atomToString(cosNameValue(cosDictGet(copied, "BaseFont")))), "Courier");
}

TEST_F(PdInsertTest, AReferenceToAnInsertedPageDeletedSinceBecomesNull)
{
    PDDoc source = fixture(testsupport::PdfBuilder().pages(2).linkToDest(1, 0));
    PDDoc target = createDocument();
    // Source page 1 links to source page 0. The copy of page 0 is deleted from the target before
    // page 1 is inserted, so the link's target no longer exists and the reference becomes null.
    insertPages(target, AfterLastPage, source, 0, 1, 0);
    deletePages(target, 0, 0);
    insertPages(target, AfterLastPage, source, 1, 1, 0);
    CosObj link = cosArrayGet(cosDictGet(acquirePage(target, 0).dict(), "Annots"), 0);
    EXPECT_EQ(targetPage(target, cosDictGet(link, "Dest")), -1);
    saveChecked(target, "deleted.pdf");
}

TEST_F(PdInsertTest, ASourcePageIsKnownByTheSourcesCurrentPageList)
{
    // Page 0 links to page 2, which is never inserted. The link's page has
    // lost its /Type, so only the source's page list says it is a page;
    // that list is read once for all insertions and must follow the
    // source's changes.
    PDDoc source = fixture(testsupport::PdfBuilder().pages(3).linkToDest(0, 2));
    // The third page's dictionary is kept so the test can change it between insertions.
    const CosObj thirdPage = acquirePage(source, 2).dict();
    // Each call inserts source page 0 into a fresh target and answers where its link leads.
    auto linkTarget = [&] {
        PDDoc target = createDocument();
        insertPages(target, AfterLastPage, source, 0, 1, 0);
        CosObj link = cosArrayGet(cosDictGet(acquirePage(target, 0).dict(), "Annots"), 0);
        EXPECT_EQ(objectsOfType(target, "/Pages"), 1) << "no node of the source tree came along";
        return targetPage(target, cosDictGet(link, "Dest"));
    };
    // A page that was never inserted becomes a null reference.
    EXPECT_EQ(linkTarget(), -1);
    cosDictRemove(thirdPage, "Type");
    EXPECT_EQ(linkTarget(), -1) << "still a page of the source: the reference becomes null";
    // Once deleted from the source, the old page is an ordinary dictionary. The link copies it,
    // targetPage finds no target page in it and answers -2, and the check inside the lambda shows
    // that no source Pages node followed the copy.
    deletePages(source, 2, 2);
    EXPECT_EQ(linkTarget(), -2) << "no longer a page of the source: an ordinary dictionary, copied";
}

TEST_F(PdInsertTest, TheOutlineComesWholeIntoATargetWithoutBookmarks)
{
    // Section is nested under Chapter and open, Deep sits under Section, and Appendix is at the
    // top. Deep and Appendix lead to page 2, which will not be inserted.
    PDDoc source = fixture(testsupport::PdfBuilder()
                               .pages(3)
                               .bookmark("Chapter", 0)
                               .bookmark("Section", 1, 1, true)
                               .bookmark("Deep", 2, 2)
                               .bookmark("Appendix", 2));
    PDDoc target = createDocument();
    // Into a target without bookmarks the whole outline is copied with its nesting, including the
    // items whose pages stay behind.
    insertPages(target, AfterLastPage, source, 0, 2, insertflags::Bookmarks);
    closeDocument(source);
    EXPECT_EQ(outlineShape(target), (std::vector<std::string>{"Chapter", "-Section", "--Deep", "Appendix"}));

    CosObj chapter = cosDictGet(cosDictGet(documentCatalog(target), "Outlines"), "First");
    CosObj section = cosDictGet(chapter, "First");
    CosObj deep = cosDictGet(section, "First");
    EXPECT_EQ(targetPage(target, cosDictGet(chapter, "Dest")), 0);
    // Section's destination is read from its A entry, and it leads to target page 1.
    EXPECT_EQ(targetPage(target, cosDictGet(section, "A")), 1);
    // An item whose page was not inserted keeps a null page.
    EXPECT_EQ(targetPage(target, cosDictGet(deep, "Dest")), -1) << "page 2 was not inserted";
    // The outline did not bring page 2 in as an object.
    EXPECT_EQ(objectsOfType(target, "/Page"), 2);
    const std::string path = saveChecked(target, "outline.pdf");
    std::string output;
    // mutool, reading the saved file on its own, finds the nested item.
    testsupport::runCommand("mutool show '" + path + "' outline", output);
    EXPECT_NE(output.find("Section"), std::string::npos) << output;
}

TEST_F(PdInsertTest, ACyclicOutlineIsCopiedOnce)
{
    PDDoc source = fixture(testsupport::PdfBuilder().pages(1).bookmark("One", 0).bookmark("Two", 0).bookmark("Child", 0, 1));
    // Two's Next is pointed back at One, and Child's First at Two, so that both the sibling chain
    // and the child chain loop.
    CosObj root = cosDictGet(documentCatalog(source), "Outlines");
    CosObj two = cosDictGet(root, "Last");
    cosDictPut(two, "Next", cosDictGet(root, "First"));
    cosDictPut(cosDictGet(two, "First"), "First", two);
    PDDoc target = createDocument();
    insertPages(target, AfterLastPage, source, 0, 1, insertflags::Bookmarks);
    // The copy holds each item once and no loop, since outlineShape would otherwise not finish.
    EXPECT_EQ(outlineShape(target), (std::vector<std::string>{"One", "Two", "-Child"}));
}

TEST_F(PdInsertTest, AnOutlineJoinsAnExistingOneBeneathANewBookmark)
{
    // The source is written to disk so that it has a file name; that name titles the bookmark it
    // joins under.
    testsupport::PdfBuilder().labelPrefix("S").pages(2).bookmark("First", 0).bookmark("Second", 1, 1).write(file("part.pdf"));
    PDDoc target = fixture(testsupport::PdfBuilder().labelPrefix("T").pages(1).bookmark("Own", 0), "target.pdf");
    PDDoc source = openDocument(ASPathName(file("part.pdf")));
    insertPages(target, AfterLastPage, source, 0, AllPages, insertflags::Bookmarks);
    closeDocument(source);
    // A target that already has an outline keeps its own items. The source's outline arrives under
    // a new bookmark titled "part.pdf", added after Own.
    EXPECT_EQ(outlineShape(target), (std::vector<std::string>{"Own", "part.pdf", "-First", "--Second"}));
    CosObj holder = cosDictGet(cosDictGet(documentCatalog(target), "Outlines"), "Last");
    // The first inserted page is target page 1. Both the new bookmark and the source's first item
    // lead there.
    EXPECT_EQ(targetPage(target, cosDictGet(cosDictGet(holder, "First"), "Dest")), 1);
    EXPECT_EQ(targetPage(target, cosDictGet(holder, "Dest")), 1) << "the file's bookmark leads to its first page";
    saveChecked(target, "joined.pdf");

    // Pages inserted in another order: the first one inserted.
    PDDoc reordered = fixture(testsupport::PdfBuilder().pages(1).bookmark("Own", 0), "reordered.pdf");
    PDDoc part = openDocument(ASPathName(file("part.pdf")));
    // With the list {1, 0}, source page 1 becomes target page 1 and source page 0 becomes target
    // page 2. The new bookmark leads to the first page inserted, which is target page 1, while
    // First, on source page 0, leads to target page 2.
    insertPageList(reordered, AfterLastPage, part, {1, 0}, insertflags::Bookmarks);
    closeDocument(part);
    CosObj second = cosDictGet(cosDictGet(documentCatalog(reordered), "Outlines"), "Last");
    EXPECT_EQ(targetPage(reordered, cosDictGet(second, "Dest")), 1);
    EXPECT_EQ(targetPage(reordered, cosDictGet(cosDictGet(second, "First"), "Dest")), 2);

    // Without the flag no outline comes.
    PDDoc plain = createDocument();
    PDDoc again = openDocument(ASPathName(file("part.pdf")));
    // Without insertflags::Bookmarks no outline is copied.
    insertPages(plain, AfterLastPage, again, 0, AllPages, 0);
    EXPECT_TRUE(outlineShape(plain).empty());
}

TEST_F(PdInsertTest, ThreadsKeepTheBeadsOfInsertedPages)
{
    // Story has beads on pages 0, 2 and 1, in that order, and Elsewhere only on page 2. Pages 0
    // and 1 are inserted.
    PDDoc source = fixture(testsupport::PdfBuilder().pages(3).thread("Story", {0, 2, 1}).thread("Elsewhere", {2}));
    PDDoc target = createDocument();
    insertPages(target, AfterLastPage, source, 0, 2, insertflags::Threads);
    closeDocument(source);

    CosObj threads = cosDictGet(documentCatalog(target), "Threads");
    // Elsewhere has no bead on an inserted page and is not copied.
    ASSERT_EQ(cosArrayLength(threads), 1) << "a thread with no bead on the inserted pages stays behind";
    // Story keeps the beads of pages 0 and 1 in thread order and drops the bead of page 2. The two
    // remaining beads form a ring through N and V.
    CosObj first = cosDictGet(cosArrayGet(threads, 0), "F");
    CosObj second = cosDictGet(first, "N");
    EXPECT_EQ(cosDictGet(second, "N"), first) << "the beads close their ring";
    EXPECT_EQ(cosDictGet(first, "V"), second);
    EXPECT_EQ(pageNumberOfDict(target, cosDictGet(first, "P")), 0);
    EXPECT_EQ(pageNumberOfDict(target, cosDictGet(second, "P")), 1);
    // The page's B array lists the bead that lies on it.
    EXPECT_EQ(cosArrayGet(cosDictGet(acquirePage(target, 0).dict(), "B"), 0), first);
    EXPECT_EQ(pdfTextToUtf8(cosStringValue(cosDictGet(cosDictGet(cosArrayGet(threads, 0), "I"), "Title"))), "Story");
    saveChecked(target, "threads.pdf");

    // Without insertflags::Threads neither a Threads array nor a page B entry is created.
    PDDoc without = createDocument();
    PDDoc again = fixture(testsupport::PdfBuilder().pages(1).thread("Story", {0}));
    insertPages(without, AfterLastPage, again, 0, 1, 0);
    EXPECT_TRUE(cosDictGet(documentCatalog(without), "Threads").isNull());
    EXPECT_FALSE(cosDictKnown(acquirePage(without, 0).dict(), "B"));
}

TEST_F(PdInsertTest, APageListCarriesTheOutlineOnceAndKeepsThreadsWhole)
{
    // One carries Three as its child, Five and Six are top-level, and Story has beads on pages 0,
    // 4 and 2.
    PDDoc source = fixture(testsupport::PdfBuilder()
                               .labelPrefix("S")
                               .pages(6)
                               .bookmark("One", 0)
                               .bookmark("Three", 2, 1)
                               .bookmark("Five", 4)
                               .bookmark("Six", 5)
                               .thread("Story", {0, 4, 2}));
    PDDoc target = createDocument();
    // Pages 5, 4, 3 (a descending choice), then 1.
    insertPageList(target, AfterLastPage, source, {4, 3, 2, 0}, insertflags::Bookmarks | insertflags::Threads);
    closeDocument(source);

    EXPECT_EQ(labelsOf(target), (std::vector<std::string>{"S5", "S4", "S3", "S1"}));
    // The outline is copied once for the whole list, not once per page, and Six keeps a null page
    // because page 5 was not listed.
    EXPECT_EQ(outlineShape(target), (std::vector<std::string>{"One", "-Three", "Five", "Six"}));
    CosObj one = cosDictGet(cosDictGet(documentCatalog(target), "Outlines"), "First");
    CosObj three = cosDictGet(one, "First");
    CosObj five = cosDictGet(one, "Next");
    CosObj six = cosDictGet(five, "Next");
    EXPECT_EQ(targetPage(target, cosDictGet(one, "Dest")), 3);
    EXPECT_EQ(targetPage(target, cosDictGet(three, "Dest")), 2);
    EXPECT_EQ(targetPage(target, cosDictGet(five, "Dest")), 0);
    EXPECT_EQ(targetPage(target, cosDictGet(six, "Dest")), -1) << "page 6 was not listed";

    CosObj threads = cosDictGet(documentCatalog(target), "Threads");
    // The beads on source pages 0, 4 and 2 map to target pages 3, 0 and 2, in the thread's order
    // and inside one thread.
    ASSERT_EQ(cosArrayLength(threads), 1) << "one thread, not one per page";
    std::vector<int> beadPages;
    CosObj first = cosDictGet(cosArrayGet(threads, 0), "F");
    CosObj bead = first;
    do {
        beadPages.push_back(pageNumberOfDict(target, cosDictGet(bead, "P")));
        bead = cosDictGet(bead, "N");
    } while (!(bead == first) && beadPages.size() < 10);
    EXPECT_EQ(beadPages, (std::vector<int>{3, 0, 2})) << "beads keep their order along the source thread";
    saveChecked(target, "list.pdf");

    PDDoc again = fixture(testsupport::PdfBuilder().pages(2));
    // Page 2 does not exist in a two-page source, so the list is refused with PDPageRange before
    // any page is inserted, and the count stays 4.
    EXPECT_EQ(codeOf([&] { insertPageList(target, AfterLastPage, again, {0, 2}, 0); }), errors::PDPageRange);
    EXPECT_EQ(pageCount(target), 4) << "a refused list changes nothing";
}

// The full names of the target's fields (terminal or not), with the number
// of widgets under each terminal one.
std::map<std::string, int> fieldsOf(const PDDoc& doc)
{
    std::map<std::string, int> names;
    std::function<void(const CosObj&, const std::string&)> walk = [&](const CosObj& field, const std::string& prefix) {
        // A kid that has T is a child field, named with its parent's name and a dot, as in
        // person.first. A kid without T is a widget. A field that has its own Subtype is also a
        // widget and counts one.
        const std::string name = prefix + (cosDictKnown(field, "T") ? cosStringValue(cosDictGet(field, "T")) : "");
        CosObj kids = cosDictGet(field, "Kids");
        int widgets = cosDictKnown(field, "Subtype") ? 1 : 0;
        for (int index = 0; index < (kids.isNull() ? 0 : cosArrayLength(kids)); ++index) {
            CosObj kid = cosArrayGet(kids, index);
            // Every kid's Parent must point back to the field that lists it.
            EXPECT_EQ(cosDictGet(kid, "Parent"), field);
            if (cosDictKnown(kid, "T"))
                walk(kid, name + ".");
            else
                ++widgets;
        }
        names[name] = widgets;
    };
    CosObj fields = cosDictGet(cosDictGet(documentCatalog(doc), "AcroForm"), "Fields");
    // Fields is read from the catalog's AcroForm; a target without one gives an empty map.
    for (int index = 0; index < (fields.isNull() ? 0 : cosArrayLength(fields)); ++index)
        walk(cosArrayGet(fields, index), "");
    return names;
}

TEST_F(PdInsertTest, FormFieldsComeWithTheirWidgetsAndSameNamesJoin)
{
    // Page 0 carries name, person.first and one shared widget, and page 1 carries person.last and
    // the other shared widget: five widgets per form.
    auto form = [] {
        return testsupport::PdfBuilder()
            .pages(2)
            .textField("name", 0, "Ann")
            .textField("person.first", 0)
            .textField("person.last", 1)
            .textField("shared", 0)
            .textField("shared", 1);
    };
    PDDoc target = createDocument();
    PDDoc source = fixture(form());
    insertPages(target, AfterLastPage, source, 0, 1, 0);
    // Only page 0 is inserted, so person.last is absent and shared has one widget.
    EXPECT_EQ(fieldsOf(target), (std::map<std::string, int>{{"name", 1}, {"person", 0}, {"person.first", 1}, {"shared", 1}}))
        << "only the widgets of inserted pages";
    // The next page of the same source joins the fields it already brought.
    insertPages(target, AfterLastPage, source, 1, 1, 0);
    EXPECT_EQ(fieldsOf(target), (std::map<std::string, int>{
                                    {"name", 1}, {"person", 0}, {"person.first", 1}, {"person.last", 1}, {"shared", 2}}));
    closeDocument(source);

    // Another file with the same names: its widgets join the same fields.
    PDDoc other = fixture(form());
    // A second document with the same field names adds its widgets to the existing fields,
    // doubling each count instead of creating new fields.
    insertPages(target, AfterLastPage, other, 0, AllPages, 0);
    closeDocument(other);
    EXPECT_EQ(fieldsOf(target), (std::map<std::string, int>{
                                    {"name", 2}, {"person", 0}, {"person.first", 2}, {"person.last", 2}, {"shared", 4}}));
    // The first top-level field still holds the value "Ann".
    EXPECT_EQ(cosStringValue(cosDictGet(cosArrayGet(cosDictGet(cosDictGet(documentCatalog(target), "AcroForm"), "Fields"), 0), "V")), "Ann");
    // Every widget is still an annotation of its page, and the page's own.
    int widgets = 0;
    for (int index = 0; index < pageCount(target); ++index) {
        CosObj annots = cosDictGet(acquirePage(target, index).dict(), "Annots");
        for (int at = 0; at < cosArrayLength(annots); ++at) {
            EXPECT_EQ(cosDictGet(cosArrayGet(annots, at), "P"), acquirePage(target, index).dict());
            ++widgets;
        }
    }
    // Two forms of five widgets each make ten. Each widget is listed in its page's Annots, and its
    // P names that page.
    EXPECT_EQ(widgets, 10);
    const std::string path = saveChecked(target, "fields.pdf");
    EXPECT_EQ(testsupport::pdfInfoPages(path), 4);
}

TEST_F(PdInsertTest, FieldsRenamedOrAddedBetweenInsertionsAreJoinedByTheirNamesThen)
{
    // Many insertions in a row remember the target's field names; a change
    // made between two of them must be seen by the next. Each insertion
    // comes from a document of its own, as a field copied once from the same
    // source stays that source field's copy whatever its name.
    auto insertField = [](const PDDoc& target, const char* name) {
        // Each call builds a new one-page source with one field and closes it after inserting.
        PDDoc source = fixture(testsupport::PdfBuilder().pages(1).textField(name, 0));
        insertPages(target, AfterLastPage, source, 0, 1, 0);
        closeDocument(source);
    };
    PDDoc target = createDocument();
    insertField(target, "name");
    insertField(target, "name");
    // The second "name" joins the first: one field with two widgets.
    EXPECT_EQ(fieldsOf(target), (std::map<std::string, int>{{"name", 2}}));
    // The field renamed through Cos: the next copy makes a field of its own.
    CosObj fields = cosDictGet(cosDictGet(documentCatalog(target), "AcroForm"), "Fields");
    // The first field is renamed through Cos. The next "name" copy must see the change and make a
    // field of its own.
    cosDictPut(cosArrayGet(fields, 0), "T", cosNewString(cosDocOf(target), false, "first"));
    insertField(target, "name");
    EXPECT_EQ(fieldsOf(target), (std::map<std::string, int>{{"first", 2}, {"name", 1}}));
    // And renamed to the next copy's name: the copy joins it.
    cosDictPut(cosArrayGet(fields, 1), "T", cosNewString(cosDocOf(target), false, "town"));
    insertField(target, "town");
    EXPECT_EQ(fieldsOf(target), (std::map<std::string, int>{{"first", 2}, {"town", 2}}));
}

TEST_F(PdInsertTest, NamedDestinationsComeWithEverything)
{
    // "end" is placed in the name tree and leads to page 2, while "legacy" is set up so that it is
    // read from the catalog's Dests dictionary, as below; it leads to page 1.
    PDDoc source = fixture(testsupport::PdfBuilder()
                               .pages(3)
                               .linkToNamed(0, "end")
                               .namedDestination("end", 2)
                               .namedDestination("legacy", 1, true));
    // The target has its own "end", leading to its page 0.
    PDDoc target = fixture(testsupport::PdfBuilder().labelPrefix("T").pages(1).namedDestination("end", 0), "target.pdf");
    insertPages(target, AfterLastPage, source, 0, 3, insertflags::All);
    closeDocument(source);

    CosObj tree = cosDictGet(cosDictGet(documentCatalog(target), "Names"), "Dests");
    CosObj names = cosDictGet(tree, "Names");
    ASSERT_FALSE(names.isNull());
    // The Names array holds key and value pairs, so length 2 means a single entry: the target's
    // "end" stands and the source's is not added.
    EXPECT_EQ(cosArrayLength(names), 2) << "the target's own \"end\" stands";
    // Index 1 is that entry's value, which leads to the target's page 0.
    EXPECT_EQ(targetPage(target, cosArrayGet(names, 1)), 0);
    CosObj legacy = cosDictGet(cosDictGet(documentCatalog(target), "Dests"), "legacy");
    // "legacy" arrives in the catalog's Dests dictionary, and its source page 1 is target page 2
    // after the target's own page.
    EXPECT_EQ(targetPage(target, legacy), 2);
    saveChecked(target, "names.pdf");
}

TEST_F(PdInsertTest, AThousandFilesInARowDoNotRunOutOfDescriptors)
{
    // Each file has one page labelled with its index, so the last file's page reads "F999-1".
    const int files = 1000;
    for (int index = 0; index < files; ++index)
        testsupport::PdfBuilder().labelPrefix("F" + std::to_string(index) + "-").page().write(file("in" + std::to_string(index) + ".pdf"));

    // The soft limit on open files drops to 64 so that a descriptor kept open per source would run
    // out long before file 1000.
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 64;
    setrlimit(RLIMIT_NOFILE, &tight);
    PDDoc target = createDocument();
    // An error is kept as text instead of propagating, so the limit can be restored before any
    // assertion ends the test.
    std::string failure;
    try {
        for (int index = 0; index < files; ++index) {
            PDDoc source = openDocument(ASPathName(file("in" + std::to_string(index) + ".pdf")));
            insertPages(target, AfterLastPage, source, 0, AllPages, insertflags::Bookmarks | insertflags::Threads);
            closeDocument(source);
        }
        // Saving must also fit within the lowered limit.
        saveDocument(target, ASPathName(file("all.pdf")), saveflags::Full);
    } catch (const std::exception& error) {
        failure = error.what();
    }
    setrlimit(RLIMIT_NOFILE, &saved);
    ASSERT_EQ(failure, "");
    EXPECT_EQ(pageCount(target), files);
    EXPECT_EQ(testsupport::pdfInfoPages(file("all.pdf")), files);
    // The text read with both bounds set to 1000 must be the last file's label, so the pages kept
    // their order.
    EXPECT_EQ(testsupport::pdfText(file("all.pdf"), files, files), "F999-1");
    EXPECT_TRUE(testsupport::qpdfCheck(file("all.pdf")));
}

} // namespace
