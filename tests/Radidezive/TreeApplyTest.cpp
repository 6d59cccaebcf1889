// Applying a bookmark tree kept in a cabinet as a scratch PDF.
#include <gtest/gtest.h>

#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "host/outlines.h"

using namespace bmktest;

namespace {

// A cabinet whose scratch tree is X(x1) Y, going to pages 2, 3 and 4.
std::unique_ptr<host::ASCab> TreeCab(const testsupport::ScratchFolder& folder, bool empty = false)
{
    // Five pages, so that page indices 2 to 4 exist; the third argument of bookmark puts x1 one
    // level down, under X.
    testsupport::PdfBuilder builder;
    builder.pages(5);
    if (!empty)
        builder.bookmark("X", 2).bookmark("x1", 3, 1).bookmark("Ωmega", 4);
    builder.write(folder.file("tree.pdf"));
    const host::PDDoc scratch = host::openDocument(host::ASPathName(folder.file("tree.pdf")));
    auto cab = Cab();
    // The scratch document is closed before any test uses the cabinet, so the tests rely on the
    // cabinet's kPITreePDF entry standing on its own.
    EXPECT_TRUE(ASCabPutPDF(cab.get(), kPITreePDF, scratch));
    host::closeDocument(scratch);
    return cab;
}

// mode goes under kPITreeInsertion; putCollapse also writes kPITreeColapse as false, which the
// loop below checks through X's count.
struct ModeCase {
    int mode;
    bool putCollapse;
    const char* shape;
};

class ApplyModes : public ::testing::TestWithParam<ModeCase> {};

TEST_P(ApplyModes, TheTreeGoesWhereTheModeSays)
{
    const ModeCase& c = GetParam();
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(6).bookmark("A", 0).bookmark("B", 1), folder.file("in.pdf"));
    auto cab = TreeCab(folder);
    cab->putInteger(kPITreeInsertion, c.mode);
    if (c.putCollapse)
        cab->putBoolean(kPITreeColapse, false);
    ASSERT_TRUE(CreateAPIBookmarkTree(cab.get(), pdf.doc()));
    const std::vector<outlinetest::Item> items = pdf.SavedOutline();
    EXPECT_EQ(outlinetest::Shape(items), c.shape);
    for (const outlinetest::Item& item : items) {
        if (item.title == "X") {
            EXPECT_EQ(item.page, 2);
            // A PDF outline count is positive for an open item and negative for a closed one: X
            // has one child, so the count is 1 when collapsing was turned off and -1 otherwise.
            EXPECT_EQ(item.count, c.putCollapse ? 1 : -1);
            EXPECT_EQ(item.kids.at(0).page, 3);
        }
        if (item.title == "Ωmega")
            EXPECT_EQ(item.page, 4);
    }
}

// As the shapes show, 0 replaces the outline with the tree, 1 appends it, 2 puts it before the
// existing bookmarks, and 3 and -1 append as 1 does.
INSTANTIATE_TEST_SUITE_P(Modes, ApplyModes,
                         ::testing::Values(ModeCase{0, false, "X(x1) Ωmega"}, ModeCase{1, false, "A B X(x1) Ωmega"},
                                           ModeCase{2, true, "X(x1) Ωmega A B"}, ModeCase{3, false, "A B X(x1) Ωmega"},
                                           ModeCase{-1, false, "A B X(x1) Ωmega"}));

// Mode 2 with nothing to go before gives the tree alone.
TEST(ApplyTree, BeforeOnADocumentWithoutBookmarksAppends)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(6), folder.file("in.pdf"));
    auto cab = TreeCab(folder);
    cab->putInteger(kPITreeInsertion, 2);
    ASSERT_TRUE(CreateAPIBookmarkTree(cab.get(), pdf.doc()));
    EXPECT_EQ(pdf.SavedShape(), "X(x1) Ωmega");
}

TEST(ApplyTree, NoScratchDocumentKeepsEveryBookmarkAndAnEmptyTreeOverwrites)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(6).bookmark("A", 0).bookmark("B", 1), folder.file("in.pdf"));
    auto none = Cab();
    none->putInteger(kPITreeInsertion, 0);
    // Without kPITreePDF the call fails and both existing bookmarks stay.
    EXPECT_FALSE(CreateAPIBookmarkTree(none.get(), pdf.doc()));
    EXPECT_EQ(pdf.SavedShape(), "A B");
    auto empty = TreeCab(folder, true);
    // The empty tree's cabinet carries no insertion mode, and its tree replaces the outline,
    // leaving no bookmark.
    EXPECT_TRUE(CreateAPIBookmarkTree(empty.get(), pdf.doc()));
    EXPECT_EQ(pdf.SavedShape(), "");
}

} // namespace

namespace {

TEST(ApplyTree, BookmarksOnNamedDestinationsStillLandOnTheirPages)
{
    testsupport::ScratchFolder folder;
    // Each item is a title, a page and extra entries for its dictionary: Named points through the
    // string destination "there", and Action through a go-to that names "elsewhere".
    WriteOutline(folder.file("in.pdf"), 6,
                 {{"Named", 0, "/Dest (there)"}, {"Action", 0, "/A << /S /GoTo /D /elsewhere >>"}},
                 [](QPDF& pdf) {
                     std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
                     // A name-tree leaf: /Names alternates a key and its value, here "there"
                     // leading to the fifth page.
                     QPDFObjectHandle names = QPDFObjectHandle::newArray();
                     names.appendItem(QPDFObjectHandle::newString("there"));
                     names.appendItem(QPDFObjectHandle::newArray({pages[4], QPDFObjectHandle::newName("/Fit")}));
                     QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
                     tree.replaceKey("/Names", names);
                     QPDFObjectHandle catalogNames = QPDFObjectHandle::newDictionary();
                     catalogNames.replaceKey("/Dests", tree);
                     pdf.getRoot().replaceKey("/Names", catalogNames);
                     // The catalog's /Dests dictionary, the older way to name a destination, sends
                     // "elsewhere" to the sixth page.
                     QPDFObjectHandle dests = QPDFObjectHandle::newDictionary();
                     dests.replaceKey("/elsewhere", QPDFObjectHandle::newArray({pages[5], QPDFObjectHandle::newName("/Fit")}));
                     pdf.getRoot().replaceKey("/Dests", dests);
                 });
    OpenPdf pdf(folder.file("in.pdf"));
    auto cab = TreeCab(folder);
    cab->putInteger(kPITreeInsertion, kTreeAfter);
    ASSERT_TRUE(CreateAPIBookmarkTree(cab.get(), pdf.doc()));
    const std::vector<outlinetest::Item> items = pdf.SavedOutline();
    ASSERT_EQ(outlinetest::Shape(items), "Named Action X(x1) Ωmega");
    // Both still resolve after the tree is added: "there" to page 4 and "elsewhere" to page 5,
    // counted from zero.
    EXPECT_EQ(items[0].page, 4);
    EXPECT_EQ(items[1].page, 5);
}

} // namespace
