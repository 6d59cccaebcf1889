// Pages: access by number, boxes with inheritance and defaults, rotation,
// the page matrices, and adding, deleting and moving pages.
#include <gtest/gtest.h>

#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/page_readable.h"
#include "pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;
using pdtest::labelsOf;
using pdtest::rect;

namespace {

// Each call parses the builder's bytes into a new in-memory document named "fixture", so every
// test case starts from its own copy.
PDDoc fixture(const testsupport::PdfBuilder& builder)
{
    return openDocumentFromMemory(builder.bytes(), "fixture");
}

// Turns a literal list into the vector of strings that labelsOf returns, so expected page orders
// can be written inline.
std::vector<std::string> labels(std::initializer_list<const char*> names)
{
    return std::vector<std::string>(names.begin(), names.end());
}

TEST(PdPageTest, PagesAreAcquiredByNumberAndKnowTheirNumber)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(3));
    EXPECT_EQ(pageCount(doc), 3);
    // Valid numbers run from 0 to count - 1. With three pages, -1, 3 (equal to the count) and 1000
    // must all throw PDPageRange rather than clamp.
    for (int bad : {-1, 3, 1000}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(codeOf([&] { acquirePage(doc, bad); }), errors::PDPageRange);
    }
    PDPage page = acquirePage(doc, 2);
    EXPECT_EQ(pageNumber(page), 2);
    EXPECT_EQ(pageNumberOfDict(doc, page.dict()), 2);
    EXPECT_EQ(pageFromDict(doc, page.dict()), page);
    // The catalog is a dictionary but not a page. Looking up its number answers -1, while turning
    // it into a page throws PDPageRange.
    EXPECT_EQ(pageNumberOfDict(doc, documentCatalog(doc)), -1);
    EXPECT_EQ(codeOf([&] { pageFromDict(doc, documentCatalog(doc)); }), errors::PDPageRange);
    releasePage(page);
    // Releasing the page empties the handle itself.
    EXPECT_TRUE(page.isNull());
}

TEST(PdPageTest, PagesWhoseContentCannotBeReadAreNamed)
{
    const std::string intact = testsupport::PdfBuilder().pages(3).bytes();
    PDDoc whole = openDocumentFromMemory(intact, "intact");
    EXPECT_EQ(unreadablePages(whole, {0, 1, 2}), std::vector<int>{});

    // Only page 1's content is damaged. Pages 0 and 2 stay intact, so any answer naming them would
    // be wrong.
    PDDoc damaged = openDocumentFromMemory(testsupport::withUnreadablePageContents(intact, 1), "damaged");
    ASSERT_EQ(pageCount(damaged), 3) << "the page itself is still found";
    // The pages asked may repeat and come in any order. Page 1 is still named once, and the intact
    // pages are not named.
    EXPECT_EQ(unreadablePages(damaged, {2, 1, 1, 0}), std::vector<int>{1});
    EXPECT_EQ(unreadablePages(damaged, {0, 2}), std::vector<int>{});
    EXPECT_EQ(codeOf([&] { unreadablePages(damaged, {3}); }), errors::PDPageRange);

    // A page with nothing to show is not a damaged one.
    PDDoc made = createDocument();
    // A new page has no content stream at all. This must count as empty, not unreadable.
    createPage(made, BeforeFirstPage, rect(0, 0, 200, 200));
    EXPECT_EQ(unreadablePages(made, {0}), std::vector<int>{});
}

