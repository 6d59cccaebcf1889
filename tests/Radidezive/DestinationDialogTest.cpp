// The Go To Page and Go To Remote dialogs: what they show of the edited
// action and the destination they write on OK.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "BookmarkTestSupport.h"
#include "Radidezive/Ui/CGotoPageDlg.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/view_modal.h"
#include "DialogDriving.h"

using namespace bmktest;

namespace {

using testsupport::Child;

// The destination array of an action as text: "[0 /Fit]".
std::string DestText(const host::PDAction& action, const host::PDDoc& doc)
{
    // Each item of /D is written by its Cos type. Integers and names are written as they stand,
    // with a slash before a name. Page dictionaries become "p" and their page index, and anything
    // else is a fixed value through std::to_string, so 2.5 reads "2.500000".
    const host::CosObj dest = host::cosDictGet(action.cosObj(), "D");
    std::string text = "[";
    for (int i = 0; i < host::cosArrayLength(dest); ++i) {
        const host::CosObj item = host::cosArrayGet(dest, i);
        if (i)
            text += " ";
        switch (host::cosType(item)) {
        case host::CosType::Integer: text += std::to_string(host::cosIntegerValue(item)); break;
        case host::CosType::Name: text += std::string("/") + host::atomToString(host::cosNameValue(item)); break;
        case host::CosType::Null: text += "null"; break;
        // A page dictionary gives "p0" for the first page; a destination holding a bare page
        // number prints it with no "p", as remote ones do.
        case host::CosType::Dictionary: text += "p" + std::to_string(host::pageNumberOfDict(doc, item)); break;
        default: text += std::to_string(host::fixedToDouble(host::cosFixedValue(item)));
        }
    }
    return text + "]";
}

class DestinationDialogs : public ::testing::Test {
protected:
    // Every test works on a fresh three-page d.pdf in its own scratch folder.
    void SetUp() override { doc = std::make_unique<OpenPdf>(testsupport::PdfBuilder().pages(3), folder.file("d.pdf")); }
    // Each dialog must be closed, by reject or by OK, before the test ends; a modal level left
    // open fails it.
    void TearDown() override { EXPECT_EQ(host::modalDepth(), 0); }
    // page is zero-based; a zoom of 0 or below passes NoZoom, so the destination carries no zoom.
    host::PDAction GoTo(int page, const char* fit, double zoom)
    {
        host::PDPage p = host::acquirePage(doc->doc(), page);
        const host::PDViewDestination dest = host::createDestination(
            doc->doc(), p, host::atomFromString(fit), {}, zoom > 0 ? host::fixedFromDouble(zoom) : host::NoZoom, page);
        host::releasePage(p);
        return host::newGoToAction(doc->doc(), dest, doc->doc());
    }
    testsupport::ScratchFolder folder;
    std::unique_ptr<OpenPdf> doc;
};

TEST_F(DestinationDialogs, GoToPageShowsTheEditedDestinationAndWritesTheChosenOne)
{
    struct Case {
        host::PDAction edited;
        // The page shown is one-based, so GoTo(2, ...) shows 3.
        int page;       // shown
        int fitIndex;   // shown
        int zoom;       // shown
        bool zoomOn;
    };
    // With no action the dialog shows page 1, the first fit and zoom 100 disabled. An XYZ
    // destination with zoom 2.0 shows 200 with the zoom box enabled, while XYZ without a zoom
    // keeps it disabled.
    const Case shown[] = {
        {{}, 1, 0, 100, false},
        {GoTo(2, "XYZ", 2.0), 3, 1, 200, true},
        {GoTo(1, "XYZ", 0), 2, 0, 100, false},
        {GoTo(0, "FitH", 0), 1, 2, 100, false},
    };
    for (const Case& c : shown) {
        CGotoPageDlg dialog(nullptr, c.edited, doc->doc());
        EXPECT_EQ(Child<QSpinBox>(&dialog, "pageNumberSpinBox")->value(), c.page);
        EXPECT_EQ(Child<QComboBox>(&dialog, "magnificationComboBox")->currentIndex(), c.fitIndex);
        EXPECT_EQ(Child<QSpinBox>(&dialog, "magnificationSpinBox")->value(), c.zoom);
        EXPECT_EQ(Child<QSpinBox>(&dialog, "magnificationSpinBox")->isEnabled(), c.zoomOn);
        // reject closes each dialog so the modal depth falls back to zero before the next one.
        dialog.reject();
    }

    struct Written {
        int page;
        int fitIndex;
        int zoom;
        std::string dest;
    };
    // The page typed is one-based and the page written zero-based. Fit index 0 writes XYZ with a
    // null zoom, 1 writes the zoom as a fraction (250 gives 2.5), 4 writes Fit and 6 writes FitR
    // with four nulls.
    const Written written[] = {
        {1, 4, 100, "[p0 /Fit]"},
        {2, 6, 100, "[p1 /FitR null null null null]"},
        {3, 0, 250, "[p2 /XYZ null null null]"},
        {3, 1, 250, "[p2 /XYZ null null 2.500000]"},
        // Beyond the pages of a document no window shows (nothing says
        // which pages the destination is for): the number as it stands.
        {40, 4, 100, "[39 /Fit]"},
    };
    for (const Written& w : written) {
        CGotoPageDlg dialog(nullptr, {}, doc->doc());
        Child<QSpinBox>(&dialog, "pageNumberSpinBox")->setValue(w.page);
        Child<QComboBox>(&dialog, "magnificationComboBox")->setCurrentIndex(w.fitIndex);
        Child<QSpinBox>(&dialog, "magnificationSpinBox")->setValue(w.zoom);
        // OK fills mAction, which is then read back for its subtype and its /D.
        Child<QPushButton>(&dialog, "OkButton")->click();
        ASSERT_FALSE(dialog.mAction.isNull());
        EXPECT_STREQ(host::atomToString(host::actionSubtype(dialog.mAction)), "GoTo");
        EXPECT_EQ(DestText(dialog.mAction, doc->doc()), w.dest);
    }
}

TEST_F(DestinationDialogs, GoToRemoteWritesTheFileAndAPageNumberAndNothingWithoutAFile)
{
    // An XYZ destination with zoom 1.5 on the first page shows fit index 1 and page 1.
    CGotoRemoteDlg dialog(nullptr, GoTo(0, "XYZ", 1.5), doc->doc());
    EXPECT_EQ(Child<QComboBox>(&dialog, "magnificationComboBox")->currentIndex(), 1);
    EXPECT_EQ(Child<QSpinBox>(&dialog, "pageNumberSpinBox")->value(), 1);
    Child<QLineEdit>(&dialog, "fileNameLineEdit")->setText("/docs/other.pdf");
    Child<QSpinBox>(&dialog, "pageNumberSpinBox")->setValue(7);
    Child<QComboBox>(&dialog, "magnificationComboBox")->setCurrentIndex(4);
    Child<QPushButton>(&dialog, "OkButton")->click();
    ASSERT_FALSE(dialog.mAction.isNull());
    EXPECT_STREQ(host::atomToString(host::actionSubtype(dialog.mAction)), "GoToR");
    // A remote destination stores a plain page index, so page 7 is written as 6, and the file name
    // goes into the action's file specification.
    EXPECT_EQ(DestText(dialog.mAction, doc->doc()), "[6 /Fit]");
    EXPECT_EQ(host::fileSpecPathText(host::actionFileSpec(dialog.mAction)), "/docs/other.pdf");

    // With no file name entered, OK leaves mAction null.
    CGotoRemoteDlg empty(nullptr, {}, doc->doc());
    Child<QPushButton>(&empty, "OkButton")->click();
    EXPECT_TRUE(empty.mAction.isNull()) << "no file, no action";
}

} // namespace
