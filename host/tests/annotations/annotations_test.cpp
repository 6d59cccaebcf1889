// Annotations on pages, their properties, link borders, highlight modes
// and actions, and copying annotations and actions between documents.
#include <vector>

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/annotations.h"
#include "../pd/pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;

namespace {

ASAtom atom(const char* text) { return atomFromString(text); }

// Opens the builder's bytes as a document in memory, under the given file name.
PDDoc fixture(const testsupport::PdfBuilder& builder, const std::string& name = "fixture.pdf")
{
    return openDocumentFromMemory(builder.bytes(), name);
}

// Renders the object as PDF syntax through qpdf, for comparison with literals such as /Annot or a
// border array.
std::string unparse(const CosObj& obj)
{
    QPDFObjectHandle handle = obj.handle();
    return handle.unparse();
}

TEST(Annotations, CreatedOffThePageThenAddedRemovedAndFound)
{
    // Page 0 already carries the link made by linkToDest, and page 1 carries no annotations.
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2).linkToDest(0, 1));
    PDPage page = acquirePage(doc, 0);
    PDPage other = acquirePage(doc, 1);
    PDAnnot note = createAnnot(page, atom("Text"), pdtest::rect(10, 10, 50, 50));
    // The single annotation counted is the fixture's link.
    EXPECT_EQ(annotCount(page), 1) << "not on the page before it is added";
    EXPECT_STREQ(atomToString(annotSubtype(note)), "Text");
    EXPECT_EQ(annotRect(note), pdtest::rect(10, 10, 50, 50));

    // Index -1 puts the note in front: afterwards annotAt(page, 0) is the note.
    addAnnot(page, -1, note);
    PDAnnot square = createAnnot(page, atom("Square"), pdtest::rect(0, 0, 5, 5));
    addAnnot(page, AfterLastPage, square);
    ASSERT_EQ(annotCount(page), 3);
    EXPECT_EQ(annotAt(page, 0), note);
    EXPECT_EQ(annotAt(page, 2), square);
    EXPECT_EQ(annotIndex(page, note), 0);
    EXPECT_EQ(annotIndex(other, note), -1) << "not found on another page";
    // Adding an annotation to a page sets its /P to that page's dictionary.
    EXPECT_EQ(cosDictGet(note.cosObj(), "P"), page.dict());
    // Two handles on one annotation are equal.
    EXPECT_EQ(annotFromCosObj(annotAt(page, 0).cosObj()), annotAt(page, 0));
    EXPECT_FALSE(annotAt(page, 0) == annotAt(page, 1));

    // The note is already on the page, so adding it again is refused.
    EXPECT_EQ(codeOf([&] { addAnnot(page, 0, note); }), errors::BadParameter);
    // -5 is below the smallest accepted index of -1.
    EXPECT_EQ(codeOf([&] { addAnnot(page, -5, createAnnot(page, atom("Text"), {})); }), errors::BadParameter);
    PDPage empty = acquirePage(doc, 1);
    addAnnot(empty, 0, createAnnot(empty, atom("Text"), {}));
    EXPECT_EQ(annotCount(empty), 1) << "after annotation 0 of an empty page: the end";
    // With 3 annotations, the valid indices are 0 to 2.
    EXPECT_EQ(codeOf([&] { annotAt(page, 3); }), errors::BadParameter);
    removeAnnot(page, 0);
    EXPECT_EQ(annotCount(page), 2);
    EXPECT_EQ(annotIndex(page, note), -1);
    // Removing an annotation takes it off the page list, but the annotation object itself stays
    // valid.
    EXPECT_TRUE(annotIsValid(note)) << "the object stays";
}