// Damage qpdf reads past with a warning leaves the page readable, as other
// readers read it; a page without content is an empty page; content that
// is gone or does not decode is named with why, every time it is asked.
TEST(PdPageTest, DamageARecoveringReaderReadsPastLeavesThePageReadable)
{
    // Each case pairs a damaged file with the start of the reason expected. An empty reason means
    // the page must not be named.
    struct Case {
        testsupport::DamagedFile file;
        std::string reason;
    };
    std::vector<Case> cases;
    for (auto& file : testsupport::recoverablyDamagedPdfs("Recovered"))
        cases.push_back({file, ""});
    for (auto& file : testsupport::contentlessPdfs())
        cases.push_back({file, ""});
    // The first unreadable file holds content that fails to decode. The second lacks the content
    // object.
    const auto unreadable = testsupport::unreadablyDamagedPdfs("Lost");
    cases.push_back({unreadable.at(0), "its content could not be decoded"});
    cases.push_back({unreadable.at(1), "its content is missing from the file"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.fault);
        PDDoc doc = openDocumentFromMemory(c.file.bytes, "damaged");
        ASSERT_EQ(pageCount(doc), 1);
        // Asking twice checks that the answer does not change once the page has been looked at.
        for (int look = 0; look < 2; ++look) {
            const std::vector<UnreadablePage> found = unreadablePageReasons(doc, {0});
            if (c.reason.empty()) {
                EXPECT_TRUE(found.empty()) << found.front().reason;
            } else {
                ASSERT_EQ(found.size(), 1u) << "look " << look;
                // Only the leading part of the reason is compared, so any detail after it may
                // vary.
                EXPECT_EQ(found[0].reason.substr(0, c.reason.size()), c.reason);
            }
        }
        closeDocument(doc);
    }
}

// Content that inflates beyond the caller's bound is named as too large,
// after decoding no more than the bound.
TEST(PdPageTest, ContentBeyondTheBoundIsNamedTooLarge)
{
    // The content is 3 MB of spaces (3,145,728 bytes) followed by a short path. The stream gets an
    // empty dictionary, so no filter applies and the decoded size equals the stored size.
    const std::string content(3 * 1024 * 1024, ' ');
    PDDoc doc = createDocument();
    createPage(doc, BeforeFirstPage, rect(0, 0, 200, 200));
    // This second page goes before the first one, so the large page ends up at index 0 and the
    // small one at index 1.
    PDPage page = createPage(doc, BeforeFirstPage, rect(0, 0, 200, 200));
    cosDictPut(page.dict(), "Contents", cosNewStream(cosDocOf(doc), content + "0 0 m 10 10 l S", cosNewDict(cosDocOf(doc), false)));
    // With no bound given, size alone does not make a page unreadable.
    EXPECT_TRUE(unreadablePageReasons(doc, {0, 1}).empty());
    // The page after the large one is judged on its own.
    const std::vector<UnreadablePage> bounded = unreadablePageReasons(doc, {0, 1}, 2 * 1024 * 1024);
    ASSERT_EQ(bounded.size(), 1u);
    EXPECT_EQ(bounded[0].index, 0);
    EXPECT_EQ(bounded[0].reason, "its content inflates to more than 2 MB");
    // A 4 MB bound lies above the content's 3 MB plus its few bytes of path, so nothing is named.
    EXPECT_TRUE(unreadablePageReasons(doc, {0, 1}, 4 * 1024 * 1024).empty());
}

TEST(PdPageTest, BoxesFollowInheritanceAndDefaults)
{
    // Page 2 has no media box of its own and takes the root's 500x450. Page 1's art box is given
    // with its corners swapped.
    PDDoc doc = fixture(testsupport::PdfBuilder()
                            .page(600, 800)
                            .box("CropBox", 10, 20, 590, 780)
                            .page(300, 400)
                            .box("TrimBox", 5, 5, 295, 395)
                            .box("ArtBox", 250, 350, 50, 50) // given upside down
                            .inheritingPage()
                            .rootMediaBox(500, 450)
                            .treeFanout(2));
    struct Case {
        int page;
        PageBox box;
        ASFixedRect expected;
    };
    // Bleed, trim and art boxes fall back to the crop box, and the crop box falls back to the
    // media box. The swapped art box comes back normalised with its low corner first: 50,50 to
    // 250,350.
    const Case cases[] = {
        {0, PageBox::Media, rect(0, 0, 600, 800)},
        {0, PageBox::Crop, rect(10, 20, 590, 780)},
        {0, PageBox::Bleed, rect(10, 20, 590, 780)},
        {0, PageBox::Trim, rect(10, 20, 590, 780)},
        {0, PageBox::Art, rect(10, 20, 590, 780)},
        {1, PageBox::Crop, rect(0, 0, 300, 400)},
        {1, PageBox::Trim, rect(5, 5, 295, 395)},
        {1, PageBox::Bleed, rect(0, 0, 300, 400)},
        {1, PageBox::Art, rect(50, 50, 250, 350)},
        {2, PageBox::Media, rect(0, 0, 500, 450)},
        {2, PageBox::Crop, rect(0, 0, 500, 450)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page) + " box " + std::to_string(static_cast<int>(c.box)));
        EXPECT_EQ(pageBox(acquirePage(doc, c.page), c.box), c.expected);
    }
    // With no media box anywhere a page is US Letter.
    PDDoc bare = createDocument();
    PDPage page = createPage(bare, AfterLastPage, rect(0, 0, 10, 10));
    cosDictRemove(page.dict(), "MediaBox");
    // With no media box on the page or in the tree, the default is 612x792 points, which is 8.5 by
    // 11 inches at 72 points per inch.
    EXPECT_EQ(pageBox(page, PageBox::Media), rect(0, 0, 612, 792));

    setPageBox(acquirePage(doc, 1), PageBox::Trim, rect(1, 2, 3, 4));
    EXPECT_EQ(pageBox(acquirePage(doc, 1), PageBox::Trim), rect(1, 2, 3, 4));
    // Setting page 1's trim box leaves its crop box, which still falls back to the media box,
    // unchanged.
    EXPECT_EQ(pageBox(acquirePage(doc, 1), PageBox::Crop), rect(0, 0, 300, 400));
}

