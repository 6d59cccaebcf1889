// The bookmark wrapper, the tree node and the go-to action builder.
#include <gtest/gtest.h>

#include <cstring>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/APIAction.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Engine/BookmarkSort.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/outlines.h"

using namespace bmktest;

namespace {

// A default-constructed wrapper holds no bookmark. The test expects every setter and
// DeleteBookmark to return false, Get_Title to leave the caller's buffer as it was, and Get_Color
// to return a value-initialised BookmarkColor.
TEST(BookmarkWrapper, ANullBookmarkRefusesEverything)
{
    CAPIBookmark none;
    // The buffer is pre-filled with "kept", so the STREQ below can tell whether Get_Title wrote
    // anything at all.
    char buffer[kTitleBufferSize] = "kept";
    none.Get_Title(buffer);
    EXPECT_STREQ(buffer, "kept");
    EXPECT_FALSE(none.Set_Title("x"));
    EXPECT_FALSE(none.Set_FontBold());
    EXPECT_FALSE(none.Set_Color(1, 2, 3));
    EXPECT_FALSE(none.DeleteBookmark(true));
    EXPECT_EQ(none.Get_Color(), BookmarkColor{});
    // A wrapper with no bookmark also has no document to create the bookmark in, so CreateBookmark
    // must fail.
    EXPECT_FALSE(none.CreateBookmark("no document"));
}

TEST(BookmarkWrapper, StyleColourTitleAndMoves)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(2).bookmark("One", 0).bookmark("Two", 1), folder.file("in.pdf"));
    CAPIBookmark one(host::bookmarkFirstChild(host::outlineRoot(pdf.doc())));
    CAPIBookmark two(host::bookmarkNext(one.mPDBookmark));
    EXPECT_TRUE(one.Set_FontBold());
    EXPECT_TRUE(one.Set_FontItalic());
    // Setting bold and then italic combines the two flags into the style value 3. ClearFlags then
    // takes the style back to 0.
    EXPECT_EQ(host::bookmarkStyle(one.mPDBookmark), 3u);
    EXPECT_TRUE(one.ClearFlags());
    EXPECT_EQ(host::bookmarkStyle(one.mPDBookmark), 0u);
    EXPECT_TRUE(one.Set_Color(255, 0, 0));
    EXPECT_EQ(one.Get_Color(), (BookmarkColor{255, 0, 0}));
    host::PDColorValue gray;
    gray.space = host::PDColorSpace::Gray;
    // A gray value of 0.5 maps to 0.5 × 255 = 127.5. Get_Color is expected to copy that one gray
    // channel into all three components, truncated to 127.
    gray.value[0] = host::fixedFromDouble(0.5);
    host::setBookmarkColor(two.mPDBookmark, gray);
    EXPECT_EQ(two.Get_Color(), (BookmarkColor{127, 127, 127})) << "127.5 is truncated";

    EXPECT_TRUE(two.Set_Title("Ελληνικά ünd mehr"));
    char buffer[kTitleBufferSize];
    two.Get_Title(buffer);
    EXPECT_STREQ(buffer, "Ελληνικά ünd mehr");
    // This makes Two a child of One, which is why the saved shape below nests it as One(...).
    EXPECT_TRUE(two.Set_MasterBookmark(one));
    CAPIBookmark dead;
    // The target is a default wrapper with no bookmark. The call still returns true, and the
    // unchanged shape on the next line shows that the tree was not touched.
    EXPECT_TRUE(one.Set_NextBookmark(dead)) << "an invalid other moves nothing";
    EXPECT_EQ(pdf.SavedShape(), "One(Ελληνικά ünd mehr)");
    // Deleting One with false is expected to remove its subtree too. Two is now One's child, so
    // its handle stops being valid.
    EXPECT_TRUE(one.DeleteBookmark(false));
    EXPECT_FALSE(CAPIBookmark::IsBookmarkValid(two.mPDBookmark)) << "the subtree went with it";
    EXPECT_EQ(pdf.SavedShape(), "");
}

