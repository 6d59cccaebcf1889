// When the host checks the outline again: changes elsewhere in the document
// and its own outline edits leave the checked outline alone, every change
// that may touch the outline's links is seen at the next walk, and editing
// many bookmarks one by one visits each a bounded number of times.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

#include "PdfFixtures.h"
#include "host/actions.h"
#include "host/annotations.h"
#include "host/outlines.h"
#include "host/pd.h"
#include "outline_test_helpers.h"

using namespace host;
using outlinetest::fixture;
using outlinetest::outlineFault;
using outlinetest::storedOutlineFault;
using outlinetest::titles;

namespace {

// Three pages; A (with child A1) and B at the top level.
PDDoc smallOutline()
{
    // The third argument of bookmark is the level, so A1 lies under A; A, A1 and B point to pages
    // 0, 1 and 2.
    return fixture(testsupport::PdfBuilder().pages(3).bookmark("A", 0).bookmark("A1", 1, 1).bookmark("B", 2));
}

// Walks the whole outline through the host; answers the titles depth first.
std::vector<std::string> walk(const PDDoc& doc)
{
    // Each title gets one "-" per level below the top, e.g. A1 at depth 1 gives "-A1"; returning
    // true keeps the walk going.
    std::vector<std::string> seen;
    forEachBookmark(outlineRoot(doc), [&](const PDBookmark& item, int depth) {
        seen.push_back(std::string(depth, '-') + bookmarkTitle(item));
        return true;
    });
    return seen;
}

PDBookmark top(const PDDoc& doc, int index)
{
    // at() throws if the root has fewer top-level items than index + 1.
    return bookmarkChildren(outlineRoot(doc)).at(index);
}

PDAction goToPage(const PDDoc& doc, int pageNumber)
{
    // The page is released only after the destination that refers to it has been made.
    PDPage page = acquirePage(doc, pageNumber);
    const PDAction action =
        newGoToAction(doc, createDestination(doc, page, atomFromString("Fit"), ASFixedRect{}, 0, pageNumber), doc);
    releasePage(page);
    return action;
}

CosObj cosItem(const PDDoc& doc, const std::string& title)
{
    // This is a bare dictionary holding only /Title and is not linked into any outline; tests link
    // it in, or point at it, through Cos.
    CosObj item = cosNewDict(cosDocOf(doc), true);
    cosDictPut(item, "Title", cosNewString(cosDocOf(doc), false, title));
    return item;
}

// Each case changes the document without touching the outline's links; the host must notice that
// the document changed, yet neither walk it again nor count an outline change.
TEST(OutlineChecks, ChangesElsewhereLeaveTheCheckedOutlineAlone)
{
    const PDDoc other = fixture(testsupport::PdfBuilder().pages(2).bookmark("Other", 0));
    struct Case {
        const char* what;
        std::function<void(const PDDoc&)> change;
    };
    const std::vector<Case> cases = {
        {"a go-to action and its destination", [](const PDDoc& doc) { goToPage(doc, 2); }},
        {"an annotation",
         [](const PDDoc& doc) {
             PDPage page = acquirePage(doc, 0);
             addAnnot(page, -1, createAnnot(page, atomFromString("Text"), ASFixedRect{0, 0, FixedOne, FixedOne}));
             releasePage(page);
         }},
        {"an info entry", [](const PDDoc& doc) { setInfoText(doc, "Title", "Changed"); }},
        {"a page rotated",
         [](const PDDoc& doc) {
             PDPage page = acquirePage(doc, 1);
             setPageRotation(page, 90);
             releasePage(page);
         }},
        {"a page deleted", [](const PDDoc& doc) { deletePages(doc, 2, 2); }},
        {"pages inserted without their bookmarks",
         [&](const PDDoc& doc) { insertPages(doc, AfterLastPage, other, 0, AllPages, 0); }},
        {"an item's title written through Cos",
         [](const PDDoc& doc) {
             // /Title is written on an outline item, but a title is not a link, so it must not
             // count as an outline change.
             cosDictPut(bookmarkCosObj(top(doc, 0)), "Title", cosNewString(cosDocOf(doc), false, "A"));
         }},
        {"/Next of an action written through Cos",
         [](const PDDoc& doc) { cosDictPut(goToPage(doc, 0).cosObj(), "Next", goToPage(doc, 1).cosObj()); }},
        {"/Parent and /Count of a dictionary outside the outline written through Cos",
         [](const PDDoc& doc) {
             // A loose dictionary points into the outline with /Parent; the outline itself does
             // not reach it, so nothing in the outline changed.
             CosObj loose = cosItem(doc, "loose");
             cosDictPut(loose, "Parent", bookmarkCosObj(top(doc, 0)));
             cosDictPut(loose, "Count", cosNewInteger(cosDocOf(doc), false, 5));
         }},
        {"an object outside the outline freed through Cos",
         [](const PDDoc& doc) { cosDestroyObject(cosItem(doc, "gone")); }},
    };
    for (const Case& test : cases) {
        // Each case gets its own document so that changes from one case do not add up with the
        // next.
        const PDDoc doc = smallOutline();
        // The walk before taking the counters means the outline has already been checked once, so
        // any later rise in the check count comes from the change.
        const std::vector<std::string> before = walk(doc);
        const uint64_t checked = outlineItemsChecked(doc);
        const uint64_t outlineChanges = outlineChangeCount(doc);
        const uint64_t changes = documentChangeCount(doc);
        test.change(doc);
        // This confirms that the change really happened, so that an unchanged outline counter
        // means something.
        EXPECT_GT(documentChangeCount(doc), changes) << test.what;
        EXPECT_EQ(walk(doc), before) << test.what;
        EXPECT_EQ(outlineItemsChecked(doc), checked) << test.what << ": the outline was checked again";
        EXPECT_EQ(outlineChangeCount(doc), outlineChanges) << test.what;
    }
}

// Each case writes something that may break the outline's links; the host has to count an outline
// change, walk a repaired outline, and write the repaired links and counts back to the stored
// dictionaries.
TEST(OutlineChecks, ChangesThatMayTouchTheLinksAreSeenAtTheNextWalk)
{
    const PDDoc withBookmarks =
        fixture(testsupport::PdfBuilder().pages(2).bookmark("Inserted", 0).bookmark("Inserted.1", 1, 1));
    struct Case {
        const char* what;
        std::function<void(const PDDoc&)> change;
        std::vector<std::string> expected;
    };
    const auto count = [](const PDDoc& doc, int value) { return cosNewInteger(cosDocOf(doc), false, value); };
    const std::vector<Case> cases = {
        {"a wrong /Count written through Cos",
         [&](const PDDoc& doc) { cosDictPut(bookmarkCosObj(top(doc, 0)), "Count", count(doc, 9)); },
         {"A", "-A1", "B"}},
        {"the last item's /Next written through Cos to the first",
         [](const PDDoc& doc) { cosDictPut(bookmarkCosObj(top(doc, 1)), "Next", bookmarkCosObj(top(doc, 0))); },
         {"A", "-A1", "B"}},
        {"a child's /First written through Cos to its parent",
         [](const PDDoc& doc) {
             // A1's /First pointing up to A is a loop, so A1 is expected to end up with no
             // children.
             cosDictPut(bookmarkCosObj(bookmarkFirstChild(top(doc, 0))), "First", bookmarkCosObj(top(doc, 0)));
         },
         {"A", "-A1", "B"}},
        {"a new /Outlines written through Cos",
         [&](const PDDoc& doc) {
             // This is a new root with one item X and a wrong /Count of 7, put into the catalog
             // directly.
             CosObj outlines = cosNewDict(cosDocOf(doc), true);
             CosObj item = cosItem(doc, "X");
             cosDictPut(outlines, "First", item);
             cosDictPut(outlines, "Last", item);
             cosDictPut(outlines, "Count", count(doc, 7));
             cosDictPut(documentCatalog(doc), "Outlines", outlines);
         },
         {"X"}},
        {"/Outlines removed through Cos", [](const PDDoc& doc) { cosDictRemove(documentCatalog(doc), "Outlines"); }, {}},
        {"an item freed through Cos", [](const PDDoc& doc) { cosDestroyObject(bookmarkCosObj(top(doc, 1))); }, {"A", "-A1"}},
        {"bookmarks copied in with inserted pages, one of them then written through Cos",
         [&](const PDDoc& doc) {
             // The Bookmarks flag brings the inserted document's outline in under a new top-level
             // item with an empty title, as the expected shape shows.
             insertPages(doc, AfterLastPage, withBookmarks, 0, AllPages, insertflags::Bookmarks);
             // This walk checks the inserted items before the Cos write, so a write to an item
             // that was already checked must still be noticed.
             walk(doc);
             const PDBookmark inserted = top(doc, 2);
             cosDictPut(bookmarkCosObj(inserted), "Count", count(doc, 40));
         },
         {"A", "-A1", "B", "", "-Inserted", "--Inserted.1"}},
        {"an item added by the host, then written through Cos",
         [&](const PDDoc& doc) {
             // B1 is made by the host and then given a /First loop to itself and a wrong /Count;
             // the walk must show B1 with no children.
             const PDBookmark added = addNewChild(top(doc, 1), "B1");
             cosDictPut(bookmarkCosObj(added), "First", bookmarkCosObj(added));
             cosDictPut(bookmarkCosObj(added), "Count", count(doc, 3));
         },
         {"A", "-A1", "B", "-B1"}},
    };
    for (const Case& test : cases) {
        const PDDoc doc = smallOutline();
        // Walking first ensures the outline counter starts after the outline has been checked.
        walk(doc);
        const uint64_t outlineChanges = outlineChangeCount(doc);
        test.change(doc);
        EXPECT_GT(outlineChangeCount(doc), outlineChanges) << test.what;
        EXPECT_EQ(walk(doc), test.expected) << test.what;
        // storedOutlineFault reads the stored dictionaries, so the repair must have been written
        // back, not only shown by the walk.
        EXPECT_EQ(storedOutlineFault(doc), "") << test.what;
    }

    // A root the host made, then written through Cos.
    const PDDoc doc = createDocument();
    addNewChild(outlineRoot(doc), "Only");
    cosDictPut(cosDictGet(documentCatalog(doc), "Outlines"), "Count", count(doc, 12));
    // The count is answered as 1 rather than the 12 that was written.
    EXPECT_EQ(bookmarkCount(outlineRoot(doc)), 1);
    EXPECT_EQ(storedOutlineFault(doc), "");
}

// The host's own edits must leave the stored outline sound; the next walk may visit only items
// that are new to the outline.
TEST(OutlineChecks, HostEditsKeepTheOutlineSoundWithoutWalkingItAgain)
{
    const PDDoc doc = smallOutline();
    // One walk first, so the visit counts below cover the edits alone.
    walk(doc);
    // The cases run in order on one document, each starting from the state the one before left
    // behind.
    const PDBookmark a = top(doc, 0);
    const PDBookmark a1 = bookmarkFirstChild(a);
    const PDBookmark b = top(doc, 1);
    struct Case {
        const char* what;
        std::function<void()> edit;
        uint64_t visits; // a new item linked in is visited once
    };
    const std::vector<Case> cases = {
        {"a new child", [&] { addNewChild(b, "B1"); }, 1},
        {"a new item as next sibling", [&] { addNextSibling(a1, createBookmark(doc, "A2")); }, 1},
        {"an item moved before another", [&] { addPrevSibling(a, b); }, 0},
        {"a subtree moved under another item", [&] { addChild(b, a); }, 0},
        {"opened", [&] { setBookmarkOpen(b, true); }, 0},
        {"closed", [&] { setBookmarkOpen(b, false); }, 0},
        {"unlinked", [&] { unlinkBookmark(a1); }, 0},
        {"linked again", [&] { addChild(a, a1); }, 0},
        {"retitled", [&] { setBookmarkTitle(a1, "A one"); }, 0},
        {"recoloured", [&] { setBookmarkColor(a1, PDColorValue{PDColorSpace::RGB, {FixedOne, 0, 0, 0}}); }, 0},
        {"restyled", [&] { setBookmarkStyle(a1, bookmarkstyle::Bold); }, 0},
        {"given a new action", [&] { setBookmarkAction(a1, goToPage(doc, 1)); }, 0},
        {"destroyed", [&] { destroyBookmark(bookmarkFirstChild(a)); }, 0},
    };
    for (const Case& test : cases) {
        const uint64_t checked = outlineItemsChecked(doc);
        const uint64_t outlineChanges = outlineChangeCount(doc);
        test.edit();
        EXPECT_GT(outlineChangeCount(doc), outlineChanges) << test.what;
        walk(doc);
        // The difference counts the visits caused by this edit alone.
        EXPECT_EQ(outlineItemsChecked(doc) - checked, test.visits) << test.what;
        EXPECT_EQ(storedOutlineFault(doc), "") << test.what;
    }
    // Traced through the cases: B moved to the front, A moved under B next to B1, A2 destroyed,
    // and A1 retitled "A one".
    EXPECT_EQ(walk(doc), (std::vector<std::string>{"B", "-B1", "-A", "--A one"}));
}

TEST(OutlineChecks, LooseItemsLinkedInAreRepairedOrHaveTheWholeOutlineChecked)
{
    // Built through Cos while loose: no /Parent, a wrong /Count, /Last
    // missing.
    {
        const PDDoc doc = smallOutline();
        walk(doc);
        // X is made by the host; Y and Z are built through Cos with no /Parent, X's /Count is
        // wrong at 7, and X has no /Last.
        const PDBookmark x = createBookmark(doc, "X");
        const CosObj y = cosItem(doc, "Y");
        const CosObj z = cosItem(doc, "Z");
        cosDictPut(bookmarkCosObj(x), "First", y);
        cosDictPut(y, "Next", z);
        cosDictPut(bookmarkCosObj(x), "Count", cosNewInteger(cosDocOf(doc), false, 7));
        const uint64_t checked = outlineItemsChecked(doc);
        addChild(top(doc, 1), x);
        // Three visits are X, Y and Z; the items already in the outline are not visited again.
        EXPECT_EQ(outlineItemsChecked(doc) - checked, 3u) << "the new items only";
        EXPECT_EQ(walk(doc), (std::vector<std::string>{"A", "-A1", "B", "-X", "--Y", "--Z"}));
        EXPECT_EQ(storedOutlineFault(doc), "");
        // X's positive /Count marked it open, so the repaired count is +2, for Y and Z.
        EXPECT_EQ(bookmarkCount(bookmarkFirstChild(top(doc, 1))), 2) << "open, as its /Count said";
    }
    // A loose item whose child is an item of the outline.
    {
        const PDDoc doc = smallOutline();
        walk(doc);
        // X's /First and /Last point to A1, which already sits under A.
        const PDBookmark shared = bookmarkFirstChild(top(doc, 0));
        const PDBookmark x = createBookmark(doc, "X");
        cosDictPut(bookmarkCosObj(x), "First", bookmarkCosObj(shared));
        cosDictPut(bookmarkCosObj(x), "Last", bookmarkCosObj(shared));
        const uint64_t checked = outlineItemsChecked(doc);
        addChild(outlineRoot(doc), x);
        // At least five visits is more than X alone would take, so the whole outline was checked.
        EXPECT_GE(outlineItemsChecked(doc) - checked, 5u) << "the whole outline";
        // A1 stays under A, and X is left with no children.
        EXPECT_EQ(walk(doc), (std::vector<std::string>{"A", "-A1", "B", "X"}));
        EXPECT_EQ(storedOutlineFault(doc), "");
    }
}

TEST(OutlineChecks, ManyBookmarksEditedOneByOneAreEachVisitedOnce)
{
    // 200 top-level bookmarks of 99 children each: 20,000 items, built,
    // then each retitled, recoloured and sent to another page in turn.
    constexpr int kTop = 200;
    constexpr int kChildren = 99;
    // 200 × (99 + 1) = 20,000 items.
    constexpr uint64_t kItems = kTop * (kChildren + 1);
    const PDDoc doc = fixture(testsupport::PdfBuilder().pages(10));
    const PDBookmark root = outlineRoot(doc);
    for (int group = 0; group < kTop; ++group) {
        const PDBookmark parent = addNewChild(root, "Group " + std::to_string(group));
        for (int child = 0; child < kChildren; ++child)
            addNewChild(parent, "Item " + std::to_string(child));
    }
    const uint64_t built = outlineItemsChecked(doc);
    // Building allows at most one check per item, plus one.
    EXPECT_LE(built, kItems + 1);

    int edited = 0;
    auto edit = [&](const PDBookmark& item) {
        setBookmarkTitle(item, "Edited " + std::to_string(edited));
        setBookmarkColor(item, PDColorValue{PDColorSpace::RGB, {0, 0, FixedOne, 0}});
        // Targets cycle through the ten pages, e.g. the item edited 23rd (edited = 23) goes to
        // page 3.
        setBookmarkAction(item, goToPage(doc, edited % 10));
        ++edited;
    };
    // This walks top-level items and then their children, the same order the qpdf loop uses below,
    // so the numbers in the titles match the visiting order.
    for (PDBookmark parent = bookmarkFirstChild(root); !parent.isNull(); parent = bookmarkNext(parent)) {
        edit(parent);
        for (PDBookmark child = bookmarkFirstChild(parent); !child.isNull(); child = bookmarkNext(child))
            edit(child);
    }
    EXPECT_EQ(static_cast<uint64_t>(edited), kItems);
    // A check count equal to the one after building means that the 20,000 edits caused no checks.
    EXPECT_EQ(outlineItemsChecked(doc), built) << "editing walked the outline again";

    // Read back independently: every item kept, links and counts right,
    // each with its own page.
    const std::string bytes = saveDocumentToMemory(doc);
    QPDF written;
    // qpdf reads the saved bytes on its own, so the host's state is not involved in this check.
    written.processMemoryFile("edited.pdf", bytes.data(), bytes.size());
    QPDFObjectHandle outlines = written.getRoot().getKey("/Outlines");
    EXPECT_EQ(outlineFault(outlines, true), "");
    uint64_t items = 0;
    int wrongTargets = 0;
    const std::vector<QPDFObjectHandle> pages = written.getAllPages();
    auto check = [&](QPDFObjectHandle item) {
        // substr(7) skips "Edited " (seven characters), e.g. "Edited 123" gives 123.
        const int index = std::stoi(item.getKey("/Title").getUTF8Value().substr(7));
        // The first element of the go-to's /D array is the target page object.
        const QPDFObjectHandle target = item.getKey("/A").getKey("/D").getArrayItem(0);
        // Pages are compared by object and generation numbers, not by content.
        if (target.getObjGen() != pages[static_cast<size_t>(index % 10)].getObjGen())
            ++wrongTargets;
        ++items;
    };
    // The loop ends when /Next is no longer a dictionary, which includes when it is missing.
    for (QPDFObjectHandle group = outlines.getKey("/First"); group.isDictionary(); group = group.getKey("/Next")) {
        check(group);
        for (QPDFObjectHandle item = group.getKey("/First"); item.isDictionary(); item = item.getKey("/Next"))
            check(item);
    }
    EXPECT_EQ(items, kItems);
    EXPECT_EQ(wrongTargets, 0);
}

} // namespace
