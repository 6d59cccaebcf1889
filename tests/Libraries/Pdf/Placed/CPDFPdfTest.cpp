// The placed-page writer: a page of another PDF as a form XObject on target
// pages, its graphics state, border and order, the failures of its
// preparation, one copy of the content for many pages, and undo.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Libraries/Pdf/Pdf/CPDFPdf.h"
#include "PageContents.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "UndoableDocument.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/pd.h"

namespace {

using testsupport::contentTexts;
using testsupport::fixedRect;

// Tests CPDFPdf, which takes one page of a source PDF and draws it on target pages as a form
// XObject. The Prepare helper shows the call order: OpenDoc, SetPDFDoc, SetPDFMatrix,
// SetSourcePageNum, CreatePageContent, InsertResources, then Insert once for each target page.
// Each Insert adds a graphics state NxGS<n> and a form NxX<n> to the page's resources and adds
// content streams that draw them, behind the page or in front of it. One form object serves all
// placements of a prepared source page. Settings such as opacity, border, order, link action and
// undo are made before Insert. The shared CPDFMatrix supplies scale, justification and position,
// and receives the source's size. Results are checked through Cos calls on the target, through
// qpdf's check of saved copies, and through extracted text and word boxes.
host::CosObj Category(const host::CosObj& pageDict, const char* category)
{
    return host::cosDictGet(host::cosDictGet(pageDict, "Resources"), category);
}

// A source document made by hand, for pages a builder does not make.
class HandMadeSource {
public:
    // Makes an empty document; the destructor closes it, so a test must call Save before a CPDFPdf
    // can open the page.
    HandMadeSource() : doc(host::createDocument()), cos(host::cosDocOf(doc)) {}
    ~HandMadeSource() { host::closeDocument(doc); }

    // Adds the page after the last one and returns its dictionary, so Contents and Resources can
    // be set by hand; the default page is 200 by 100.
    host::CosObj AddPage(const host::ASFixedRect& box = fixedRect(0, 0, 200, 100))
    {
        return host::createPage(doc, host::AfterLastPage, box).dict();
    }
    // Stores the bytes as given; the empty attributes mean the stream has no filter.
    host::CosObj Stream(const std::string& data) { return host::cosNewStream(cos, data, host::CosObj()); }
    void Save(const std::string& path) { host::saveDocument(doc, host::ASPathName(path), host::saveflags::Full); }

    host::PDDoc doc;
    host::CosDoc cos;
};

class PlacedPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Two source pages whose text reads Source1 and Source2, which later checks look for in
        // the placed output.
        testsupport::PdfBuilder().labelPrefix("Source").pages(2).write(folder.file("source.pdf"));
        OpenTarget(testsupport::PdfBuilder().labelPrefix("Target").pages(3));
    }

    void OpenTarget(const testsupport::PdfBuilder& builder)
    {
        target = host::openDocumentFromMemory(builder.bytes(), "target");
        targetWrapper.SetPDDoc(target, true);
    }

    // A writer over the source file with the target and the matrix.
    void Prepare(CPDFPdf& placed, const std::string& source, int page = 0)
    {
        ASSERT_TRUE(placed.OpenDoc(source.c_str(), 0));
        placed.SetPDFDoc(&targetWrapper);
        placed.SetPDFMatrix(&matrix);
        // The same page number goes to SetSourcePageNum and CreatePageContent; InsertResources
        // then copies that page's resources.
        ASSERT_TRUE(placed.SetSourcePageNum(page));
        ASSERT_TRUE(placed.CreatePageContent(page));
        ASSERT_TRUE(placed.InsertResources());
    }

    host::CosObj PageDict(int page) const { return host::acquirePage(target, page).dict(); }
    std::string Save(const std::string& name)
    {
        const std::string path = folder.file(name);
        // Saves a copy, so the target stays open and can take more placements afterwards.
        host::saveDocument(target, host::ASPathName(path), host::saveflags::Full, host::SaveMode::WriteCopy);
        EXPECT_TRUE(testsupport::qpdfCheck(path));
        return path;
    }

    testsupport::ScratchFolder folder;
    host::PDDoc target;
    CPDFDoc targetWrapper;
    CPDFMatrix matrix;
};

} // namespace