TEST(Annotations, AppenderPutsEachAtTheEndOnceAndSeesOtherChanges)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2).linkToDest(0, 1));
    PDPage page = acquirePage(doc, 0);
    const PDAnnot fromFile = annotAt(page, 0);
    // The appender adds annotations after the link already on page 0.
    PageAnnotAppender appender(page);
    std::vector<PDAnnot> made;
    for (int i = 0; i < 3; ++i) {
        made.push_back(createAnnot(page, atom("Link"), pdtest::rect(i, 0, i + 1, 1)));
        appender.append(made.back());
    }
    // There are 4 annotations: the fixture's link plus the 3 appended ones, kept in the order they
    // were appended.
    ASSERT_EQ(annotCount(page), 4);
    EXPECT_EQ(annotAt(page, 0), fromFile);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(annotAt(page, i + 1), made[i]);
        EXPECT_EQ(cosDictGet(made[i].cosObj(), "P"), page.dict());
    }

    // Already on the page: read from the file, appended here, or added by
    // addAnnot behind the appender's back.
    const PDAnnot added = createAnnot(page, atom("Text"), {});
    addAnnot(page, AfterLastPage, added);
    for (const PDAnnot& twice : {fromFile, made[1], added})
        EXPECT_EQ(codeOf([&] { appender.append(twice); }), errors::BadParameter);
    // The count is still 5: the fixture link, 3 appended annotations and the one added through
    // addAnnot.
    EXPECT_EQ(annotCount(page), 5) << "nothing added by a refused call";

    // Taken off by another call (same length after an addAnnot): it may come back.
    removeAnnot(page, annotIndex(page, made[2]));
    addAnnot(page, AfterLastPage, createAnnot(page, atom("Text"), {}));
    // made[2] is no longer on the page, so the appender accepts it again and places it last, even
    // though the list length is unchanged.
    appender.append(made[2]);
    EXPECT_EQ(annotIndex(page, made[2]), annotCount(page) - 1);

    // A page without a list gets one.
    PDPage empty = acquirePage(doc, 1);
    // Page 1 has no annotation list, and the appender creates one.
    PageAnnotAppender second(empty);
    second.append(createAnnot(empty, atom("Link"), {}));
    EXPECT_EQ(annotCount(empty), 1);
}

// Annotations made by the appender are those createAnnot makes, last in
// the list with their /P; rectangles with the same numbers stay apart when
// one of them changes, item by item or whole.
TEST(Annotations, AppenderMakesAnnotationsAsCreateAnnotDoes)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2).linkToDest(0, 1));
    PDPage page = acquirePage(doc, 0);
    PageAnnotAppender appender(page);
    // The left and right values are reversed here. Annotations come back normalized to rect(10,
    // 20, 30, 40), as the later checks on second and elsewhere show.
    const ASFixedRect upsideDown = pdtest::rect(30, 40, 10, 20);
    const PDAnnot first = appender.appendNew(atom("Link"), upsideDown);
    const PDAnnot second = appender.appendNew(atom("Link"), pdtest::rect(10, 20, 30, 40));
    const PDAnnot alone = createAnnot(page, atom("Link"), upsideDown);
    ASSERT_EQ(annotCount(page), 3);
    EXPECT_EQ(annotAt(page, 1), first);
    EXPECT_EQ(annotAt(page, 2), second);
    for (const PDAnnot& made : {first, second}) {
        EXPECT_TRUE(cosIsIndirect(made.cosObj()));
        EXPECT_EQ(cosDictGet(made.cosObj(), "P"), page.dict());
        // Giving alone the same /P makes its resolved text comparable with that of the appended
        // annotations.
        cosDictPut(alone.cosObj(), "P", page.dict());
        EXPECT_EQ(QPDFObjectHandle(made.cosObj().handle()).unparseResolved(),
                  QPDFObjectHandle(alone.cosObj().handle()).unparseResolved());
    }
    // A null subtype is refused, and the count shows nothing was appended.
    EXPECT_EQ(codeOf([&] { appender.appendNew(NullAtom, upsideDown); }), errors::BadParameter);
    EXPECT_EQ(annotCount(page), 3);

    PDPage other = acquirePage(doc, 1);
    const PDAnnot elsewhere = PageAnnotAppender(other).appendNew(atom("Link"), upsideDown);
    // Only item 0 of first's /Rect is changed, to 5. The rectangles of second and elsewhere keep
    // their numbers, so the /Rect arrays are not shared.
    cosArrayPut(cosDictGet(first.cosObj(), "Rect"), 0, cosNewInteger(cosDocOf(doc), false, 5));
    EXPECT_EQ(annotRect(second), pdtest::rect(10, 20, 30, 40));
    EXPECT_EQ(annotRect(elsewhere), pdtest::rect(10, 20, 30, 40));
    EXPECT_EQ(cosDictGet(elsewhere.cosObj(), "P"), other.dict());
    // Replacing second's rectangle as a whole leaves first at rect(5, 20, 30, 40).
    setAnnotRect(second, pdtest::rect(1, 2, 3, 4));
    EXPECT_EQ(annotRect(first), pdtest::rect(5, 20, 30, 40));
    // An annotation appended after these edits still gets the rectangle it asked for.
    EXPECT_EQ(annotRect(appender.appendNew(atom("Link"), pdtest::rect(10, 20, 30, 40))), pdtest::rect(10, 20, 30, 40));
}