TEST(PdPageTest, RotationIsInheritedAndNormalised)
{
    // The rotations given are -90, 450 and 45; the fourth page has none and inherits the root's
    // 180.
    PDDoc doc = fixture(testsupport::PdfBuilder().page(100, 100, -90).page(100, 100, 450).page(100, 100, 45).inheritingPage().rootRotation(180).rootMediaBox(100, 100));
    // Rotations are reduced to 0–270: -90 reads as 270 and 450 as 90. A value of 45 is not a
    // multiple of 90 and reads as 0.
    EXPECT_EQ(pageRotation(acquirePage(doc, 0)), 270);
    EXPECT_EQ(pageRotation(acquirePage(doc, 1)), 90);
    EXPECT_EQ(pageRotation(acquirePage(doc, 2)), 0);
    EXPECT_EQ(pageRotation(acquirePage(doc, 3)), 180);
    setPageRotation(acquirePage(doc, 3), -90);
    EXPECT_EQ(pageRotation(acquirePage(doc, 3)), 270);
    // A non-multiple of 90 is read as 0 but refused when set.
    EXPECT_EQ(codeOf([&] { setPageRotation(acquirePage(doc, 0), 45); }), errors::BadParameter);
}

TEST(PdPageTest, MatricesPutTheDisplayedPageAtTheOrigin)
{
    // Crop box 10..210 wide, 20..320 high; each case names the crop corner
    // shown at the displayed page's bottom left and at its top left.
    struct Case {
        int rotation;
        ASFixedPoint bottomLeft;
        ASFixedPoint topLeft;
        double displayedWidth;
        double displayedHeight;
    };
    // Converts double coordinates to fixed point so points compare exactly with what the matrices
    // give.
    const auto point = [](double h, double v) { return ASFixedPoint{fixedFromDouble(h), fixedFromDouble(v)}; };
    const Case cases[] = {
        {0, point(10, 20), point(10, 320), 200, 300},
        {90, point(210, 20), point(10, 20), 300, 200},
        {180, point(210, 320), point(210, 20), 200, 300},
        {270, point(10, 320), point(210, 320), 300, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        PDDoc doc = fixture(testsupport::PdfBuilder().page(400, 400, c.rotation).box("CropBox", 10, 20, 210, 320));
        PDPage page = acquirePage(doc, 0);
        // The default matrix maps the crop box, rotated as displayed, onto 0..width by 0..height
        // with y pointing up. At rotation 0, corner (10,20) goes to (0,0) and (10,320) to (0,300).
        const ASFixedMatrix standard = pageDefaultMatrix(page);
        EXPECT_EQ(fixedMatrixTransform(standard, c.bottomLeft), point(0, 0));
        EXPECT_EQ(fixedMatrixTransform(standard, c.topLeft), point(0, c.displayedHeight));
        const ASFixedRect shown = fixedMatrixTransformRect(standard, pageBox(page, PageBox::Crop));
        EXPECT_EQ(shown, rect(0, 0, c.displayedWidth, c.displayedHeight));

        // The flipped matrix points y downward, so the crop corner shown at top left goes to the
        // origin. The bottom-left corner lands at (0, displayed height).
        const ASFixedMatrix flipped = pageFlippedMatrix(page);
        EXPECT_EQ(fixedMatrixTransform(flipped, c.topLeft), point(0, 0));
        EXPECT_EQ(fixedMatrixTransform(flipped, c.bottomLeft), point(0, c.displayedHeight));
    }
}

TEST(PdPageTest, NewPagesGoAfterTheIndexGiven)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2));
    // Page order traced: BeforeFirstPage gives [new, P1, P2]; AfterLastPage adds one at the end;
    // index 1 then places the new page after P1, at position 2. That yields [new, P1, new, P2,
    // new], and new pages have empty labels.
    createPage(doc, BeforeFirstPage, rect(0, 0, 100, 100));
    createPage(doc, AfterLastPage, rect(0, 0, 200, 200));
    PDPage middle = createPage(doc, 1, rect(0, 0, 300, 150));
    EXPECT_EQ(pageCount(doc), 5);
    EXPECT_EQ(pageNumber(middle), 2);
    EXPECT_EQ(labelsOf(doc), labels({"", "Page1", "", "Page2", ""}));
    EXPECT_EQ(pageBox(acquirePage(doc, 0), PageBox::Media), rect(0, 0, 100, 100));
    EXPECT_EQ(pageBox(middle, PageBox::Media), rect(0, 0, 300, 150));
    EXPECT_EQ(pageBox(acquirePage(doc, 4), PageBox::Media), rect(0, 0, 200, 200));
    // With five pages the index must lie between 0 and 4, so 5 is refused.
    EXPECT_EQ(codeOf([&] { createPage(doc, 5, rect(0, 0, 1, 1)); }), errors::PDPageRange);

    PDDoc empty = createDocument();
    // AfterLastPage also works on a document with no pages yet.
    createPage(empty, AfterLastPage, rect(0, 0, 10, 10));
    EXPECT_EQ(pageCount(empty), 1);
}