TEST_F(PlacedPage, ThePageLandsOnEveryTargetPageUnderItsOwnNames)
{
    CPDFPdf placed;
    Prepare(placed, folder.file("source.pdf"));
    placed.SetOpacity(0.5);
    matrix.SetScale(0.5, 0.5);
    // With half scale, right and top justification put the placement in the page's upper-right
    // quarter.
    matrix.SetJustify(1, 0); // right, top
    for (int page = 0; page < 3; ++page)
        ASSERT_TRUE(placed.Insert(page));

    for (int page = 0; page < 3; ++page) {
        const host::CosObj dict = PageDict(page);
        // Each placement's drawing is one stream that sets the rendering intent and the graphics
        // state and draws the form, all inside q/Q.
        EXPECT_EQ(contentTexts(dict).back(), " q /RelativeColorimetric ri /NxGS0 gs /NxX0 Do Q ");
        const host::CosObj state = host::cosDictGet(Category(dict, "ExtGState"), "NxGS0");
        EXPECT_EQ(host::cosRealValue(host::cosDictGet(state, "ca")), 0.5);
        EXPECT_EQ(host::cosRealValue(host::cosDictGet(state, "CA")), 0.5);
        // The graphics state sets TR2 to Default as well as both opacities.
        EXPECT_STREQ(host::atomToString(host::cosNameValue(host::cosDictGet(state, "TR2"))), "Default");
        const host::CosObj form = host::cosDictGet(Category(dict, "XObject"), "NxX0");
        ASSERT_EQ(host::cosType(form), host::CosType::Stream);
        EXPECT_STREQ(host::atomToString(host::cosNameValue(host::cosDictGet(form, "Subtype"))), "Form");
        EXPECT_STREQ(host::atomToString(host::cosNameValue(host::cosDictGet(form, "Name"))), "X");
        EXPECT_EQ(host::cosIntegerValue(host::cosDictGet(form, "FormType")), 1);
        // Pages of one size share the form, and with it its resources.
        EXPECT_EQ(form, host::cosDictGet(Category(PageDict(0), "XObject"), "NxX0"));
    }
    const host::CosObj form = host::cosDictGet(Category(PageDict(0), "XObject"), "NxX0");
    const host::CosObj box = host::cosDictGet(form, "BBox");
    ASSERT_EQ(host::cosArrayLength(box), 4);
    // Index 1 of the BBox is its top, the source page's height of 792.
    EXPECT_EQ(host::cosRealValue(host::cosArrayGet(box, 1)), 792); // left, top, right, bottom
    const host::CosObj numbers = host::cosDictGet(form, "Matrix");
    ASSERT_EQ(host::cosArrayLength(numbers), 6);
    EXPECT_EQ(host::cosRealValue(host::cosArrayGet(numbers, 0)), 0.5);
    // Matrix e: at scale 0.5 the 612-wide source takes 306 points, and right-justified it starts
    // at 612 - 306 = 306.
    EXPECT_NEAR(host::cosRealValue(host::cosArrayGet(numbers, 4)), 612 - 306, 0.01);
    // Matrix f: half of 792 is 396, and top justification starts it at 792 - 396 = 396.
    EXPECT_NEAR(host::cosRealValue(host::cosArrayGet(numbers, 5)), 792 - 396, 0.01);

    // The source's text shows in the upper right quarter of every page.
    const std::string path = Save("placed.pdf");
    for (int page = 1; page <= 3; ++page) {
        const testsupport::PageWords words = testsupport::pdfWordBoxes(path, page);
        const auto source = std::find_if(words.words.begin(), words.words.end(),
                                         [](const testsupport::WordBox& word) { return word.text == "Source1"; });
        ASSERT_NE(source, words.words.end()) << page;
        // The word sits 36 points right of the placement's left edge at 306.
        EXPECT_NEAR(source->xMin, 306 + 36, 1) << page;
        // Word boxes measure y from the top, so yMax below 396 puts the word in the upper half.
        EXPECT_LT(source->yMax, 396) << page;
    }
}

