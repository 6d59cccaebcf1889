// Actions, view destinations, file specifications and /Next chains.
#include <gtest/gtest.h>
#include <vector>

#include <qpdf/QPDF.hh>

#include "PdfFixtures.h"
#include "host/actions.h"
#include "host/annotations.h"
#include "../pd/pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;

namespace {

ASAtom atom(const char* text) { return atomFromString(text); }

// Opens the builder's bytes as an in-memory document named fixture.pdf.
PDDoc fixture(const testsupport::PdfBuilder& builder)
{
    return openDocumentFromMemory(builder.bytes(), "fixture.pdf");
}

CosObj parse(const PDDoc& doc, const std::string& text)
{
    // Parses PDF syntax into a direct object, and the next line names the document's QPDF in the
    // object's description.
    QPDFObjectHandle handle = QPDFObjectHandle::parse(text);
    handle.setObjectDescription(&cosDocOf(doc).qpdf(), "test object");
    return CosObj(handle);
}

std::string unparse(const CosObj& obj)
{
    QPDFObjectHandle handle = obj.handle();
    // References stay unresolved, printed as "n 0 R".
    return handle.unparse();
}

// A GoTo action whose /D is `dest` (given in PDF syntax).
PDAction goTo(const PDDoc& doc, const std::string& dest)
{
    PDAction action = newAction(doc, atom("GoTo"));
    cosDictPut(action.cosObj(), "D", parse(doc, dest));
    return action;
}

TEST(Destinations, NamedDestinationsResolveThroughTheNameTreeAndTheCatalogDests)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(4).namedDestination("chapter", 2).namedDestination("old", 3, true));
    // The name as a string or as a name object, bare or inside an action.
    struct Case {
        std::string dest;
        int page;
    };
    // Each name must resolve written either as a string or as a name object, whichever place the
    // builder stored it in.
    for (const Case& c : std::vector<Case>{{"(chapter)", 2}, {"/chapter", 2}, {"(old)", 3}, {"/old", 3}}) {
        PDViewDestination resolved = resolveActionDestination(goTo(doc, c.dest), doc);
        ASSERT_TRUE(destinationIsValid(resolved)) << c.dest;
        const DestinationAttributes attributes = destinationAttributes(resolved, doc);
        EXPECT_EQ(attributes.page, c.page) << c.dest;
        EXPECT_STREQ(atomToString(attributes.fit), "XYZ");
        EXPECT_EQ(attributes.zoom, NoZoom) << "a null zoom is no zoom";
    }
    // A bare named destination standing where an action may.
    PDAction bare = actionFromCosObj(parse(doc, "(chapter)"));
    EXPECT_TRUE(actionIsValid(bare));
    // A bare destination is accepted as an action, but it has no subtype.
    EXPECT_EQ(actionSubtype(bare), NullAtom);
    EXPECT_EQ(destinationAttributes(resolveActionDestination(bare, doc), doc).page, 2);
    // An unknown name yields an invalid destination rather than an error.
    EXPECT_FALSE(destinationIsValid(resolveActionDestination(goTo(doc, "(missing)"), doc)));
}

TEST(Destinations, DictionaryValuesWithDAreAcceptedLikeBareArrays)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(3));
    PDPage page = acquirePage(doc, 1);
    PDViewDestination explicitDest = createDestination(doc, page, atom("Fit"), {}, NoZoom, 0);
    CosObj wrapper = cosNewDict(cosDocOf(doc), true);
    // A /Dests entry may be a dictionary whose /D holds the array; both the lookup by name and
    // resolveDestination unwrap it.
    cosDictPut(wrapper, "D", explicitDest.cosObj());
    CosObj dests = cosNewDict(cosDocOf(doc), true);
    cosDictPut(dests, "wrapped", wrapper);
    cosDictPut(documentCatalog(doc), "Dests", dests);
    EXPECT_EQ(destinationAttributes(resolveActionDestination(goTo(doc, "/wrapped"), doc), doc).page, 1);
    EXPECT_EQ(destinationAttributes(resolveDestination(PDViewDestination(wrapper), doc), doc).page, 1);
}

