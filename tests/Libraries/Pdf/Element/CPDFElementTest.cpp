// The page-element writer base: settings, resource names, content streams
// before and after a page's content, bracketing, borders, resources in
// effect, and the undo records of its insertions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElement.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"
#include "PageContents.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "UndoableDocument.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/pd.h"

namespace {

using testsupport::contentTexts;
using testsupport::fixedRect;

// The element's protected state, for the settings' tests.
class InspectedElement : public CPDFElement {
public:
    // These accessors only read the protected settings, so a test can check what each setter
    // actually stored without changing any behaviour of the element.
    double LineWidth() const { return mLineWidth; }
    int Dash() const { return mDash; }
    int Order() const { return mOrder; }
    double Fill() const { return mFillOpacity; }
    double Stroke() const { return mStrokeOpacity; }
};

// Before each test, SetUp opens a fresh three-page document from memory, wraps it in a CPDFDoc and
// points the element at that wrapper, so no test sees another's edits.
class ElementOnDocument : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(3).bytes(), "fixture");
        cos = host::cosDocOf(doc);
        wrapper.SetPDDoc(doc, true);
        element.SetPDFDoc(&wrapper);
    }

    // The page is acquired again on every call and only its dictionary is returned, so each call
    // reads the page's current state.
    host::CosObj PageDict(int page) const { return host::acquirePage(doc, page).dict(); }
    // Builds a new stream in the fixture's document holding the given text, with a null attributes
    // object.
    host::CosObj Stream(const std::string& data) const { return host::cosNewStream(cos, data, host::CosObj()); }

    host::PDDoc doc;
    host::CosDoc cos;
    CPDFDoc wrapper;
    CPDFElement element;
};

} // namespace

TEST(Element, SettingsKeepOnlyValidValues)
{
    InspectedElement element;
    // A fresh element places its content after the page's and has full fill opacity.
    EXPECT_EQ(element.Order(), CPDFElement::kOrderAfter);
    EXPECT_EQ(element.Fill(), 1.0);
    // Only a positive width is kept: 2.5 stays, and both -2 and 0 are ignored rather than
    // replacing it.
    element.SetLineWidth(2.5);
    element.SetLineWidth(-2);
    element.SetLineWidth(0);
    EXPECT_EQ(element.LineWidth(), 2.5);
    // Both 6 and -1 are refused, so the last accepted dash, 4, remains.
    element.SetDash(4);
    element.SetDash(6);
    element.SetDash(-1);
    EXPECT_EQ(element.Dash(), 4);
    // The caller's 1 is stored as kOrderBefore, and 0 is stored as the separate value checked
    // below.
    element.SetOrder(1);
    EXPECT_EQ(element.Order(), CPDFElement::kOrderBefore);
    element.SetOrder(0);
    EXPECT_EQ(element.Order(), 0x7FFFFFFE);
    // One opacity call sets the fill and the stroke opacity together.
    element.SetOpacity(0.25);
    EXPECT_EQ(element.Fill(), 0.25);
    EXPECT_EQ(element.Stroke(), 0.25);
    // Insert on an element with no document attached still reports success.
    EXPECT_TRUE(element.Insert(0));
}

TEST_F(ElementOnDocument, FreeNamesAreTheFirstNumberNotTaken)
{
    struct Case {
        std::vector<const char*> taken;
        const char* expected;
    };
    // GetName appends the lowest unused number to the prefix. With nothing taken it returns NxF0.
    // With NxF0 and NxF1 taken it returns NxF2. With NxF0 and NxF2 taken it fills the gap with
    // NxF1. A key without the prefix, such as F1, blocks nothing.
    for (const Case& c : {Case{{}, "NxF0"}, {{"NxF0", "NxF1"}, "NxF2"}, {{"NxF0", "NxF2"}, "NxF1"}, {{"F1"}, "NxF0"}}) {
        const host::CosObj dict = host::cosNewDict(cos, false);
        for (const char* key : c.taken)
            host::cosDictPut(dict, key, host::cosNewInteger(cos, false, 1));
        // The buffer is sized by kNameSize, which is what GetName writes into.
        char name[CPDFElement::kNameSize] = {};
        ASSERT_TRUE(element.GetName(name, "NxF", dict));
        EXPECT_STREQ(name, c.expected);
    }

    // With a null dictionary the call fails and the buffer keeps its old text.
    char name[CPDFElement::kNameSize] = "untouched";
    EXPECT_FALSE(element.GetName(name, "NxF", host::CosObj()));
    EXPECT_STREQ(name, "untouched");

    // Once every number from 0 up to kNameNumbers - 1 is taken under the prefix, no name is left
    // and GetName fails.
    const host::CosObj full = host::cosNewDict(cos, false);
    for (int number = 0; number < CPDFElement::kNameNumbers; ++number)
        host::cosDictPut(full, "NxGS" + std::to_string(number), host::cosNewInteger(cos, false, number));
    EXPECT_FALSE(element.GetName(name, "NxGS", full));
}

