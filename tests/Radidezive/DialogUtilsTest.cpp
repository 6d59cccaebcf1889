// The bookmark dialogs' shared helpers.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>

#include "BookmarkTestSupport.h"
#include "Radidezive/Ui/UDialogUtils.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "host/actions.h"
#include "host/view_documents.h"

using namespace bmktest;

namespace {

// The /D written into a new GoTo action, as qpdf reads it back (the page
// object shown as "page N").
std::string Written(long fit, double zoom, host::ASFixedRect rect, bool remote = false)
{
    // GoToPageOK rewrites the bookmark's own action for page index 2. The document is then saved
    // and read again with qpdf, so the result is what reached the file.
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(3).bookmark("One", 0, 0, true), folder.file("in.pdf"));
    const host::PDBookmark one = host::bookmarkFirstChild(host::outlineRoot(pdf.doc()));
    const host::CosObj action = host::bookmarkAction(one).cosObj();
    if (remote)
        UDialogUtils::GoToPageOK(pdf.doc(), action, 2, fit, zoom, rect,
                                 host::cosNewString(host::cosDocOf(pdf.doc()), false, "other.pdf"));
    else
        UDialogUtils::GoToPageOK(pdf.doc(), action, 2, fit, zoom, rect);
    // SavedOutline is called for the save it makes; LastSaved then gives the path that qpdf reads.
    pdf.SavedOutline();
    QPDF saved;
    saved.processFile(pdf.LastSaved().c_str());
    QPDFObjectHandle a = saved.getRoot().getKey("/Outlines").getKey("/First").getKey("/A");
    QPDFObjectHandle d = a.getKey("/D");
    std::string text;
    for (int i = 0; i < d.getArrayNItems(); ++i) {
        QPDFObjectHandle item = d.getArrayItem(i);
        std::string shown = item.unparse();
        // A page object is shown as its index, found by matching object and generation numbers
        // against the saved pages; any other item keeps qpdf's unparse text.
        if (item.isPageObject())
            for (size_t p = 0; p < saved.getAllPages().size(); ++p)
                if (saved.getAllPages()[p].getObjGen() == item.getObjGen())
                    shown = "page " + std::to_string(p);
        text += (i ? " " : "") + shown;
    }
    // For a remote destination the /F entry is added, as in " F=(other.pdf)".
    if (remote)
        text += " F=" + a.getKey("/F").unparse();
    return text;
}

host::ASFixedRect Rect(int left, int top, int right, int bottom)
{
    return {host::fixedFromInt(left), host::fixedFromInt(top), host::fixedFromInt(right), host::fixedFromInt(bottom)};
}

TEST(GoToPageOK, WritesTheOperandsOfEachFit)
{
    // Fit 0 writes XYZ without a zoom, and 1 writes it with the zoom, 150 becoming 1.5. A default
    // rectangle writes null operands, yet FitR with a left of 5 writes all four numbers.
    EXPECT_EQ(Written(0, 0, Rect(72, 720, 0, 0)), "page 2 /XYZ 72 720 null");
    EXPECT_EQ(Written(1, 150, Rect(72, 720, 0, 0)), "page 2 /XYZ 72 720 1.5");
    EXPECT_EQ(Written(0, 0, {}), "page 2 /XYZ null null null");
    EXPECT_EQ(Written(6, 0, {}), "page 2 /FitR null null null null");
    EXPECT_EQ(Written(6, 0, Rect(5, 0, 0, 0)), "page 2 /FitR 5 0 0 0");
    // FitH takes the rectangle's top (2), FitBV its left (1), and Fit takes none.
    EXPECT_EQ(Written(2, 0, Rect(1, 2, 3, 4)), "page 2 /FitH 2");
    EXPECT_EQ(Written(8, 0, Rect(1, 2, 3, 4)), "page 2 /FitBV 1");
    EXPECT_EQ(Written(4, 0, Rect(1, 2, 3, 4)), "page 2 /Fit");
    // In a remote destination the page stays the plain number 2, and fit 1 with zoom 0 writes 0
    // rather than null.
    EXPECT_EQ(Written(1, 0, Rect(0, 0, 0, 0), true), "2 /XYZ null null 0 F=(other.pdf)");
    // Fit 9 and fit -1 both leave the action as the builder wrote it, still pointing at page 0.
    EXPECT_EQ(Written(9, 0, {}), Written(-1, 0, {})) << "an unknown fit type changes nothing";
    EXPECT_EQ(Written(9, 0, {}).substr(0, 6), "page 0");
}