TEST(Destinations, EachFitTypeHasItsArrayShapeAndReadsBack)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2));
    PDPage page = acquirePage(doc, 1);
    const ASFixedRect rect = pdtest::rect(10, 20, 300, 700);
    struct Case {
        const char* fit;
        ASFixed zoom;
        std::string tail;
    };
    // From the rect, XYZ writes left and top (10 and 700), FitH and FitBH write the top, FitV and
    // FitBV the left, and FitR all four values, while Fit and FitB write none.
    const std::vector<Case> cases = {
        {"XYZ", NoZoom, "/XYZ 10 700 null ]"},
        {"XYZ", fixedFromDouble(1.5), "/XYZ 10 700 1.5 ]"},
        {"FitH", NoZoom, "/FitH 700 ]"},
        {"FitV", NoZoom, "/FitV 10 ]"},
        {"Fit", NoZoom, "/Fit ]"},
        {"FitB", NoZoom, "/FitB ]"},
        {"FitR", NoZoom, "/FitR 10 20 300 700 ]"},
        {"FitBH", NoZoom, "/FitBH 700 ]"},
        {"FitBV", NoZoom, "/FitBV 10 ]"},
    };
    for (const Case& c : cases) {
        PDViewDestination dest = createDestination(doc, page, atom(c.fit), rect, c.zoom, 0);
        const std::string text = unparse(dest.cosObj());
        // " 0 R " checks that the first item is an indirect page reference directly followed by
        // the fit.
        EXPECT_NE(text.find(" 0 R " + c.tail), std::string::npos) << c.fit << ": " << text;
        const DestinationAttributes attributes = destinationAttributes(dest, doc);
        EXPECT_EQ(attributes.page, 1);
        EXPECT_STREQ(atomToString(attributes.fit), c.fit);
        EXPECT_EQ(attributes.zoom, c.zoom);
        // A GoTo action made straight from the page holds the same array.
        const PDAction action = newGoToPageAction(doc, page, atom(c.fit), rect, c.zoom);
        QPDFObjectHandle dict = action.cosObj().handle();
        EXPECT_TRUE(dict.isIndirect());
        EXPECT_EQ(dict.getKeys().size(), 2u) << "/S and /D";
        EXPECT_STREQ(atomToString(actionSubtype(action)), "GoTo");
        EXPECT_EQ(unparse(cosDictGet(action.cosObj(), "D")), text) << c.fit;
        // Made by the thousand: the same, each action with an array and a
        // number of its own.
        const PageGoToActions many(doc, page, atom(c.fit), rect, c.zoom);
        const PDAction first = many.make();
        const PDAction second = many.make();
        EXPECT_TRUE(cosIsIndirect(first.cosObj()));
        EXPECT_NE(cosObjectNumber(first.cosObj()), cosObjectNumber(second.cosObj()));
        EXPECT_EQ(QPDFObjectHandle(first.cosObj().handle()).unparseResolved(),
                  QPDFObjectHandle(action.cosObj().handle()).unparseResolved())
            << c.fit;
        // Rewriting item 1 of the first action's array must leave the second action's array
        // unchanged.
        cosArrayPut(cosDictGet(first.cosObj(), "D"), 1, cosNewInteger(cosDocOf(doc), false, 0));
        EXPECT_EQ(unparse(cosDictGet(second.cosObj(), "D")), text) << c.fit;
    }
    // A null page is refused both by the single action and by the batch maker.
    EXPECT_EQ(codeOf([&] { newGoToPageAction(doc, PDPage(), atom("Fit"), rect, NoZoom); }), errors::BadParameter);
    EXPECT_EQ(codeOf([&] { PageGoToActions(doc, PDPage(), atom("Fit"), rect, NoZoom); }), errors::BadParameter);
    const DestinationAttributes fitR = destinationAttributes(createDestination(doc, page, atom("FitR"), rect, NoZoom, 0), doc);
    EXPECT_EQ(fitR.rect, rect);
    // An unknown fit name is refused rather than written.
    EXPECT_EQ(codeOf([&] { createDestination(doc, page, atom("FitAll"), rect, NoZoom, 0); }), errors::BadParameter);
}

TEST(Destinations, IntegerPagesServeRemoteAndScratchDocuments)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2).namedDestination("here", 1));
    // Without a page, the number is written as it stands.
    PDViewDestination remote = createDestination(doc, PDPage(), atom("Fit"), {}, NoZoom, 7);
    // Page 7 is written even though the fixture has two pages; the number is not checked against
    // the page count.
    EXPECT_EQ(unparse(remote.cosObj()), "[ 7 /Fit ]");
    EXPECT_EQ(destinationAttributes(remote, doc).page, 7);

    // A GoToR's destination is read from its own /D; a remote name is not
    // looked up here, even when this document has one of that name.
    PDAction goToR = newAction(doc, atom("GoToR"));
    cosDictPut(goToR.cosObj(), "D", parse(doc, "[ 5 /FitH 300 ]"));
    EXPECT_EQ(destinationAttributes(resolveActionDestination(goToR, doc), doc).page, 5);
    cosDictPut(goToR.cosObj(), "D", parse(doc, "(here)"));
    // The name "here" exists locally, but a GoToR does not look it up.
    EXPECT_FALSE(destinationIsValid(resolveActionDestination(goToR, doc)));
}