TEST_F(ElementOnDocument, ContentGoesBeforeOrAfterWhateverThePageHas)
{
    struct Case {
        std::vector<std::string> contents; // empty: no Contents at all
        bool array;
        long order;
        std::vector<std::string> expected;
    };
    // A page without Contents gets a single stream, whatever the order. A single stream becomes an
    // array with the new text on the chosen side. An existing array gains the new stream at its
    // front or its end.
    const std::vector<Case> cases = {
        {{}, false, CPDFElement::kOrderAfter, {"new"}},
        {{}, false, CPDFElement::kOrderBefore, {"new"}},
        {{"old"}, false, CPDFElement::kOrderAfter, {"old", "new"}},
        {{"old"}, false, CPDFElement::kOrderBefore, {"new", "old"}},
        {{"a", "b", "c"}, true, CPDFElement::kOrderAfter, {"a", "b", "c", "new"}},
        {{"a", "b", "c"}, true, CPDFElement::kOrderBefore, {"new", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        const host::CosObj page = PageDict(0);
        // Every case rewrites Contents on the same page 0, so the old value is removed first and
        // each case starts from its own setup.
        host::cosDictRemove(page, "Contents");
        if (c.array) {
            const host::CosObj array = host::cosNewArray(cos, true);
            for (const std::string& text : c.contents)
                host::cosArrayInsert(array, host::cosArrayLength(array), Stream(text));
            host::cosDictPut(page, "Contents", array);
        } else if (!c.contents.empty()) {
            host::cosDictPut(page, "Contents", Stream(c.contents.front()));
        }
        ASSERT_TRUE(element.AddContent(cos, page, "new", c.order));
        EXPECT_EQ(contentTexts(page), c.expected);
        const host::CosObj contents = host::cosDictGet(page, "Contents");
        // The result stays a bare stream only when the page had no content before; otherwise
        // AddContent leaves an array, and that array is indirect.
        EXPECT_EQ(host::cosType(contents), c.contents.empty() ? host::CosType::Stream : host::CosType::Array);
        if (!c.contents.empty())
            EXPECT_TRUE(host::cosIsIndirect(contents));
    }

    // An empty text adds nothing; Contents of another type take nothing.
    const host::CosObj page = PageDict(1);
    // Page 1 is used here so the loop's edits to page 0 play no part.
    const std::vector<std::string> before = contentTexts(page);
    EXPECT_TRUE(element.AddContent(cos, page, "", CPDFElement::kOrderAfter));
    EXPECT_EQ(contentTexts(page), before);
    host::cosDictPut(page, "Contents", host::cosNewInteger(cos, false, 7));
    EXPECT_FALSE(element.AddContent(cos, page, "new", CPDFElement::kOrderAfter));
    EXPECT_EQ(host::cosType(host::cosDictGet(page, "Contents")), host::CosType::Integer);
}

// WrapContents puts a " q " stream before the page's content and a " Q " stream after it, and
// leaves the original text unchanged between them.
TEST_F(ElementOnDocument, BracketingWrapsEveryPageAndKeepsItsText)
{
    const std::string original = host::cosStreamData(host::cosDictGet(PageDict(0), "Contents"), host::CosStreamMode::Decoded);
    ASSERT_TRUE(element.WrapContents(0));
    EXPECT_EQ(contentTexts(PageDict(0)), (std::vector<std::string>{" q ", original, " Q "}));

    // A wrapper with no document, and an element with no wrapper, both fail to wrap.
    CPDFDoc empty;
    EXPECT_FALSE(empty.WrapContents());
    CPDFElement detached;
    EXPECT_FALSE(detached.WrapContents(0));

    // Page 0 was already wrapped above, so its list is longer than three streams. Only the outer q
    // and Q are checked on each page.
    ASSERT_TRUE(wrapper.WrapContents());
    for (int page = 0; page < 3; ++page) {
        const std::vector<std::string> texts = contentTexts(PageDict(page));
        ASSERT_GE(texts.size(), 3u);
        EXPECT_EQ(texts.front(), " q ");
        EXPECT_EQ(texts.back(), " Q ");
    }
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("wrapped.pdf");
    // Saving a full copy and checking it with qpdf shows the wrapped file is well formed. Its
    // extracted text shows the q/Q streams add no visible text.
    host::saveDocument(doc, host::ASPathName(path), host::saveflags::Full, host::SaveMode::WriteCopy);
    EXPECT_TRUE(testsupport::qpdfCheck(path));
    EXPECT_EQ(testsupport::pdfText(path), "Page1 Page2 Page3");
}

TEST(Element, BorderContentText)
{
    CPDFElement element;
    // The output starts with stale text, and the first case expects an exact string, so
    // InsertBorder replaces its output instead of appending to it.
    CString out("stale");
    struct Case {
        host::ASFixedRect rect;
        host::ASFixedMatrix matrix;
        double width;
        int dash;
        double red, green, blue;
        int mode;
        const char* expected;
    };
    const host::ASFixedMatrix identity;
    const host::ASFixedMatrix moved{host::FixedOne, 0, 0, host::FixedOne, host::fixedFromInt(5), host::fixedFromInt(7)};
    // Equal red, green and blue become a single gray operand (G for stroke, g for fill), while
    // other colours use RG. Dash 0 writes no d operator. In these cases the dash unit matches the
    // whole part of the width, never below 1: width 2.7 gives unit 2, so [6 2 2 2 2 2] is
    // 3,1,1,1,1,1 units. The matrix that moves by (5, 7) shifts the 2 by 1 box to the corners 5,7
    // and 7,8. kTopEdge strokes only the line at the top y.
    const Case cases[] = {
        {fixedRect(0, 0, 100, 10), identity, 1, 0, 0.5, 0.5, 0.5, CPDFElement::kStroke,
         " q 0.50 G 1.000000 w /NxGS0 gs 0.000000 0.000000 m 100.000000 0.000000 l 100.000000 10.000000 l "
         "0.000000 10.000000 l h S Q "},
        // The dash unit is at least 1.
        {fixedRect(0, 0, 1, 1), identity, 0.4, 1, 1, 0, 0, CPDFElement::kStroke,
         " q 1.00 0.00 0.00 RG 0.400000 w [3]0 d /NxGS0 gs 0.000000 0.000000 m 1.000000 0.000000 l "
         "1.000000 1.000000 l 0.000000 1.000000 l h S Q "},
        {fixedRect(0, 0, 2, 1), moved, 2.7, 4, 0.2, 0.2, 0.2, CPDFElement::kFill,
         " q 0.20 g 2.700000 w [6 2 2 2 2 2]0 d /NxGS0 gs 5.000000 7.000000 m 7.000000 7.000000 l "
         "7.000000 8.000000 l 5.000000 8.000000 l h f Q "},
        {fixedRect(0, 0, 10, 3), identity, 1, 3, 0, 0, 1, CPDFElement::kTopEdge,
         " q 0.00 0.00 1.00 RG 1.000000 w [3 1 1 1]0 d /NxGS0 gs 0.000000 3.000000 m 10.000000 3.000000 l S Q "},
        {fixedRect(0, 0, 10, 3), identity, 2, 2, 0, 0, 0, CPDFElement::kStroke,
         " q 0.00 G 2.000000 w [2]0 d /NxGS0 gs 0.000000 0.000000 m 10.000000 0.000000 l 10.000000 3.000000 l "
         "0.000000 3.000000 l h S Q "},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(element.InsertBorder(out, c.rect, c.matrix, c.width, c.dash, c.red, c.green, c.blue, c.mode, "NxGS0"));
        EXPECT_EQ(std::string(out), c.expected);
    }
    // With mode 0 and width 0 the call fails and empties the output rather than leaving the last
    // border in it.
    EXPECT_FALSE(element.InsertBorder(out, fixedRect(0, 0, 1, 1), identity, 0, 0, 0, 0, 0, 0, "NxGS0"));
    EXPECT_TRUE(out.IsEmpty());
}

TEST(Element, ResourcesComeFromThePageOrItsNearestAncestor)
{
    const host::PDDoc inherited =
        host::openDocumentFromMemory(testsupport::PdfBuilder().inheritedResources().pages(2).bytes(), "fixture");
    CPDFDoc wrapper(inherited);
    CPDFElement element;
    host::CosObj resources;
    // Without a document there are no resources to find.
    EXPECT_FALSE(element.GetPageResource(0, resources));
    element.SetPDFDoc(&wrapper);
    // Page 1 of this fixture has no Resources key of its own, so the dictionary returned is the
    // one in its Parent.
    ASSERT_TRUE(element.GetPageResource(1, resources));
    const host::CosObj page = host::acquirePage(inherited, 1).dict();
    EXPECT_FALSE(host::cosDictKnown(page, "Resources"));
    EXPECT_EQ(resources, host::cosDictGet(host::cosDictGet(page, "Parent"), "Resources"));
    // A page number past the end fails and resets the output to null.
    EXPECT_FALSE(element.GetPageResource(5, resources));
    EXPECT_TRUE(resources.isNull());
    host::closeDocument(inherited);

    // A page tree without any resources gets a dictionary in the page.
    const host::PDDoc bare = host::createDocument();
    host::createPage(bare, host::AfterLastPage, fixedRect(0, 0, 100, 100));
    CPDFDoc bareWrapper(bare);
    element.SetPDFDoc(&bareWrapper);
    // The bare page tree has no Resources anywhere, so the call creates a dictionary in the page
    // itself and returns that same object.
    ASSERT_TRUE(element.GetPageResource(0, resources));
    EXPECT_EQ(resources, host::cosDictGet(host::acquirePage(bare, 0).dict(), "Resources"));
    EXPECT_EQ(host::cosType(resources), host::CosType::Dictionary);
    host::closeDocument(bare);
}

TEST(Element, InsertedContentIsRecordedAndUndoneWhenAsked)
{
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(2).bytes());
    CPDFElement element;
    element.SetPDFDoc(shown.Wrapper());
    const std::vector<std::string> original = contentTexts(shown.PageDict(1));

    // With undo off, an insertion leaves no record.
    ASSERT_TRUE(element.AddContent(shown.Cos(), shown.PageDict(1), "unrecorded", CPDFElement::kOrderAfter));
    EXPECT_EQ(shown.Records(), 0);

    element.SetUndo(true);
    // After SetUndo(true), wrapping page 1 leaves two records. Undoing them removes only the
    // wrapping; the unrecorded "new" text stays at the end.
    ASSERT_TRUE(element.WrapContents(1));
    EXPECT_EQ(shown.Records(), 2);
    EXPECT_EQ(shown.UndoAll(), 0);
    std::vector<std::string> expected = original;
    expected.push_back("unrecorded");
    EXPECT_EQ(contentTexts(shown.PageDict(1)), expected);
}

TEST(Element, ALinkGoesOverTheElementAfterThePagesAnnotations)
{
    // The fixture's page 0 already holds one link, which points to page 2.
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(3).linkToDest(0, 2).bytes());
    const host::PDPage page = host::acquirePage(shown.Doc(), 0);
    ASSERT_EQ(host::annotCount(page), 1);
    const host::PDAnnot existing = host::annotAt(page, 0);
    CPDFElement element;
    element.SetPDFDoc(shown.Wrapper());
    element.SetUndo(true);
    const host::ASFixedRect rect = fixedRect(10, 20, 110, 60);

    // No action, or one the host does not take for an action: no link.
    EXPECT_FALSE(element.InsertAction(&rect, page));
    // An action object on which nothing has been created is refused the same way as no action, and
    // no annotation is added.
    CPDFAction none(shown.Doc());
    element.SetPDFAction(&none);
    EXPECT_FALSE(element.InsertAction(&rect, page));
    EXPECT_EQ(host::annotCount(page), 1);

    CPDFAction toPage(shown.Doc());
    ASSERT_TRUE(toPage.CreateGoTo(1));
    element.SetPDFAction(&toPage);
    // The new link is appended after the page's existing annotation rather than replacing it. It
    // carries the given rect and the same action object.
    ASSERT_TRUE(element.InsertAction(&rect, page));
    ASSERT_EQ(host::annotCount(page), 2);
    EXPECT_EQ(host::annotAt(page, 0), existing);
    const host::PDAnnot link = host::annotAt(page, 1);
    EXPECT_STREQ(host::atomToString(host::annotSubtype(link)), "Link");
    EXPECT_EQ(host::annotRect(link), rect);
    EXPECT_EQ(host::linkAction(link), host::PDAction(toPage));
    // A fresh element's link shows no border.
    EXPECT_EQ(host::linkBorder(link).width, 0);

    // On a page without annotations the link becomes the first.
    const host::PDPage second = host::acquirePage(shown.Doc(), 1);
    ASSERT_TRUE(element.InsertAction(&rect, second));
    EXPECT_EQ(host::annotCount(second), 1);

    // Each link insertion made one record, and undoing both removes the two links from their
    // pages.
    EXPECT_EQ(shown.Records(), 2);
    EXPECT_EQ(shown.UndoAll(), 0);
    EXPECT_EQ(host::annotCount(page), 1);
    EXPECT_EQ(host::annotCount(second), 0);
}