TEST(DialogKeysAndCaptions, PerLevelKeysAndTheBuilderSummary)
{
    // The level number is appended to the key, so "mtype" at level 3 reads "mtype3".
    EXPECT_STREQ(UDialogUtils::GetKeyStr("mtype", 3), "mtype3");
    const std::string longKey(300, 'k');
    // The joined key is cut to 255 characters.
    EXPECT_EQ(std::string(UDialogUtils::GetKeyStr(longKey.c_str(), 1)).size(), 255u) << "bounded by its buffer";

    host::ASCab cab;
    CString caption;
    UDialogUtils::GetBuildBookmarkCaption(caption, &cab, 1);
    // A cabinet with no keys for the level gives an empty caption.
    EXPECT_STREQ(caption, "");
    // Every key carries the level suffix 1. Colour space 1 is RGB, set here to 1 and 127/255 with
    // the third part unset, which the caption names "Orange".
    cab.putInteger("mtype1", 0);
    cab.putBoolean("misFontName1", true);
    cab.putText("mfontName1", host::ASText::fromUtf8("Helvetica-Bold"));
    cab.putBoolean("misFontSize1", true);
    cab.putDouble("mfontSize1", 12);
    cab.putBoolean("misFontRectLeft1", true);
    cab.putDouble("mrectLeft1", 72);
    cab.putBoolean("misFontColor1", true);
    cab.putInteger("mfontColorSpace1", 1);
    cab.putDouble("mfontColorValue01", 1);
    cab.putDouble("mfontColorValue11", 127.0 / 255);
    cab.putBoolean("misKeywordList1", true);
    cab.putText("mkeywordList1", host::ASText::fromUtf8("Chapter,Part"));
    // units is global, so it is saved and set back after the call; with inches, an indent of 72
    // shows as "Indent:1.00 inch".
    const TUnits saved = units;
    units = kInch;
    UDialogUtils::GetBuildBookmarkCaption(caption, &cab, 1);
    units = saved;
    EXPECT_STREQ(caption, "Helvetica-Bold Size:12.00 Indent:1.00 inch Color RGB Orange Keyword list:Chapter,Part");

    host::ASCab colours;
    colours.putInteger("mtype2", 1);
    colours.putBoolean("misFontColor2", true);
    colours.putInteger("mfontColorSpace2", 1);
    for (const char* k : {"mfontColorValue02", "mfontColorValue12", "mfontColorValue22"})
        colours.putDouble(k, 0.5);
    // This grey has no name, so the caption lists its parts scaled to 255 and cut: 0.5 gives 127.
    UDialogUtils::GetBuildBookmarkCaption(caption, &colours, 2);
    EXPECT_STREQ(caption, "Color RGB:127,127,127 ");
    // Space 2 is CMYK, with four parts scaled to 255; space 0 is GRAY, and a value of 1 is named
    // "White".
    colours.putInteger("mfontColorSpace2", 2);
    colours.putDouble("mfontColorValue02", 0);
    colours.putDouble("mfontColorValue12", 0);
    colours.putDouble("mfontColorValue22", 0);
    colours.putDouble("mfontColorValue32", 1);
    UDialogUtils::GetBuildBookmarkCaption(caption, &colours, 2);
    EXPECT_STREQ(caption, "Color CMYK:0,0,0,255 ");
    colours.putInteger("mfontColorSpace2", 0);
    colours.putDouble("mfontColorValue02", 1);
    UDialogUtils::GetBuildBookmarkCaption(caption, &colours, 2);
    EXPECT_STREQ(caption, "Color GRAY White ");
}

TEST(CopyBookmark, ACopyOfDestinationAndActionInAScratchDocument)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(testsupport::PdfBuilder().pages(3).bookmark("One", 2, 0, true), folder.file("in.pdf"));
    CItemObject item;
    item.mBookmark.mPDBookmark = host::bookmarkFirstChild(host::outlineRoot(pdf.doc()));
    host::PDBookmark copy;
    host::PDDoc doc;
    bool created = false, dirty = true;
    // With no front document the copy goes into a new scratch document, which created reports and
    // the caller has to close; the title is not carried over.
    ASSERT_TRUE(UDialogUtils::CopyBookmark(&item, copy, doc, created, dirty));
    EXPECT_TRUE(created) << "no front document";
    EXPECT_FALSE(copy.isNull());
    EXPECT_TRUE(host::cosDictKnown(host::bookmarkCosObj(copy), "A"));
    EXPECT_EQ(host::bookmarkTitle(copy), "") << "only the destination and action are copied";
    // The scratch document is closed here because created reported it as new.
    host::closeDocument(doc);
}

} // namespace
