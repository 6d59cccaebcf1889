// Finding bookmarks by title: deleting them with their subtrees, or
// changing them after a template bookmark kept in the cabinet.
#include <gtest/gtest.h>

#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Engine/BookmarkFind.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Services/SettingsCabinets.h"
#include "Libraries/Pdf/Pdf/NewDocument.h"
#include "host/cos.h"
#include "host/outlines.h"

using namespace bmktest;

namespace {

// A cabinet holding a template bookmark "Summary", red and bold, going to
// the second page.
std::unique_ptr<host::ASCab> TemplateCab()
{
    // The template is built in a throwaway document. The cabinet is used after that document
    // closes, so everything the finder needs must be in the cabinet.
    auto cab = Cab();
    const host::PDDoc scratch = CreateNewPDF(nullptr);
    host::createPage(scratch, 0, host::ASFixedRect{0, host::fixedFromInt(792), host::fixedFromInt(612), 0});
    CItemObject item;
    item.CreateBookmark(nullptr, scratch);
    item.mBookmark.Set_Title("Summary");
    item.mBookmark.Set_Color(255, 0, 0);
    item.mBookmark.Set_FontBold();
    // Index 1 is the second page, the page the template's action goes to.
    host::PDPage page = host::acquirePage(scratch, 1);
    host::setBookmarkAction(item.mBookmark.mPDBookmark,
                            host::newGoToAction(scratch,
                                                host::createDestination(scratch, page, host::atomFromString("Fit"), {},
                                                                        host::NoZoom, 1),
                                                scratch));
    host::releasePage(page);
    EXPECT_TRUE(PutFindTemplate(cab.get(), scratch));
    host::closeDocument(scratch);
    return cab;
}

testsupport::PdfBuilder Reports()
{
    testsupport::PdfBuilder builder;
    // Six pages. "Inside" is a child of the first bookmark and "Deep REPORT" a child of "report".
    // The titles mix letter cases and hold one or two "report"s.
    builder.pages(6)
        .bookmark("Annual Report 2009", 0)
        .bookmark("Inside", 1, 1)
        .bookmark("report", 2)
        .bookmark("Deep REPORT", 3, 1)
        .bookmark("Other", 4)
        .bookmark("report report", 5);
    return builder;
}

struct FindCase {
    const char* name;
    const char* text;
    bool caseSensitive;
    bool complete;
    // Values below -1 leave kPIState out of the cabinet (see the test body).
    int state;
    bool found;
    const char* shape;
};

class FindAndDelete : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindAndDelete, DeletesExactlyTheMatchesWithTheirSubtrees)
{
    const FindCase& c = GetParam();
    testsupport::ScratchFolder folder;
    OpenPdf pdf(Reports(), folder.file("in.pdf"));
    auto cab = TemplateCab();
    PutText(*cab, kPIText, c.text);
    cab->putBoolean(kPICaseSensitive, c.caseSensitive);
    cab->putBoolean(kPIComplete, c.complete);
    // With -2 the key is absent. The matching case then reports found but deletes nothing.
    if (c.state >= -1)
        cab->putInteger(kPIState, c.state);
    EXPECT_EQ(FindReplaceAPIBookmark(cab.get(), pdf.doc()), c.found) << c.name;
    EXPECT_EQ(pdf.SavedShape(), c.shape) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Searches, FindAndDelete,
    ::testing::Values(
        FindCase{"partial, any case", "report", false, false, 0, true, "Other"},
        FindCase{"whole title, any case", "REPORT", false, true, 0, true,
                 "Annual Report 2009(Inside) Other report report"},
        FindCase{"case-sensitive", "report", true, false, 0, true, "Annual Report 2009(Inside) Other"},
        FindCase{"no match", "budget", false, false, 0, false,
                 "Annual Report 2009(Inside) report(Deep REPORT) Other report report"},
        FindCase{"state absent only reports", "report", false, false, -2, true,
                 "Annual Report 2009(Inside) report(Deep REPORT) Other report report"},
        FindCase{"empty text matches every title", "", false, false, 0, true, ""}));

TEST(FindAndReplace, PartialTitleReplacementKeepsTheRestOfTheTitle)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(Reports(), folder.file("in.pdf"));
    auto cab = TemplateCab();
    PutText(*cab, kPIText, "report");
    cab->putBoolean(kPICaseSensitive, false);
    cab->putBoolean(kPIComplete, false);
    cab->putInteger(kPIState, kFindReplace);
    cab->putBoolean(kPIReplaceName, false);
    // Only the first occurrence in a title is replaced, so "report report" becomes "Summary
    // report".
    cab->putBoolean(kPIReplaceWholeName, false);
    ASSERT_TRUE(FindReplaceAPIBookmark(cab.get(), pdf.doc()));
    const std::vector<outlinetest::Item> items = pdf.SavedOutline();
    EXPECT_EQ(outlinetest::Shape(items), "Annual Summary 2009(Inside) Summary(Deep Summary) Other Summary report");
    EXPECT_EQ(items[0].page, 0) << "the action stays";
}

TEST(FindAndReplace, ColourAndActionComeFromTheTemplate)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(Reports(), folder.file("in.pdf"));
    auto cab = TemplateCab();
    PutText(*cab, kPIText, "Other");
    cab->putInteger(kPIState, kFindReplace);
    // Colour and action come from the template. The name and style keys are absent, so title
    // "Other" and a non-bold style remain.
    cab->putBoolean(kPIReplaceColor, false);
    cab->putBoolean(kPIReplaceAction, false);
    ASSERT_TRUE(FindReplaceAPIBookmark(cab.get(), pdf.doc()));
    const std::vector<outlinetest::Item> items = pdf.SavedOutline();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[2].title, "Other");
    EXPECT_EQ(items[2].page, 1) << "the template's page, on this document's page of the same number";
    // Root's first child, then next twice, is the third top-level bookmark, "Other".
    CAPIBookmark other(host::bookmarkNext(host::bookmarkNext(host::bookmarkFirstChild(host::outlineRoot(pdf.doc())))));
    EXPECT_EQ(other.Get_Color(), (BookmarkColor{255, 0, 0}));
    EXPECT_FALSE(other.Get_FontBold()) << "the style stays";
}

TEST(FindAndReplace, WithoutATemplateNothingIsReplaced)
{
    testsupport::ScratchFolder folder;
    OpenPdf pdf(Reports(), folder.file("in.pdf"));
    auto cab = Cab();
    PutText(*cab, kPIText, "report");
    cab->putBoolean(kPIComplete, false);
    cab->putInteger(kPIState, kFindReplace);
    cab->putBoolean(kPIReplaceName, false);
    // Without a template the call answers false, although titles match, and the outline stays as
    // it was.
    EXPECT_FALSE(FindReplaceAPIBookmark(cab.get(), pdf.doc()));
    EXPECT_EQ(pdf.SavedShape(), "Annual Report 2009(Inside) report(Deep REPORT) Other report report");
}

} // namespace
