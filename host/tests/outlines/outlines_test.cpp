// Bookmarks: building, reordering and re-titling read back by qpdf, counts
// kept right, cyclic outlines, actions and properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/actions.h"
#include "host/outline_depth.h"
#include "host/outlines.h"
#include "host/text.h"
#include "../pd/pd_test_helpers.h"
#include "outline_test_helpers.h"

using namespace host;
using pdtest::codeOf;

namespace {

using outlinetest::fixture;
using outlinetest::outlineFault;
using outlinetest::qpdfShape;
using outlinetest::titles;

TEST(Outlines, BuiltReorderedAndRetitledOutlinesReadBackIdenticallyWithQpdf)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(3));
    PDBookmark root = outlineRoot(doc);
    EXPECT_FALSE(bookmarkHasChildren(root));
    PDBookmark intro = addNewChild(root, "Introduction");
    // A root handle taken before /Outlines existed still equals the root after the dictionary has
    // been created.
    EXPECT_EQ(outlineRoot(doc), root) << "the root taken before it had a dictionary";
    PDBookmark second = addNewChild(root, "Zweites Kapitel – Übersicht");
    PDBookmark third = addNewChild(root, "第三章");
    PDBookmark detail = addNewChild(second, "Détails");
    PDBookmark deeper = addNewChild(detail, "Ελληνικά");
    setBookmarkOpen(second, true);
    // Reorder: the third chapter first, the details move under it, then a
    // new title.
    addPrevSibling(intro, third);
    // Détails moves from Zweites Kapitel to 第三章, and its child Ελληνικά moves with it.
    addChild(third, detail);
    setBookmarkTitle(intro, "Einführung ✓");
    addNextSibling(intro, createBookmark(doc, "Anhang"));
    // Depth counts from 0 at the top level: 第三章 0, Détails 1, Ελληνικά 2.
    EXPECT_EQ(bookmarkDepth(deeper), 2);
    EXPECT_EQ(bookmarkParent(detail), third);

    const std::vector<std::string> expected = {"第三章", "-Détails", "--Ελληνικά", "Einführung ✓", "Anhang",
                                               "Zweites Kapitel – Übersicht"};
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("outline.pdf");
    saveDocument(doc, ASPathName(path), saveflags::Full);
    std::string report;
    // qpdfCheck checks the saved file's structure before the outline is compared.
    EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;
    QPDF independent;
    independent.processFile(path.c_str());
    EXPECT_EQ(qpdfShape(independent), expected);
    QPDFObjectHandle outlines = independent.getRoot().getKey("/Outlines");
    EXPECT_EQ(outlineFault(outlines, true), "");
    // Titles are stored as PDF text, byte for byte.
    EXPECT_EQ(outlines.getKey("/First").getKey("/Title").getStringValue(), utf8ToPdfText("第三章"));

    PDDoc back = openDocument(ASPathName(path));
    // Only the top-level titles are compared after reopening.
    EXPECT_EQ(titles(bookmarkChildren(outlineRoot(back))),
              (std::vector<std::string>{"第三章", "Einführung ✓", "Anhang", "Zweites Kapitel – Übersicht"}));
}