// Each page is asked its number after every change, so that the numbers
// known from before the change are what a wrong answer would come from.
TEST(PdPageTest, PagesKnowTheirNumbersAfterEveryKindOfChange)
{
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2));
    // The order vector mirrors where each page should be, and it is updated alongside every change
    // to the document.
    std::vector<PDPage> order = {acquirePage(doc, 0), acquirePage(doc, 1)};
    const auto expectOrder = [&](const char* step) {
        ASSERT_EQ(pageCount(doc), static_cast<int>(order.size())) << step;
        for (size_t index = 0; index < order.size(); ++index)
            EXPECT_EQ(pageNumberOfDict(doc, order[index].dict()), static_cast<int>(index)) << step << ", page " << index;
    };
    expectOrder("as opened");
    order.push_back(createPage(doc, AfterLastPage, rect(0, 0, 10, 10)));
    expectOrder("one added behind the last");
    // With three pages, index 2 is the last page, so the new page goes to the end.
    order.push_back(createPage(doc, 2, rect(0, 0, 10, 10)));
    expectOrder("one added after the last by its index");
    order.insert(order.begin(), createPage(doc, BeforeFirstPage, rect(0, 0, 10, 10)));
    expectOrder("one added before the first");
    // After index 1 means position 2, so the vector takes it at begin() + 2.
    order.insert(order.begin() + 2, createPage(doc, 1, rect(0, 0, 10, 10)));
    expectOrder("one added in the middle");
    // The two inserted pages land at the end. They are fetched by the positions just past the
    // vector's current size.
    insertPages(doc, AfterLastPage, fixture(testsupport::PdfBuilder().pages(2)), 0, 2, 0);
    order.push_back(acquirePage(doc, static_cast<int>(order.size())));
    order.push_back(acquirePage(doc, static_cast<int>(order.size())));
    expectOrder("two inserted behind the last");
    // The range is inclusive: first 0 to last 0 deletes exactly one page.
    deletePages(doc, 0, 0);
    order.erase(order.begin());
    expectOrder("the first deleted");
    order.push_back(createPage(doc, AfterLastPage, rect(0, 0, 10, 10)));
    expectOrder("one added behind the last after a deletion");
}