TEST(Annotations, LinksOfSeveralDocumentsStayWhole)
{
    // Documents made and closed one after another, each given a link with
    // a GoTo action, in both orders of closing and saving.
    testsupport::ScratchFolder folder;
    std::vector<PDDoc> docs;
    for (int i = 0; i < 3; ++i) {
        docs.push_back(fixture(testsupport::PdfBuilder().pages(2), "doc" + std::to_string(i) + ".pdf"));
        PDPage page = acquirePage(docs.back(), 0);
        PDAnnot link = createAnnot(page, atom("Link"), pdtest::rect(1, 2, 3, 4));
        PageAnnotAppender(page).append(link);
        // Each link's GoTo action targets page 1 of its own document.
        setLinkAction(link, newGoToPageAction(docs.back(), acquirePage(docs.back(), 1), atom("XYZ"), {}, NoZoom));
    }
    // Document 0 is closed without being saved before the others are saved, which tests whether
    // closing one document disturbs the others.
    closeDocument(docs[0]);
    for (int i : {2, 1}) {
        const std::string path = folder.file("saved" + std::to_string(i) + ".pdf");
        saveDocument(docs[i], ASPathName(path), saveflags::Full);
        closeDocument(docs[i]);
        PDDoc back = openDocument(ASPathName(path));
        PDAnnot link = annotAt(acquirePage(back, 0), 0);
        EXPECT_STREQ(atomToString(annotSubtype(link)), "Link");
        // The saved link carries /Type /Annot.
        EXPECT_EQ(unparse(cosDictGet(link.cosObj(), "Type")), "/Annot");
        const PDAction action = linkAction(link);
        EXPECT_STREQ(atomToString(actionSubtype(action)), "GoTo");
        EXPECT_EQ(destinationAttributes(actionDestination(action), back).page, 1);
        closeDocument(back);
    }
}

TEST(Annotations, FlagsColourAndNotification)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2).linkToDest(1, 0));
    PDAnnot link = annotAt(acquirePage(doc, 1), 0);
    setAnnotFlags(link, annotflags::Print);
    setAnnotFlags(link, annotFlags(link) | annotflags::Locked);
    // Print is 0x4 and Locked is 0x80 in the PDF annotation flags, so together they make 0x84.
    EXPECT_EQ(annotFlags(link), 0x84u);
    EXPECT_EQ(cosIntegerValue(cosDictGet(link.cosObj(), "F")), 0x84);

    PDColorValue color;
    // The link has no colour yet, so the call answers false.
    EXPECT_FALSE(annotColor(link, color));
    PDColorValue red{PDColorSpace::RGB, {FixedOne, 0, 0, 0}};
    setAnnotColor(link, red);
    ASSERT_TRUE(annotColor(link, color));
    EXPECT_EQ(color, red);

    std::vector<DocNotification> heard;
    addDocumentObserver(doc, [&](const DocNotification& n) { heard.push_back(n); });
    // Only one notification arrives in total, so setHighlightMode sends none itself. The single
    // notification comes from notifyAnnotChanged.
    setHighlightMode(link, 3);
    notifyAnnotChanged(link, atom("H"));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].event, DocEvent::AnnotationChanged);
    EXPECT_EQ(heard[0].key, "H");
    // The page number in the notification is 0-based: the link lives on page 1.
    EXPECT_EQ(heard[0].page, 1);
}