TEST_F(PlacedPage, TheSameTargetPageTakesTheNextNamesAndTheBorderIsDrawnOverThePage)
{
    CPDFPdf placed;
    // Uses source page 1, whose text is Source2.
    Prepare(placed, folder.file("source.pdf"), 1);
    // The page's own streams are kept to find them again among the new ones.
    const std::vector<std::string> page = contentTexts(PageDict(0));
    placed.SetLineWidth(2);
    placed.SetBorderColor(1, 0, 0);
    // Order 1 places the page behind the content; order 0, set next, places it in front.
    placed.SetOrder(1);
    ASSERT_TRUE(placed.Insert(0));
    placed.SetOrder(0);
    ASSERT_TRUE(placed.Insert(0));

    const std::vector<std::string> texts = contentTexts(PageDict(0));
    // Each placement adds two streams, its drawing and its border, so two placements add four.
    ASSERT_EQ(texts.size(), page.size() + 4);
    // Behind: the placement, then its border, then the page.
    EXPECT_EQ(texts[0], " q /RelativeColorimetric ri /NxGS0 gs /NxX0 Do Q ");
    // rfind with position 0 tests for a prefix: a red stroke colour, a width of 2 and the
    // placement's own graphics state.
    EXPECT_EQ(texts[1].rfind(" q 1.00 0.00 0.00 RG 2.000000 w /NxGS0 gs ", 0), 0u) << texts[1];
    EXPECT_TRUE(std::equal(page.begin(), page.end(), texts.begin() + 2));
    // In front: the page, then the placement, then its border.
    EXPECT_EQ(texts[texts.size() - 2], " q /RelativeColorimetric ri /NxGS1 gs /NxX1 Do Q ");
    EXPECT_EQ(texts.back().rfind(" q 1.00 0.00 0.00 RG 2.000000 w /NxGS1 gs ", 0), 0u) << texts.back();
    // The second placement takes the next names, 1 instead of 0, but both names refer to one form.
    EXPECT_EQ(host::cosDictGet(Category(PageDict(0), "XObject"), "NxX0"),
              host::cosDictGet(Category(PageDict(0), "XObject"), "NxX1"));
    EXPECT_NE(testsupport::pdfText(Save("twice.pdf"), 1, 1).find("Source2"), std::string::npos);
}

TEST_F(PlacedPage, TheSizeIsTheCropBoxInWholePoints)
{
    HandMadeSource source;
    const host::CosObj page = source.AddPage(fixedRect(0, 0, 595.9, 841.9));
    host::cosDictPut(page, "Contents", source.Stream("0 0 m 10 10 l S"));
    host::cosDictPut(page, "Resources", host::cosNewDict(source.cos, false));
    source.Save(folder.file("a4.pdf"));
    CPDFPdf placed;
    Prepare(placed, folder.file("a4.pdf"));
    ASSERT_TRUE(placed.Insert(0));
    // The crop box of 595.9 by 841.9 gives 595 and 841: the fractions are dropped, not rounded.
    EXPECT_EQ(matrix.mWidth, 595);
    EXPECT_EQ(matrix.mHeight, 841);
}