// Actions made from one destination of the same document each hold an
// array of their own: changing an item of one, or a dictionary inside it,
// leaves the destination and the other actions as they were.
TEST(Destinations, GoToActionsOfOneDestinationEditApart)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(3));
    const std::vector<CosObj> sources = {
        createDestination(doc, acquirePage(doc, 1), atom("XYZ"), pdtest::rect(10, 0, 0, 700), fixedFromInt(2), 0).cosObj(),
        parse(doc, "[ 2 /XYZ << /K 1 >> 700 null ]"),
    };
    for (const CosObj& source : sources) {
        const std::string before = unparse(source);
        const PDViewDestination dest(source);
        const PDAction first = newGoToAction(doc, dest, doc);
        const PDAction second = newGoToAction(doc, dest, doc);
        const CosObj firstArray = cosDictGet(first.cosObj(), "D");
        EXPECT_EQ(unparse(firstArray), before);
        const CosObj left = cosArrayGet(firstArray, 2);
        // Only the parsed source has a dictionary to edit.
        if (cosType(left) == CosType::Dictionary)
            cosDictPut(left, "K", cosNewInteger(cosDocOf(doc), false, 2));
        // Item 3 is the top (700), replaced by 99.
        cosArrayPut(firstArray, 3, cosNewInteger(cosDocOf(doc), false, 99));
        // Neither the source nor the second action changes.
        EXPECT_EQ(unparse(source), before);
        EXPECT_EQ(unparse(cosDictGet(second.cosObj(), "D")), before);
        EXPECT_NE(unparse(firstArray), before);
    }
}

TEST(Destinations, ADestinationOfAnotherDocumentIsRebuiltOnThePageOfTheSameNumber)
{
    PDDoc source = fixture(testsupport::PdfBuilder().pages(3));
    PDDoc target = fixture(testsupport::PdfBuilder().pages(3));
    PDViewDestination dest = createDestination(source, acquirePage(source, 2), atom("FitH"), pdtest::rect(0, 0, 0, 500), NoZoom, 0);
    PDAction action = newGoToAction(target, dest, source);
    PDViewDestination copied = actionDestination(action);
    // The copy points at the target's own page 2, and the test checks that its top of 500
    // survives.
    EXPECT_EQ(cosArrayGet(copied.cosObj(), 0), acquirePage(target, 2).dict());
    EXPECT_EQ(destinationAttributes(copied, target).rect.top, fixedFromInt(500));
}

TEST(Actions, ValidityAndSubtypes)
{
    PDDoc doc = createDocument();
    EXPECT_FALSE(actionIsValid(PDAction()));
    // A non-dictionary object gives a null action.
    EXPECT_TRUE(actionFromCosObj(cosNewInteger(cosDocOf(doc), false, 3)).isNull());
    EXPECT_FALSE(actionIsValid(actionFromCosObj(parse(doc, "<< /URI (x) >>"))));
    // A dictionary without /S is invalid, and asking for its subtype throws PDBadObject.
    EXPECT_EQ(codeOf([&] { actionSubtype(actionFromCosObj(parse(doc, "<< /URI (x) >>"))); }), errors::PDBadObject);
    // The flag is cleared first, so the check below shows that newAction sets it.
    clearDocumentFlags(doc, docflags::NeedsSave);
    PDAction uri = newAction(doc, atom("URI"));
    EXPECT_TRUE(documentFlags(doc) & docflags::NeedsSave);
    EXPECT_TRUE(cosIsIndirect(uri.cosObj()));
    EXPECT_STREQ(atomToString(actionSubtype(uri)), "URI");
}

TEST(Actions, NextChainsAreReadInOrderAndEndAtCycles)
{
    PDDoc doc = createDocument();
    PDAction a = newAction(doc, atom("URI"));
    PDAction b = newAction(doc, atom("Named"));
    PDAction c = newAction(doc, atom("JavaScript"));
    PDAction d = newAction(doc, atom("Launch"));
    // a -> b -> [c, a]; c -> d -> c
    cosDictPut(a.cosObj(), "Next", b.cosObj());
    CosObj list = cosNewArray(cosDocOf(doc), false);
    cosArrayInsert(list, 0, c.cosObj());
    cosArrayInsert(list, 1, a.cosObj());
    cosDictPut(b.cosObj(), "Next", list);
    cosDictPut(c.cosObj(), "Next", d.cosObj());
    cosDictPut(d.cosObj(), "Next", c.cosObj());
    // Each action appears once: the return to a from b's array and the d -> c loop both end the
    // walk.
    const std::vector<PDAction> chain = actionChain(a);
    ASSERT_EQ(chain.size(), 4u);
    EXPECT_EQ(chain[0], a);
    EXPECT_EQ(chain[1], b);
    EXPECT_EQ(chain[2], c);
    EXPECT_EQ(chain[3], d);
    // A direct action that contains itself.
    CosObj self = parse(doc, "<< /S /Named /N /NextPage >>");
    cosDictPut(self, "Next", self);
    // A direct dictionary that is its own /Next yields only itself.
    EXPECT_EQ(actionChain(actionFromCosObj(self)).size(), 1u);
}