TEST(Outlines, CountsFollowOpeningClosingAndMoves)
{
    PDDoc doc = createDocument();
    PDBookmark root = outlineRoot(doc);
    PDBookmark a = addNewChild(root, "A");
    PDBookmark a1 = addNewChild(a, "A1");
    addNewChild(a1, "A1a");
    addNewChild(a1, "A1b");
    PDBookmark b = addNewChild(root, "B");
    // With A closed, the root counts A and B only, and A's count is -1 for its one hidden child.
    EXPECT_FALSE(bookmarkIsOpen(a)) << "new parents are closed";
    EXPECT_EQ(bookmarkCount(root), 2);
    EXPECT_EQ(bookmarkCount(a), -1);

    setBookmarkOpen(a, true);
    EXPECT_EQ(bookmarkCount(root), 3);
    setBookmarkOpen(a1, true);
    // A: A1 plus A1's two now-shown children = 3; root: A and B plus 3 = 5.
    EXPECT_EQ(bookmarkCount(a), 3);
    EXPECT_EQ(bookmarkCount(root), 5);
    setBookmarkOpen(a, false);
    // Closing A hides those three, giving -3, and the root drops back to 2.
    EXPECT_EQ(bookmarkCount(a), -3);
    EXPECT_EQ(bookmarkCount(root), 2);
    // Moving the open subtree A1 under B (closed, no children yet).
    addChild(b, a1);
    EXPECT_EQ(bookmarkCount(a), 0);
    EXPECT_EQ(bookmarkCount(b), -3);
    EXPECT_EQ(bookmarkCount(root), 2);
    setBookmarkOpen(b, true);
    // Opening B shows the three again: 2 + 3 = 5.
    EXPECT_EQ(bookmarkCount(root), 5);
    EXPECT_EQ(outlineFault(documentCatalog(doc).handle().getKey("/Outlines"), true), "");

    // An unlinked item stays valid, and the outline's counts no longer include it.
    unlinkBookmark(a1);
    EXPECT_TRUE(bookmarkIsValid(a1));
    EXPECT_EQ(bookmarkCount(root), 2);
    EXPECT_EQ(bookmarkCount(a1), 2) << "the loose subtree keeps its own count";
    EXPECT_EQ(outlineFault(documentCatalog(doc).handle().getKey("/Outlines"), true), "");

    // Putting A1 under its own child would make a loop, so it is refused.
    EXPECT_EQ(codeOf([&] { addChild(bookmarkFirstChild(a1), a1); }), errors::BadParameter);
    // The root cannot be given a sibling.
    EXPECT_EQ(codeOf([&] { addNextSibling(root, a1); }), errors::BadParameter);
}

TEST(Outlines, DestroyedItemsBecomeInvalidAndDestroyingTheRootEmptiesTheOutline)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2).bookmark("One", 0).bookmark("One.A", 1, 1).bookmark("Two", 1));
    PDBookmark root = outlineRoot(doc);
    PDBookmark one = bookmarkFirstChild(root);
    PDBookmark child = bookmarkFirstChild(one);
    // Destroying an item also invalidates its children.
    destroyBookmark(one);
    EXPECT_FALSE(bookmarkIsValid(one));
    EXPECT_FALSE(bookmarkIsValid(child));
    // Using a destroyed item raises PDBadObject.
    EXPECT_EQ(codeOf([&] { bookmarkTitle(child); }), errors::PDBadObject);
    EXPECT_EQ(titles(bookmarkChildren(root)), std::vector<std::string>{"Two"});
    EXPECT_EQ(bookmarkCount(root), 1);
    destroyBookmark(root);
    EXPECT_FALSE(bookmarkHasChildren(outlineRoot(doc)));
    // After a save and reopen, the outline is still empty.
    PDDoc back = openDocumentFromMemory(saveDocumentToMemory(doc), "back.pdf");
    EXPECT_FALSE(bookmarkHasChildren(outlineRoot(back)));
}

TEST(Outlines, CyclicOutlinesFromFilesEndCleanly)
{
    PDDoc doc = fixture(testsupport::PdfBuilder()
                            .pages(2)
                            .bookmark("A", 0)
                            .bookmark("A1", 1, 1)
                            .bookmark("B", 1)
                            .bookmark("C", 0));
    // C's /Next leads back to A, and A1's first child is A itself.
    CosObj outlines = cosDictGet(documentCatalog(doc), "Outlines");
    CosObj a = cosDictGet(outlines, "First");
    CosObj a1 = cosDictGet(a, "First");
    CosObj c = cosDictGet(outlines, "Last");
    QPDFObjectHandle cHandle = c.handle();
    cHandle.replaceKey("/Next", a.handle());
    QPDFObjectHandle a1Handle = a1.handle();
    a1Handle.replaceKey("/First", a.handle());
    a1Handle.replaceKey("/Count", QPDFObjectHandle::newInteger(7));
    PDDoc reread = openDocumentFromMemory(saveDocumentToMemory(doc), "cyclic.pdf");

    PDBookmark root = outlineRoot(reread);
    // The top-level chain stops at C and does not follow C's /Next back to A.
    EXPECT_EQ(titles(bookmarkChildren(root)), (std::vector<std::string>{"A", "B", "C"}));
    int visited = 0;
    // The callback allows up to 100 visits, so any stop before that comes from the walk itself;
    // four visits are A, A1, B and C.
    EXPECT_TRUE(forEachBookmark(root, [&](const PDBookmark&, int) { return ++visited < 100; }));
    EXPECT_EQ(visited, 4);
    EXPECT_EQ(bookmarkCount(root), 4);
    // A1's /First loop back to A is dropped, so A1 has no children.
    EXPECT_FALSE(bookmarkHasChildren(bookmarkFirstChild(bookmarkFirstChild(root))));
    // A walk by hand ends too.
    int steps = 0;
    // The 100-step limit only keeps this loop from running forever if the loop were still there;
    // three steps are A, B and C.
    for (PDBookmark item = bookmarkFirstChild(root); !item.isNull() && steps < 100; item = bookmarkNext(item))
        ++steps;
    EXPECT_EQ(steps, 3);
    // Editing the repaired outline leaves it sound.
    addNewChild(root, "D");
    // Adding an item to the repaired outline must leave the stored links and counts sound.
    EXPECT_EQ(outlineFault(documentCatalog(reread).handle().getKey("/Outlines"), true), "");
}