TEST(LinkAnnotations, BordersGoToBorderAndBorderStyleAndReadBack)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(1));
    PDPage page = acquirePage(doc, 0);
    PDAnnot link = createAnnot(page, atom("Link"), pdtest::rect(0, 0, 10, 10));
    addAnnot(page, AfterLastPage, link);
    EXPECT_EQ(linkBorder(link), PDLinkBorder()) << "PDF's default [0 0 1]";

    PDLinkBorder dashed;
    dashed.dashCount = 2;
    dashed.dashes[0] = fixedFromInt(3);
    dashed.dashes[1] = fixedFromInt(5);
    // Two dashes of 3 and 5 are written after the default width as a dash array.
    setLinkBorder(link, dashed);
    EXPECT_EQ(unparse(cosDictGet(link.cosObj(), "Border")), "[ 0 0 1 [ 3 5 ] ]");

    testsupport::ScratchFolder folder;
    const std::string path = folder.file("border.pdf");
    saveDocument(doc, ASPathName(path), saveflags::Full);
    QPDF independent;
    independent.processFile(path.c_str());
    QPDFObjectHandle firstPage = independent.getAllPages()[0];
    EXPECT_EQ(firstPage.getKey("/Annots").getArrayItem(0).getKey("/Border").unparse(), "[ 0 0 1 [ 3 5 ] ]");
    PDDoc back = openDocument(ASPathName(path));
    EXPECT_EQ(linkBorder(annotAt(acquirePage(back, 0), 0)), dashed);

    // A border style dictionary is read first and kept in step.
    CosObj style = cosNewDict(cosDocOf(doc), false);
    cosDictPut(style, "W", cosNewInteger(cosDocOf(doc), false, 2));
    cosDictPut(style, "S", cosNewName(cosDocOf(doc), false, atom("U")));
    cosDictPut(link.cosObj(), "BS", style);
    // The /BS dictionary is read before /Border, so the width becomes 2 instead of the 1 in
    // /Border.
    EXPECT_EQ(linkBorder(link).width, 2);
    EXPECT_EQ(linkBorder(link).dashCount, 0) << "an underline is not dashed";
    PDLinkBorder wide = dashed;
    wide.width = 4;
    // Because /BS is present, setting a dashed border updates /W to 4 and changes /S from /U to
    // /D.
    setLinkBorder(link, wide);
    EXPECT_EQ(cosIntegerValue(cosDictGet(style, "W")), 4);
    EXPECT_STREQ(atomToString(cosNameValue(cosDictGet(style, "S"))), "D");
    EXPECT_EQ(linkBorder(link), wide);
    // The default border has no dashes, so /S goes back to /S and /D is removed.
    setLinkBorder(link, PDLinkBorder());
    EXPECT_STREQ(atomToString(cosNameValue(cosDictGet(style, "S"))), "S");
    EXPECT_FALSE(cosDictKnown(style, "D"));

    PDLinkBorder tooMany;
    tooMany.dashCount = 11;
    // Eleven dashes are refused.
    EXPECT_EQ(codeOf([&] { setLinkBorder(link, tooMany); }), errors::BadParameter);
}

TEST(LinkAnnotations, HighlightModes)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2).linkToDest(0, 1));
    PDAnnot link = annotAt(acquirePage(doc, 0), 0);
    // The fixture's link has no /H, and it reads as Invert.
    EXPECT_EQ(highlightMode(link), HighlightMode::Invert);
    // Modes 0 to 3 map to the names /N, /I, /O and /P respectively.
    const std::vector<std::pair<int, const char*>> cases = {{0, "/N"}, {1, "/I"}, {2, "/O"}, {3, "/P"}};
    for (const auto& [mode, name] : cases) {
        setHighlightMode(link, mode);
        EXPECT_EQ(unparse(cosDictGet(link.cosObj(), "H")), name);
        EXPECT_EQ(static_cast<int>(highlightMode(link)), mode);
    }
    // A mode outside 0 to 3 removes /H instead of writing a value.
    setHighlightMode(link, 7);
    EXPECT_FALSE(cosDictKnown(link.cosObj(), "H"));
}