TEST_F(PlacedPage, PreparationFailures)
{
    HandMadeSource source;
    // Page 0: no content. Page 1: a stream of stored length 0 between two
    // that hold something. Page 2: content, but no resources anywhere.
    source.AddPage();
    const host::CosObj second = source.AddPage();
    const host::CosObj array = host::cosNewArray(source.cos, true);
    host::cosArrayInsert(array, 0, source.Stream("1 0 0 RG"));
    const host::CosObj empty = source.Stream("");
    host::cosArrayInsert(array, 1, empty);
    host::cosArrayInsert(array, 2, source.Stream("0 0 m 5 5 l S"));
    host::cosDictPut(second, "Contents", array);
    host::cosDictPut(second, "Resources", host::cosNewDict(source.cos, false));
    const host::CosObj third = source.AddPage();
    host::cosDictPut(third, "Contents", source.Stream("0 0 m 5 5 l S"));
    host::cosDictRemove(third, "Resources");
    // The parent has no Resources either, so the third page inherits none.
    ASSERT_FALSE(host::cosDictKnown(host::cosDictGet(third, "Parent"), "Resources"));
    source.Save(folder.file("odd.pdf"));

    CPDFPdf placed;
    ASSERT_TRUE(placed.OpenDoc(folder.file("odd.pdf").c_str(), 0));
    placed.SetPDFDoc(&targetWrapper);
    placed.SetPDFMatrix(&matrix);
    // No content: a blank page, placed as a blank form.
    ASSERT_TRUE(placed.SetSourcePageNum(0));
    // A page with no Contents still prepares; the placed form is empty.
    EXPECT_TRUE(placed.CreatePageContent(0));
    EXPECT_TRUE(placed.InsertResources()); // its empty resources
    ASSERT_TRUE(placed.Insert(2));
    EXPECT_EQ(host::cosStreamData(host::cosDictGet(Category(PageDict(2), "XObject"), "NxX0"),
                                  host::CosStreamMode::Decoded),
              "");

    // A stream of length 0 among others adds nothing; the rest is read.
    ASSERT_TRUE(placed.SetSourcePageNum(1));
    EXPECT_TRUE(placed.CreatePageContent(1));
    // InsertResources succeeds with the empty resources this page has.
    EXPECT_TRUE(placed.InsertResources());
    ASSERT_TRUE(placed.Insert(0));
    const host::CosObj form = host::cosDictGet(Category(PageDict(0), "XObject"), "NxX0");
    const std::string joined = host::cosStreamData(form, host::CosStreamMode::Decoded);
    // The streams before and after the zero-length one are both in the form.
    EXPECT_NE(joined.find("1 0 0 RG"), std::string::npos) << joined;
    EXPECT_NE(joined.find("0 0 m 5 5 l S"), std::string::npos) << joined;

    // No resources anywhere: placed with empty ones.
    ASSERT_TRUE(placed.SetSourcePageNum(2));
    EXPECT_TRUE(placed.CreatePageContent(2));
    EXPECT_TRUE(placed.InsertResources());
    const size_t streams = contentTexts(PageDict(1)).size();
    // Placement still adds streams to the target page when the source has no resources.
    EXPECT_TRUE(placed.Insert(1));
    EXPECT_GT(contentTexts(PageDict(1)).size(), streams);

    // Pages that are not there.
    EXPECT_FALSE(placed.CreatePageContent(3));
    EXPECT_FALSE(placed.CreatePageContent(-1));
    for (int number : {3, -1}) {
        // The result of SetSourcePageNum is not checked here; what matters is that InsertResources
        // and Insert then fail for the page numbers 3 and -1.
        placed.SetSourcePageNum(number);
        EXPECT_FALSE(placed.InsertResources()) << number;
        EXPECT_FALSE(placed.Insert(1)) << number;
    }

    // Without a source, a target or a matrix nothing happens.
    CPDFPdf bare;
    // A CPDFPdf with no source, no target and no matrix fails at every step.
    EXPECT_FALSE(bare.CreatePageContent(0));
    EXPECT_FALSE(bare.InsertResources());
    EXPECT_FALSE(bare.Insert(0));
}

TEST_F(PlacedPage, ContentWithZeroBytesIsCarriedWhole)
{
    HandMadeSource source;
    const host::CosObj page = source.AddPage();
    // The inline image's data holds a zero byte, so any handling of the content as a C string
    // would cut it short.
    const std::string image = std::string("q 10 0 0 10 0 0 cm BI /W 2 /H 1 /CS /G /BPC 8 ID ") + std::string("\0\377", 2) +
                              " EI Q";
    host::cosDictPut(page, "Contents", source.Stream(image));
    host::cosDictPut(page, "Resources", host::cosNewDict(source.cos, false));
    source.Save(folder.file("image.pdf"));
    CPDFPdf placed;
    Prepare(placed, folder.file("image.pdf"));
    ASSERT_TRUE(placed.Insert(0));
    const host::CosObj form = host::cosDictGet(Category(PageDict(0), "XObject"), "NxX0");
    // The form's decoded data equals the whole content, byte for byte.
    EXPECT_EQ(host::cosStreamData(form, host::CosStreamMode::Decoded), image);
}