TEST(BookmarkWrapper, LongTitlesAreCutOnACharacter)
{
    testsupport::ScratchFolder folder;
    std::string longTitle;
    // Each "é" is two bytes of UTF-8 in the source, so the title is 500 bytes long.
    for (int i = 0; i < 250; ++i)
        longTitle += "é";
    OpenPdf pdf(testsupport::PdfBuilder().pages(1).bookmark(longTitle, 0), folder.file("in.pdf"));
    char buffer[kTitleBufferSize];
    // The 'x' fill leaves no stray zero in the buffer. strlen can then only stop at a terminator
    // that Get_EncodeTitle wrote itself.
    std::memset(buffer, 'x', sizeof buffer);
    Get_EncodeTitle(host::bookmarkFirstChild(host::outlineRoot(pdf.doc())), buffer);
    // 250 PDFDocEncoding bytes, cut at 399 bytes of UTF-8: 199 whole characters.
    EXPECT_EQ(std::strlen(buffer), 398u);
    // Comparing with a prefix of the source checks that the cut falls between characters. A cut at
    // an odd byte count would split a two-byte é.
    EXPECT_EQ(std::string(buffer), longTitle.substr(0, 398));
}

TEST(TreeNode, CreateSaveAndLoadByObjectNumber)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(1).bookmark("Top", 0), folder.file("in.pdf"));
    CItemObject parent;
    // A null parent appends the new item at the top level, after the existing "Top".
    parent.CreateBookmark(nullptr, pdf.doc());
    parent.mBookmark.Set_Title("Parent");
    CItemObject child;
    child.CreateBookmark(&parent, pdf.doc());
    child.mBookmark.Set_Title("Child");
    CItemObject orphan;
    CItemObject deadParent;
    // deadParent was never created. The expected shape shows that Orphan then lands at the top
    // level rather than failing.
    orphan.CreateBookmark(&deadParent, pdf.doc());
    orphan.mBookmark.Set_Title("Orphan");
    EXPECT_EQ(pdf.SavedShape(), "Top Parent(Child) Orphan");

    host::ASCab cab;
    // Save writes the object number under the given prefix followed by "mcosID", so the prefix
    // "mItem" becomes the key "mItemmcosID".
    child.Save("mItem", &cab);
    EXPECT_EQ(cab.getInteger("mItemmcosID", 0), int32_t(child.mCosID));
    CItemObject loaded;
    loaded.mCosID = 77;
    // The cab holds no key "othermcosID", so Load leaves the 77 already set.
    loaded.Load("other", &cab);
    EXPECT_EQ(loaded.mCosID, 77u) << "a missing key keeps the number";
    loaded.Load("mItem", &cab);
    loaded.LoadBookmark(loaded.mCosID, pdf.doc());
    ASSERT_TRUE(loaded.IsValidBookmark());
    EXPECT_EQ(host::bookmarkTitle(loaded.mBookmark.mPDBookmark), "Child");
    CItemObject missing;
    // The object number names no bookmark, so the node stays invalid. mCosID still records the
    // requested number.
    missing.LoadBookmark(999999, pdf.doc());
    EXPECT_FALSE(missing.IsValidBookmark());
    EXPECT_EQ(missing.mCosID, 999999u);
}