TEST(LinkAnnotations, ALinkWithDestAnswersAGoToAndSettingAnActionReplacesIt)
{
    // Link 0 has a /Dest to page 2, and link 1 has an action to page 1.
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(3).linkToDest(0, 2).linkToAction(0, 1));
    PDPage page = acquirePage(doc, 0);
    PDAnnot destLink = annotAt(page, 0);
    // The flag is cleared so that the check below shows that reading the link's action marks
    // nothing for saving.
    clearDocumentFlags(doc, docflags::NeedsSave);
    // For a link that has only /Dest, a GoTo to the same target is built without changing the
    // link.
    PDAction built = linkAction(destLink);
    ASSERT_TRUE(actionIsValid(built));
    EXPECT_STREQ(atomToString(actionSubtype(built)), "GoTo");
    EXPECT_EQ(destinationAttributes(resolveActionDestination(built, doc), doc).page, 2);
    EXPECT_FALSE(cosDictKnown(destLink.cosObj(), "A")) << "reading writes nothing";
    EXPECT_FALSE(documentFlags(doc) & docflags::NeedsSave);

    PDAction other = linkAction(annotAt(page, 1));
    // Setting an action stores it in /A and removes /Dest.
    setLinkAction(destLink, other);
    EXPECT_FALSE(cosDictKnown(destLink.cosObj(), "Dest"));
    EXPECT_EQ(linkAction(destLink), other);
    // A string used as the action is stored as /Dest, and /A is removed.
    setLinkAction(destLink, actionFromCosObj(cosNewString(cosDocOf(doc), false, "chapter")));
    EXPECT_FALSE(cosDictKnown(destLink.cosObj(), "A"));
    EXPECT_EQ(cosStringValue(cosDictGet(destLink.cosObj(), "Dest")), "chapter");
    // A null action clears both /A and /Dest.
    setLinkAction(destLink, PDAction());
    EXPECT_TRUE(linkAction(destLink).isNull());
    EXPECT_FALSE(cosDictKnown(destLink.cosObj(), "Dest"));

    PDAnnot note = createAnnot(page, atom("Text"), pdtest::rect(0, 0, 1, 1));
    // A Text annotation has no link action, so the answer is null.
    EXPECT_TRUE(linkAction(note).isNull());
}

TEST(CopyPaste, APastedLinkKeepsItsTargetPageAfterTheSourceIsClosed)
{
    PDDoc source = fixture(testsupport::PdfBuilder().labelPrefix("S").pages(3).linkToDest(0, 2), "source.pdf");
    PDAnnot link = annotAt(acquirePage(source, 0), 0);
    // Width is the third field, as the check on the pasted link's width of 2 confirms.
    setLinkBorder(link, PDLinkBorder{0, 0, 2, 0, {}});
    const ASFixedRect original = annotRect(link);
    ASSERT_TRUE(annotCanCopy(link));
    // The copy is taken before the source document is closed, and the paste below works from the
    // copy alone.
    std::shared_ptr<const PDCopyData> copy = copyAnnot(link);
    closeDocument(source);

    PDDoc target = fixture(testsupport::PdfBuilder().labelPrefix("T").pages(4), "target.pdf");
    PDPage page = acquirePage(target, 3);
    const ASFixedPoint center{fixedFromInt(200), fixedFromInt(300)};
    ASSERT_TRUE(annotCanPaste(page, copy, center));
    PDAnnot pasted = pasteAnnot(page, copy, center);
    // Page 3 of the target had no annotations, so the pasted link is at index 0.
    EXPECT_EQ(annotIndex(page, pasted), 0);
    EXPECT_EQ(cosDictGet(pasted.cosObj(), "P"), page.dict());
    const ASFixedRect rect = annotRect(pasted);
    EXPECT_EQ(rect.right - rect.left, original.right - original.left) << "the size is kept";
    // The pasted rectangle is centred on the given point and keeps the width of the original.
    EXPECT_EQ((rect.left + rect.right) / 2, center.h);
    EXPECT_EQ((rect.top + rect.bottom) / 2, center.v);
    EXPECT_EQ(linkBorder(pasted).width, 2);

    testsupport::ScratchFolder folder;
    const std::string path = folder.file("pasted.pdf");
    saveDocument(target, ASPathName(path), saveflags::Full);
    std::string report;
    EXPECT_TRUE(testsupport::qpdfCheck(path, &report)) << report;
    // The target still has 4 pages, so pasting the link brought no page from the source.
    EXPECT_EQ(testsupport::pdfInfoPages(path), 4) << "no source page came along";
    PDDoc back = openDocument(ASPathName(path));
    PDAction action = linkAction(annotAt(acquirePage(back, 3), 0));
    // The link still targets page 2, which exists in the 4-page target.
    EXPECT_EQ(destinationAttributes(resolveActionDestination(action, back), back).page, 2);
}