TEST(Actions, DestroyingAnActionLeavesItsReferrersWithNull)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2).linkToDest(0, 1).linkToDest(0, 1));
    PDPage page = acquirePage(doc, 0);
    // One indirect action shared by two links.
    PDAction shared = newGoToAction(doc, createDestination(doc, acquirePage(doc, 1), atom("Fit"), {}, NoZoom, 0), doc);
    setLinkAction(annotAt(page, 0), shared);
    setLinkAction(annotAt(page, 1), shared);
    // Both links must lose the shared action, in memory and after a save and reread.
    destroyAction(shared);
    EXPECT_FALSE(actionIsValid(linkAction(annotAt(page, 0))));
    EXPECT_FALSE(actionIsValid(linkAction(annotAt(page, 1))));
    PDDoc reread = openDocumentFromMemory(saveDocumentToMemory(doc), "reread.pdf");
    // After the reread the key is absent, not just invalid.
    EXPECT_TRUE(cosDictGet(annotAt(acquirePage(reread, 0), 0).cosObj(), "A").isNull());
}

TEST(FileSpecs, PathsAreWrittenRelativeWithSlashesAndReadBackAsText)
{
    PDDoc doc = createDocument();
    PDFileSpec spec = fileSpecFromPath(doc, ASPathName("/work/docs/annex/plan.pdf"), ASPathName("/work/docs/main/report.pdf"));
    // Relative from /work/docs/main to /work/docs/annex, written with forward slashes.
    EXPECT_EQ(cosStringValue(cosDictGet(spec.cosObj(), "F")), "../annex/plan.pdf");
    EXPECT_STREQ(atomToString(cosNameValue(cosDictGet(spec.cosObj(), "Type"))), "Filespec");
    // An ASCII path gets no /UF; the non-ASCII path below does.
    EXPECT_FALSE(cosDictKnown(spec.cosObj(), "UF"));
    EXPECT_EQ(fileSpecPathText(spec), "../annex/plan.pdf");

    PDFileSpec unicode = fileSpecFromPath(doc, ASPathName("/work/Übersicht.pdf"), ASPathName());
    EXPECT_TRUE(cosDictKnown(unicode.cosObj(), "UF"));
    EXPECT_EQ(fileSpecPathText(unicode), "/work/Übersicht.pdf");

    struct Case {
        std::string spec;
        std::string text;
        bool valid;
    };
    // When both /F and /UF are present /UF is read, /Unix is accepted too, and a URL spec without
    // a path is invalid with empty text.
    const std::vector<Case> cases = {
        {"(plain.pdf)", "plain.pdf", true},
        {"<< /F (f.pdf) /UF <FEFF0075002E007000640066> >>", "u.pdf", true},
        {"<< /Type /Filespec /F (only-f.pdf) >>", "only-f.pdf", true},
        {"<< /Unix (unix.pdf) >>", "unix.pdf", true},
        {"<< /F <FEFF00E9002E007000640066> >>", "é.pdf", true},
        {"<< /FS /URL >>", "", false},
    };
    for (const Case& c : cases) {
        PDFileSpec read = fileSpecFromCosObj(parse(doc, c.spec));
        EXPECT_EQ(fileSpecIsValid(read), c.valid) << c.spec;
        EXPECT_EQ(fileSpecPathText(read), c.text) << c.spec;
    }
    // A non-dictionary, non-string object gives a null file spec.
    EXPECT_TRUE(fileSpecFromCosObj(cosNewInteger(cosDocOf(doc), false, 1)).isNull());
}

TEST(FileSpecs, LaunchAndGoToRActionsCarryTheirSpecification)
{
    PDDoc doc = createDocument();
    PDFileSpec spec = fileSpecFromPath(doc, ASPathName("/tmp/other.pdf"), ASPathName("/tmp/this.pdf"));
    PDAction launch = newActionFromFileSpec(doc, atom("Launch"), spec);
    EXPECT_STREQ(atomToString(actionSubtype(launch)), "Launch");
    // The path is relative to /tmp/this.pdf, so only the file name remains.
    EXPECT_EQ(fileSpecPathText(actionFileSpec(launch)), "other.pdf");
    // A null file spec is refused.
    EXPECT_EQ(codeOf([&] { newActionFromFileSpec(doc, atom("Launch"), PDFileSpec()); }), errors::BadParameter);
    // A URI action carries no file spec, so it reads as null.
    EXPECT_TRUE(actionFileSpec(newAction(doc, atom("URI"))).isNull());
}

} // namespace