TEST(Outlines, LinksWrittenThroughCosAreRepairedWhileOtherChangesLeaveTheOutlineAsItWas)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2).bookmark("A", 0).bookmark("A1", 1, 1).bookmark("B", 1));
    const PDBookmark root = outlineRoot(doc);
    const PDBookmark a = bookmarkFirstChild(root);
    const PDBookmark a1 = bookmarkFirstChild(a);
    const PDBookmark b = bookmarkNext(a);
    // Changes that make objects or write other entries, between edits.
    for (int i = 0; i < 3; ++i) {
        setBookmarkAction(b, newAction(doc, atomFromString("Named")));
        cosDictPut(bookmarkCosObj(a), "Title", cosNewString(cosDocOf(doc), false, "A again"));
        addNewChild(b, "B" + std::to_string(i));
    }
    EXPECT_EQ(titles(bookmarkChildren(b)), (std::vector<std::string>{"B0", "B1", "B2"}));
    EXPECT_EQ(outlineFault(documentCatalog(doc).handle().getKey("/Outlines"), true), "");

    // A1's first child written as A (a loop upwards), with a count that
    // makes it look open: the next walk sees both repaired.
    cosDictPut(bookmarkCosObj(a1), "First", bookmarkCosObj(a));
    cosDictPut(bookmarkCosObj(a1), "Count", cosNewInteger(cosDocOf(doc), false, 7));
    EXPECT_TRUE(bookmarkChildren(a1).empty());
    EXPECT_FALSE(bookmarkIsOpen(a1));
    // The title written through Cos is read back, and the repair of A1 does not affect the top
    // level.
    EXPECT_EQ(titles(bookmarkChildren(root)), (std::vector<std::string>{"A again", "B"}));
    EXPECT_EQ(outlineFault(documentCatalog(doc).handle().getKey("/Outlines"), true), "");
}

TEST(Outlines, ADeepOutlineStaysWholeAndTellsThatWalksReadOnlyPartOfIt)
{
    // Chains of bookmarks, each the only child of the one before.
    auto chain = [](int levels) {
        testsupport::PdfBuilder builder;
        builder.pages(1);
        for (int depth = 0; depth < levels; ++depth)
            builder.bookmark("L" + std::to_string(depth), 0, depth);
        return fixture(builder);
    };
    // The cases are a chain exactly at the walk limit, one level past it, and far past it.
    for (const int levels : {BookmarkWalkLevels, BookmarkWalkLevels + 1, 3000}) {
        PDDoc doc = chain(levels);
        PDBookmark root = outlineRoot(doc);
        // The document reports itself as too deep only once the chain is longer than
        // BookmarkWalkLevels.
        EXPECT_EQ(outlineDeeperThanWalks(doc), levels > BookmarkWalkLevels) << levels;
        int visited = 0;
        // The callback always answers true, so only the walk's own depth limit caps the count.
        forEachBookmark(root, [&](const PDBookmark&, int) { return ++visited > 0; });
        EXPECT_EQ(visited, std::min(levels, BookmarkWalkLevels));
        // A change elsewhere in the outline, then the file as written.
        addNewChild(root, "Added");
        QPDF written;
        const std::string bytes = saveDocumentToMemory(doc);
        written.processMemoryFile("deep.pdf", bytes.data(), bytes.size());
        int items = 0;
        QPDFObjectHandle item = written.getRoot().getKey("/Outlines").getKey("/First");
        // Following /First down the saved file counts every level of the chain, including levels
        // the walk never reached.
        for (; item.isDictionary(); item = item.getKey("/First"))
            ++items;
        EXPECT_EQ(items, levels) << "every level is kept";
        EXPECT_EQ(outlineFault(written.getRoot().getKey("/Outlines"), true), "") << levels;
        // The count is the chain's levels plus the Added item at the top level.
        EXPECT_EQ(bookmarkCount(root), levels + 1) << "all open";
    }
}