TEST_F(PlacedPage, InheritedSourceResourcesAreCopied)
{
    // The builder puts the resources on the page tree, so the placed page has to take them by
    // inheritance.
    testsupport::PdfBuilder().labelPrefix("Inherited").inheritedResources().pages(2).write(folder.file("tree.pdf"));
    CPDFPdf placed;
    Prepare(placed, folder.file("tree.pdf"), 1);
    ASSERT_TRUE(placed.Insert(2));
    const host::CosObj form = host::cosDictGet(Category(PageDict(2), "XObject"), "NxX0");
    // The form carries a Font dictionary, copied from the inherited resources.
    const host::CosObj fonts = host::cosDictGet(host::cosDictGet(form, "Resources"), "Font");
    EXPECT_EQ(host::cosType(fonts), host::CosType::Dictionary);
    EXPECT_TRUE(testsupport::pdfText(Save("tree-placed.pdf"), 3, 3).find("Inherited2") != std::string::npos);
}

TEST_F(PlacedPage, AThousandPagesCarryOneCopyOfTheContent)
{
    // A source page with a large content stream.
    HandMadeSource source;
    const host::CosObj page = source.AddPage(fixedRect(0, 0, 300, 300));
    std::string content;
    // About 200000 bytes of line drawing, large enough that even one extra copy would show in the
    // file size.
    for (int i = 0; content.size() < 200000; ++i)
        content += std::to_string(i % 300) + " " + std::to_string((i * 7) % 300) + " m 150 150 l S\n";
    host::cosDictPut(page, "Contents", source.Stream(content));
    host::cosDictPut(page, "Resources", host::cosNewDict(source.cos, false));
    source.Save(folder.file("heavy.pdf"));

    constexpr int kPages = 1000;
    OpenTarget(testsupport::PdfBuilder().pages(kPages));
    // Saves the target before any placement, as the baseline for the size comparison.
    const std::string before = Save("before.pdf");
    CPDFPdf placed;
    Prepare(placed, folder.file("heavy.pdf"));
    for (int target = 0; target < kPages; ++target)
        ASSERT_TRUE(placed.Insert(target));
    const std::string after = Save("after.pdf");
    const auto growth = std::filesystem::file_size(after) - std::filesystem::file_size(before);
    // One copy of the content, compressed or not, and a little per page.
    EXPECT_LT(growth, content.size() + kPages * 600u);
    EXPECT_EQ(testsupport::pdfInfoPages(after), kPages);
}

TEST(PlacedPageUndo, UndoingEveryInsertionRestoresContentsAndResources)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().labelPrefix("Source").pages(1).write(folder.file("source.pdf"));
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(2).bytes());
    const auto original0 = shown.Snapshot(0);
    const auto original1 = shown.Snapshot(1);

    CPDFMatrix matrix;
    CPDFPdf placed;
    ASSERT_TRUE(placed.OpenDoc(folder.file("source.pdf").c_str(), 0));
    placed.SetPDFDoc(shown.Wrapper());
    placed.SetPDFMatrix(&matrix);
    placed.SetUndo(true);
    // A line width of 1 gives each placement a border stream, which counts among the records
    // below.
    placed.SetLineWidth(1);
    ASSERT_TRUE(placed.SetSourcePageNum(0));
    ASSERT_TRUE(placed.CreatePageContent(0));
    ASSERT_TRUE(placed.InsertResources());
    // Page 1 gets two placements, so the undo has to take back two placements on one page.
    for (int page : {0, 1, 1})
        ASSERT_TRUE(placed.Insert(page));
    // The copy of the resources; the form's own copy of them, as they were
    // a direct dictionary (one form serves the three placements); then per
    // placement the form's name, the graphics state and two streams.
    EXPECT_EQ(shown.Records(), 1 + 1 + 3 * 4);
    // The snapshot has changed, so the comparisons after UndoAll show a real restore.
    ASSERT_NE(shown.Snapshot(1), original1);

    EXPECT_EQ(shown.UndoAll(), 0);
    EXPECT_EQ(shown.Snapshot(0), original0);
    EXPECT_EQ(shown.Snapshot(1), original1);
}