TEST(GoToBuilder, LocalAndRemoteActions)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(2).box("CropBox", 10, 20, 300, 400), folder.file("in.pdf"));
    CAPIAction action;
    // mDoc is still unset, so no go-to can be built yet.
    EXPECT_FALSE(action.CreateGoTo(0)) << "no document";
    action.mDoc = pdf.doc();
    ASSERT_TRUE(action.CreateGoTo(1));
    // The builder gave the pages a CropBox of 10 20 300 400. The destination takes its left from
    // the box's lower x (10) and its top from its upper y (400).
    EXPECT_EQ(action.mDestRect.left, host::fixedFromInt(10));
    EXPECT_EQ(action.mDestRect.top, host::fixedFromInt(400));
    const host::DestinationAttributes attributes =
        host::destinationAttributes(host::resolveActionDestination(action.mAction, pdf.doc()), pdf.doc());
    EXPECT_EQ(attributes.page, 1);
    EXPECT_EQ(attributes.zoom, host::NoZoom);
    // The document has only two pages, so page 5 fails and the failure leaves text in mErrorText.
    EXPECT_FALSE(action.CreateGoTo(5)) << "no such page";
    EXPECT_NE(action.mErrorText[0], '\0');

    // A path made only of spaces is rejected.
    EXPECT_FALSE(action.CreateRemoteGoTo("   ", 0));
    // The absolute path of in.pdf is the base. A target in the same folder is therefore written
    // relative to it, as "sub/other.pdf".
    EXPECT_TRUE(action.Set_AbsolutePath(folder.file("in.pdf").c_str()));
    ASSERT_TRUE(action.CreateRemoteGoTo(folder.file("sub/other.pdf").c_str(), 3));
    EXPECT_EQ(host::fileSpecPathText(host::actionFileSpec(action.mAction)), "sub/other.pdf");
    // A remote destination holds the plain page number 3 as an integer, followed by the name Fit,
    // instead of a page reference.
    const host::CosObj d = host::cosDictGet(action.mAction.cosObj(), "D");
    EXPECT_EQ(host::cosIntegerValue(host::cosArrayGet(d, 0)), 3);
    EXPECT_STREQ(host::atomToString(host::cosNameValue(host::cosArrayGet(d, 1))), "Fit");

    CItemObject item;
    item.CreateBookmark(nullptr, pdf.doc());
    EXPECT_TRUE(item.mBookmark.Set_Action(&action));
    CAPIAction empty;
    // An action builder that never built an action is refused by Set_Action.
    EXPECT_FALSE(item.mBookmark.Set_Action(&empty)) << "a builder that built nothing is not attached";
}

TEST(MalformedOutlines, ACycleAndWrongCountsAreReadAsFarAsTheyAreSound)
{
    testsupport::ScratchFolder folder;
    SmallOutline().write(folder.file("in.pdf"));
    {
        QPDF pdf;
        pdf.processFile(folder.file("in.pdf").c_str());
        QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
        QPDFObjectHandle first = outlines.getKey("/First");
        QPDFObjectHandle last = outlines.getKey("/Last");
        // The last top-level item's /Next now points back to the first item, which turns the
        // sibling chain into a cycle.
        last.replaceKey("/Next", first);
        // A /Count of 40 cannot match the first item's real number of descendants.
        first.replaceKey("/Count", QPDFObjectHandle::newInteger(40));
        first.getKey("/First").removeKey("/Parent");
        // The first item's first child loses its /Parent, and its title becomes an integer instead
        // of a string.
        first.getKey("/First").replaceKey("/Title", QPDFObjectHandle::newInteger(5));
        // The writer keeps the name's pointer until it writes.
        const std::string path = folder.file("bad.pdf");
        QPDFWriter writer(pdf, path.c_str());
        writer.write();
    }
    OpenPdf pdf(folder.file("bad.pdf"));
    auto cab = Cab();
    PutText(*cab, kPIText, "L1");
    cab->putBoolean(kPIChildNodes, true);
    // The expected shape shows what the sort makes of the broken outline. The cycle is followed
    // only once, so no item repeats. The item with the integer title reads as an empty title,
    // which is the empty name before ",c1".
    EXPECT_TRUE(SortAPIBookmark(cab.get(), pdf.doc()));
    // Three levels are counted despite the damage: for example a, then a2, then x and y.
    EXPECT_EQ(NumOfLevels(host::outlineRoot(pdf.doc()), pdf.doc(), 0), 3);
    EXPECT_EQ(pdf.SavedShape(), "a(a1,a2(x,y)) B(b1) C(,c1)");
}

} // namespace