TEST(Outlines, DestBookmarksAnswerAGoToAndActionsReplaceDest)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(3).bookmark("To three", 2).bookmark("None", 0));
    PDBookmark item = bookmarkFirstChild(outlineRoot(doc));
    PDAction action = bookmarkAction(item);
    ASSERT_TRUE(actionIsValid(action));
    EXPECT_STREQ(atomToString(actionSubtype(action)), "GoTo");
    // Page 2 is the third page, counting from 0.
    EXPECT_EQ(destinationAttributes(resolveActionDestination(action, doc), doc).page, 2);

    PDBookmark none = bookmarkNext(item);
    cosDictRemove(bookmarkCosObj(none), "Dest");
    // Once /Dest is removed and no action is set, the item has no action.
    EXPECT_TRUE(bookmarkAction(none).isNull());

    PDAction uri = newAction(doc, atomFromString("URI"));
    setBookmarkAction(item, uri);
    // Setting an action removes the /Dest that it replaces.
    EXPECT_FALSE(cosDictKnown(bookmarkCosObj(item), "Dest"));
    EXPECT_EQ(bookmarkAction(item), uri);
    // Going to the Cos dictionary and back gives the same bookmark, and the /Outlines dictionary
    // itself is read as the root.
    EXPECT_EQ(bookmarkFromCosObj(bookmarkCosObj(item)), item);
    EXPECT_TRUE(bookmarkFromCosObj(cosDictGet(documentCatalog(doc), "Outlines")).isRoot());
}

TEST(Outlines, TitleBytesColourStyleAndLooseItems)
{
    PDDoc doc = createDocument();
    PDBookmark item = addNewChild(outlineRoot(doc), "x");
    // The length is passed explicitly so the zero bytes inside the title are kept.
    const std::string raw("\xFE\xFF\x00T\x00\x00\x01", 7);
    setBookmarkTitleBytes(item, raw);
    EXPECT_EQ(bookmarkTitleBytes(item), raw);

    PDColorValue color;
    // An item with no colour set answers false.
    EXPECT_FALSE(bookmarkColor(item, color));
    setBookmarkColor(item, PDColorValue{PDColorSpace::CMYK, {fixedFromDouble(0.25), 0, FixedOne, fixedFromDouble(0.5)}});
    ASSERT_TRUE(bookmarkColor(item, color));
    // A colour given in CMYK is read back in RGB.
    EXPECT_EQ(color.space, PDColorSpace::RGB);
    EXPECT_NEAR(fixedToDouble(color.value[0]), 0.25, 1e-4);
    EXPECT_NEAR(fixedToDouble(color.value[1]), 0.5, 1e-4);
    EXPECT_NEAR(fixedToDouble(color.value[2]), 0.0, 1e-4);

    setBookmarkStyle(item, bookmarkstyle::Bold | bookmarkstyle::Italic);
    // Bold and Italic together give 3.
    EXPECT_EQ(bookmarkStyle(item), 3u);
    setBookmarkStyle(item, 0);
    // Setting the style to 0 removes /F instead of storing a zero.
    EXPECT_FALSE(cosDictKnown(bookmarkCosObj(item), "F"));

    // A loose dictionary is a bookmark too: its action can be read and set.
    CosObj loose = cosNewDict(cosDocOf(doc), true);
    // A dictionary outside any outline is a bookmark that is not the root and has depth 0.
    PDBookmark looseItem = bookmarkFromCosObj(loose);
    EXPECT_FALSE(looseItem.isRoot());
    EXPECT_EQ(bookmarkDepth(looseItem), 0);
    setBookmarkAction(looseItem, newAction(doc, atomFromString("URI")));
    EXPECT_STREQ(atomToString(actionSubtype(bookmarkAction(looseItem))), "URI");
}

} // namespace