TEST(PdPageTest, DeletingPagesKeepsTheOthersWhole)
{
    testsupport::ScratchFolder folder;
    // A nested tree with inherited resources and media box: deleting many
    // pages rebuilds the tree, deleting few removes them one by one.
    auto build = [] {
        testsupport::PdfBuilder builder;
        // Forty pages take their resources and a 300x300 media box from the tree. A fanout of 5
        // puts them under intermediate nodes.
        builder.inheritedResources().rootMediaBox(300, 300).treeFanout(5);
        for (int index = 0; index < 40; ++index)
            builder.inheritingPage();
        return fixture(builder);
    };
    struct Case {
        int first;
        int last;
        int expectedCount;
        const char* firstLeft;
    };
    // Ranges are inclusive. Deleting 0–29 removes 30 pages and leaves Page31 through Page40.
    // Deleting 1–38 leaves only Page1 and Page40.
    for (const Case& c : {Case{0, 0, 39, "Page2"}, Case{3, 5, 37, "Page1"}, Case{0, 29, 10, "Page31"}, Case{1, 38, 2, "Page1"}}) {
        SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
        PDDoc doc = build();
        deletePages(doc, c.first, c.last);
        ASSERT_EQ(pageCount(doc), c.expectedCount);
        EXPECT_EQ(labelsOf(doc).front(), c.firstLeft);
        EXPECT_EQ(pageNumber(acquirePage(doc, c.expectedCount - 1)), c.expectedCount - 1);
        const std::string path = folder.file("deleted.pdf");
        saveDocument(doc, ASPathName(path), saveflags::Full);
        EXPECT_TRUE(testsupport::qpdfCheck(path));
        EXPECT_EQ(testsupport::pdfInfoPages(path), c.expectedCount);
        // pdfText counts pages from 1, so the last page is numbered expectedCount. Its text must
        // still come out through the inherited font.
        EXPECT_EQ(testsupport::pdfText(path, c.expectedCount, c.expectedCount), labelsOf(doc).back())
            << "the last page still shows its text with its inherited font";
        PDDoc reread = openDocument(ASPathName(path));
        // After saving and reading back, the first page still finds the inherited 300x300 media
        // box.
        EXPECT_EQ(pageBox(acquirePage(reread, 0), PageBox::Media), rect(0, 0, 300, 300));
    }
    // Page edits after a rebuild still land where they should.
    PDDoc rebuilt = build();
    // Deleting 2–35 removes 34 of the 40 pages and leaves six.
    deletePages(rebuilt, 2, 35);
    ASSERT_EQ(labelsOf(rebuilt), labels({"Page1", "Page2", "Page37", "Page38", "Page39", "Page40"}));
    // Traced order: the new page goes after Page37, giving [P1, P2, P37, new, P38, P39, P40]. The
    // move puts Page39 first, then the delete removes Page1 at index 1.
    createPage(rebuilt, 2, rect(0, 0, 50, 50));
    movePage(rebuilt, BeforeFirstPage, 5);
    deletePages(rebuilt, 1, 1);
    EXPECT_EQ(labelsOf(rebuilt), labels({"Page39", "Page2", "Page37", "", "Page38", "Page40"}));
    EXPECT_EQ(pageNumber(acquirePage(rebuilt, 4)), 4);

    PDDoc doc = build();
    // Refused ranges: a negative first page, first after last, and a last page equal to the count.
    for (auto range : {std::pair{-1, 0}, std::pair{2, 1}, std::pair{0, 40}}) {
        EXPECT_EQ(codeOf([&] { deletePages(doc, range.first, range.second); }), errors::PDPageRange);
    }
    // Deleting every page is allowed and leaves an empty document.
    deletePages(doc, 0, 39);
    EXPECT_EQ(pageCount(doc), 0);
}