TEST_F(PlacedPage, ThePlacementStartsFromThePageAsDisplayed)
{
    // Source pages whose crop box does not start at the origin, one of
    // them turned a quarter: each shows one word near its displayed
    // lower-left corner.
    HandMadeSource source;
    for (int rotation : {0, 90}) {
        const host::CosObj page = source.AddPage(fixedRect(0, 0, 400, 400));
        // The crop box shows the middle 200 by 200 of the 400 by 400 page, starting at (100, 100).
        host::setPageBox(host::acquirePage(source.doc, rotation / 90), host::PageBox::Crop, fixedRect(100, 100, 300, 300));
        // Index rotation / 90 is the page just added: 0 for the upright page, 1 for the turned
        // one.
        host::setPageRotation(host::acquirePage(source.doc, rotation / 90), rotation);
        // Upright on the displayed page: turned back against the rotation.
        const std::string show = rotation == 0 ? "BT /F1 20 Tf 110 110 Td (Corner) Tj ET"
                                               : "BT /F1 20 Tf 0 1 -1 0 290 110 Tm (Corner) Tj ET";
        host::cosDictPut(page, "Contents", source.Stream(show));
        const host::CosObj font = host::cosNewDict(source.cos, false);
        host::cosDictPut(font, "Type", host::cosNewName(source.cos, false, host::atomFromString("Font")));
        host::cosDictPut(font, "Subtype", host::cosNewName(source.cos, false, host::atomFromString("Type1")));
        host::cosDictPut(font, "BaseFont", host::cosNewName(source.cos, false, host::atomFromString("Helvetica")));
        const host::CosObj fonts = host::cosNewDict(source.cos, false);
        host::cosDictPut(fonts, "F1", font);
        const host::CosObj resources = host::cosNewDict(source.cos, false);
        host::cosDictPut(resources, "Font", fonts);
        // A Helvetica Type1 font under the name F1, for the Tf in the content.
        host::cosDictPut(page, "Resources", resources);
    }
    source.Save(folder.file("cropped.pdf"));
    for (int sourcePage : {0, 1}) {
        // A fresh one-page target for each source page, so the first placement cannot affect the
        // second check.
        OpenTarget(testsupport::PdfBuilder().labelPrefix("Target").pages(1));
        CPDFPdf placed;
        Prepare(placed, folder.file("cropped.pdf"), sourcePage);
        matrix.SetScale(0.5, 0.5);
        matrix.SetJustify(0, 1); // left, bottom
        matrix.SetPlace(50, 60);
        ASSERT_TRUE(placed.Insert(0));
        const testsupport::PageWords words = testsupport::pdfWordBoxes(Save("cropped-placed.pdf"), 1);
        const auto corner = std::find_if(words.words.begin(), words.words.end(),
                                         [](const testsupport::WordBox& word) { return word.text == "Corner"; });
        ASSERT_NE(corner, words.words.end()) << sourcePage;
        // 10 points into the displayed page, at half size, from (50, 60).
        EXPECT_NEAR(corner->xMin, 55, 1.5) << sourcePage;
        // words.height - yMax turns the top-down box into a bottom-up y: 60 + 10 × 0.5 = 65.
        EXPECT_NEAR(words.height - corner->yMax, 65, 3) << sourcePage;
        // The width limit checks that the half scale applied to the text as well as to its
        // position.
        EXPECT_LT(corner->xMax - corner->xMin, 40) << sourcePage;
    }
}