TEST(CopyPaste, APageTheTargetLacksBecomesNullAndActionsCopyTheSameWay)
{
    PDDoc source = fixture(testsupport::PdfBuilder().pages(3).linkToAction(0, 2).linkToAction(0, 1), "source.pdf");
    std::shared_ptr<const PDCopyData> link = copyAnnot(annotAt(acquirePage(source, 0), 0));
    std::shared_ptr<const PDCopyData> action = copyAction(linkAction(annotAt(acquirePage(source, 0), 1)));
    closeDocument(source);

    PDDoc small = fixture(testsupport::PdfBuilder().pages(2), "small.pdf");
    // Link 0 targets page 2, which the 2-page document lacks, so the first item of its /A /D
    // becomes null.
    PDAnnot pasted = pasteAnnot(acquirePage(small, 0), link, ASFixedPoint{});
    EXPECT_TRUE(cosArrayGet(cosDictGet(cosDictGet(pasted.cosObj(), "A"), "D"), 0).isNull());
    EXPECT_EQ(pageCount(small), 2);

    // A GoTo built from a link's /Dest copies like any other action.
    PDDoc destSource = fixture(testsupport::PdfBuilder().pages(2).linkToDest(0, 1), "dest.pdf");
    std::shared_ptr<const PDCopyData> built = copyAction(linkAction(annotAt(acquirePage(destSource, 0), 0)));
    closeDocument(destSource);
    // The GoTo built from the /Dest targets page 1, which exists in small.
    EXPECT_EQ(destinationAttributes(resolveActionDestination(pasteAction(small, built), small), small).page, 1);

    PDAction copied = pasteAction(small, action);
    EXPECT_STREQ(atomToString(actionSubtype(copied)), "GoTo");
    EXPECT_EQ(destinationAttributes(resolveActionDestination(copied, small), small).page, 1);
    // An action copy cannot be pasted as an annotation, and an annotation copy cannot be pasted as
    // an action.
    EXPECT_EQ(codeOf([&] { pasteAnnot(acquirePage(small, 0), action, ASFixedPoint{}); }), errors::BadParameter);
    EXPECT_EQ(codeOf([&] { pasteAction(small, link); }), errors::BadParameter);
}

TEST(CopyPaste, PopupsAndWidgetsAreNotCopiedAndLockedDocumentsRefusePastes)
{
    // The link is at index 0 and the text field's widget at index 1.
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(1).textField("name", 0).linkToDest(0, 0));
    PDPage page = acquirePage(doc, 0);
    ASSERT_EQ(annotCount(page), 2);
    PDAnnot link = annotAt(page, 0);
    PDAnnot widget = annotAt(page, 1);
    ASSERT_STREQ(atomToString(annotSubtype(widget)), "Widget");
    EXPECT_FALSE(annotCanCopy(widget));
    PDAnnot popup = createAnnot(page, atom("Popup"), pdtest::rect(0, 0, 1, 1));
    EXPECT_FALSE(annotCanCopy(popup));
    EXPECT_EQ(codeOf([&] { copyAnnot(popup); }), errors::BadParameter);
    std::shared_ptr<const PDCopyData> copy = copyAnnot(link);

    // The document is encrypted without permission to modify and opened with the user password, so
    // pastes into it are refused.
    OpenOptions options;
    options.password = "user";
    PDDoc locked = openDocumentFromMemory(
        testsupport::PdfBuilder().pages(1).encryptWithoutModify("user", "owner").bytes(), "locked.pdf", options);
    EXPECT_FALSE(annotCanPaste(acquirePage(locked, 0), copy, ASFixedPoint{}));
    // A null copy cannot be pasted.
    EXPECT_FALSE(annotCanPaste(page, nullptr, ASFixedPoint{}));
}

} // namespace