TEST(PdPageTest, MovingAPageCountsIndexesFromBeforeTheMove)
{
    struct Case {
        int after;
        int page;
        std::vector<std::string> expected;
    };
    // Indexes refer to the order before the move. Moving page 1 after itself or after page 0
    // leaves the order as it was.
    const Case cases[] = {
        {2, 0, labels({"Page2", "Page3", "Page1", "Page4"})},  // forward: ends at after
        {0, 3, labels({"Page1", "Page4", "Page2", "Page3"})},  // back: ends at after + 1
        {BeforeFirstPage, 2, labels({"Page3", "Page1", "Page2", "Page4"})},
        {AfterLastPage, 0, labels({"Page2", "Page3", "Page4", "Page1"})},
        {1, 1, labels({"Page1", "Page2", "Page3", "Page4"})},
        {0, 1, labels({"Page1", "Page2", "Page3", "Page4"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.after) + " " + std::to_string(c.page));
        PDDoc doc = fixture(testsupport::PdfBuilder().pages(4));
        movePage(doc, c.after, c.page);
        EXPECT_EQ(labelsOf(doc), c.expected);
    }

    // Fronts and backs (labels count every page): F B F B F B becomes
    // F F F B B B, then F F F with the backs reversed.
    PDDoc sheets = fixture(testsupport::PdfBuilder()
                               .labelPrefix("F").page().labelPrefix("B").page()
                               .labelPrefix("F").page().labelPrefix("B").page()
                               .labelPrefix("F").page().labelPrefix("B").page());
    // Traced order: [F1, B2, F3, B4, F5, B6]. Moving F3 after index 0 and then F5 after index 1
    // gives [F1, F3, F5, B2, B4, B6].
    movePage(sheets, 0, 2);
    movePage(sheets, 1, 4);
    EXPECT_EQ(labelsOf(sheets), labels({"F1", "F3", "F5", "B2", "B4", "B6"}));
    // Moving B6 after index 2 and then B4 after index 3 reverses the backs: [F1, F3, F5, B6, B4,
    // B2].
    movePage(sheets, 2, 5);
    movePage(sheets, 3, 5);
    EXPECT_EQ(labelsOf(sheets), labels({"F1", "F3", "F5", "B6", "B4", "B2"}));

    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2));
    // With two pages, 2 is out of range both as the page moved and as the index to move after.
    EXPECT_EQ(codeOf([&] { movePage(doc, 0, 2); }), errors::PDPageRange);
    EXPECT_EQ(codeOf([&] { movePage(doc, 2, 0); }), errors::PDPageRange);
}

TEST(PdPageTest, ADirectResourcesDictionaryChangedThroughAPageIsSaved)
{
    testsupport::ScratchFolder folder;
    PDDoc doc = fixture(testsupport::PdfBuilder().pages(2));
    PDPage page = acquirePage(doc, 1);
    // The page's resources sit directly inside the page dictionary, not as an object of their own.
    // Changes to them can reach the file only through the page.
    CosObj resources = cosDictGet(page.dict(), "Resources");
    ASSERT_FALSE(cosIsIndirect(resources));
    CosDoc cos = cosDocOf(doc);
    // The graphics state is an indirect object, while the ExtGState dictionary holding it is
    // direct.
    CosObj state = cosNewDict(cos, true);
    cosDictPut(state, "CA", cosNewFixed(cos, false, FixedHalf));
    CosObj states = cosNewDict(cos, false);
    cosDictPut(states, "GS1", state);
    cosDictPut(resources, "ExtGState", states);
    // Clearing the flag first means the check below can only pass because of the notification.
    clearDocumentFlags(doc, docflags::NeedsSave);
    notifyPageContentsChanged(page);
    EXPECT_TRUE(documentFlags(doc) & docflags::NeedsSave);

    saveDocument(doc, ASPathName(folder.file("res.pdf")), saveflags::Full);
    PDDoc reread = openDocument(ASPathName(folder.file("res.pdf")));
    // The graphics state is found again through the reread page's direct resources, with its
    // opacity of one half.
    CosObj saved = cosDictGet(cosDictGet(cosDictGet(acquirePage(reread, 1).dict(), "Resources"), "ExtGState"), "GS1");
    EXPECT_EQ(cosFixedValue(cosDictGet(saved, "CA")), FixedHalf);
    // The font that was already in the resources survives, so adding ExtGState did not replace the
    // dictionary.
    EXPECT_TRUE(cosDictKnown(cosDictGet(acquirePage(reread, 1).dict(), "Resources"), "Font"));
}

} // namespace