TEST_F(PlacedPage, ALinkCoversThePlacedPage)
{
    CPDFAction toPage(target);
    ASSERT_TRUE(toPage.CreateGoTo(2));
    CPDFPdf placed;
    Prepare(placed, folder.file("source.pdf"));
    // With an action set, Insert also adds a link annotation over the placement.
    placed.SetPDFAction(&toPage);
    matrix.SetScale(0.25, 0.25);
    matrix.SetPlace(10, 20);
    ASSERT_TRUE(placed.Insert(1));
    const host::PDPage page = host::acquirePage(target, 1);
    ASSERT_EQ(host::annotCount(page), 1);
    // The source's 612 by 792 page at quarter scale is 153 by 198, placed at (10, 20).
    EXPECT_EQ(host::annotRect(host::annotAt(page, 0)), fixedRect(10, 20, 10 + 153, 20 + 198));
}

TEST_F(PlacedPage, EachPreparedPageKeepsItsOwnForm)
{
    CPDFPdf placed;
    Prepare(placed, folder.file("source.pdf"), 0);
    ASSERT_TRUE(placed.Insert(0));
    // Preparing source page 1 on the same writer makes a second form for it.
    ASSERT_TRUE(placed.SetSourcePageNum(1));
    ASSERT_TRUE(placed.CreatePageContent(1));
    ASSERT_TRUE(placed.InsertResources());
    ASSERT_TRUE(placed.Insert(1));
    // Switching back to page 0 without CreatePageContent or InsertResources reuses the form
    // prepared for page 0.
    ASSERT_TRUE(placed.SetSourcePageNum(0));
    ASSERT_TRUE(placed.Insert(2));
    const std::string path = Save("both.pdf");
    // The placed text comes before the target page's own text.
    EXPECT_EQ(testsupport::pdfText(path, 1, 1), "Source1 Target1");
    EXPECT_EQ(testsupport::pdfText(path, 2, 2), "Source2 Target2");
    EXPECT_EQ(testsupport::pdfText(path, 3, 3), "Source1 Target3");
}

// The content goes into the form as the source stores it: the same bytes
// under the same filters, never decoded on the way.
TEST_F(PlacedPage, TheContentGoesInAsStored)
{
    HandMadeSource source;
    const host::CosObj page = source.AddPage();
    const std::string drawing = "0 0 m 150 80 l S\n";
    const host::CosObj attributes = host::cosNewDict(source.cos, false);
    // An ASCIIHexDecode filter on the source stream, so the raw bytes and the decoded bytes
    // differ.
    host::cosDictPut(attributes, "Filter", host::cosNewName(source.cos, false, host::atomFromString("ASCIIHexDecode")));
    std::string hex;
    for (const unsigned char c : drawing) {
        static const char digits[] = "0123456789ABCDEF";
        // Each byte becomes two hex digits, high half first.
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    // '>' ends ASCIIHex data.
    hex += ">";
    host::cosDictPut(page, "Contents", host::cosNewStream(source.cos, hex, attributes));
    host::cosDictPut(page, "Resources", host::cosNewDict(source.cos, false));
    source.Save(folder.file("hex.pdf"));
    // What the saved source holds.
    const host::PDDoc saved = host::openDocument(host::ASPathName(folder.file("hex.pdf")));
    const host::CosObj stored = host::cosDictGet(host::acquirePage(saved, 0).dict(), "Contents");
    const std::string raw = host::cosStreamData(stored, host::CosStreamMode::Raw);
    const std::string filter =
        host::atomToString(host::cosNameValue(host::cosDictGet(host::cosStreamAttributes(stored), "Filter")));
    // The document is closed before CPDFPdf opens the same file.
    host::closeDocument(saved);

    CPDFPdf placed;
    Prepare(placed, folder.file("hex.pdf"));
    ASSERT_TRUE(placed.Insert(0));
    const host::CosObj form = host::cosDictGet(Category(PageDict(0), "XObject"), "NxX0");
    EXPECT_EQ(host::cosStreamData(form, host::CosStreamMode::Raw), raw);
    EXPECT_EQ(host::atomToString(host::cosNameValue(host::cosDictGet(host::cosStreamAttributes(form), "Filter"))),
              filter);
    // The form still decodes to the original drawing.
    EXPECT_EQ(host::cosStreamData(form, host::CosStreamMode::Decoded), drawing);
}
