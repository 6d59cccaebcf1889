// "Add/Edit Page Mark" on the page the front document shows: the dialog
// filled from the page's mark or from the document, and the mark written
// on OK.
#include "PageMarkDialogFixture.h"
#include "SM/Ui/SMPageMarkAnnotHandler.h"
#include "host/view_annot_handlers.h"

using namespace pagemarkdialogs;

namespace {

// Wraps MarkCurrentPageWithName with a single dialog step and checks that the dialog was shown.
class MarkCurrentPage : public PageMarkDialogFixture {
protected:
    // Runs the command; `inDialog` sees the dialog and answers whether to
    // press OK (else Cancel).
    void Run(const std::function<bool(QWidget*)>& inDialog)
    {
        ModalScript script;
        // inDialog reads or fills the fields before the button is chosen, so captured values are
        // the ones the dialog offered.
        script.on(ModalScript::is<CAddPageMarkDlg>(), [&](QWidget* dialog) {
            Button(dialog, inDialog(dialog) ? "okBtn" : "cancelBtn")->click();
        });
        USMPageMarkUtils::MarkCurrentPageWithName();
        // If the command returned without showing the dialog, the step is still pending and this
        // check fails.
        EXPECT_TRUE(script.finished()) << "the dialog was not shown";
    }
};

} // namespace

TEST_F(MarkCurrentPage, APageWithoutAMarkOffersTheDocumentsInformationAndFileName)
{
    // The non-ASCII file name checks that the name is offered to the dialog unchanged.
    const std::string fileName = "Bericht-\xC3\xBC.pdf";
    host::AVDoc* front = OpenFront(testsupport::PdfBuilder().pages(12), fileName);
    // Not PDFDocEncoding: stored as UTF-16 with its byte-order mark.
    host::setInfoText(front->pdDoc(), "Title", "\xCE\xA9mega");
    host::setInfoText(front->pdDoc(), "Author", "Ann");
    // goToPage takes a 0-based index, so the dialog shows page 2 as "3 of 12".
    front->pageView()->goToPage(2);

    QString title, pages;
    pagemark::Values offered;
    Run([&](QWidget* dialog) {
        title = dialog->windowTitle();
        pages = Child<QLabel>(dialog, "pagesLabel")->text();
        offered = Fields(dialog);
        // The name is typed without an ending and stored as "part-3.pdf".
        Edit(dialog, "filenameLineEdit")->setText("part-3");
        return true;
    });
    EXPECT_EQ(title, "Add Page Mark");
    EXPECT_EQ(pages, "3 of 12");
    // Title and Author come from the document information. Subject and Keywords were never set, so
    // they are offered empty.
    EXPECT_EQ(offered, (pagemark::Values{fileName, "\xCE\xA9mega", "", "Ann", ""}));
    EXPECT_EQ(MarksOn(front->pdDoc(), 2), (std::vector<pagemark::Values>{{"part-3.pdf", "\xCE\xA9mega", "", "Ann", ""}}));
}

TEST_F(MarkCurrentPage, OkAsksTheViewToRedrawTheNewMark)
{
    // This registers the annotation handler, so the view can give the mark's box; the unregister
    // call at the end undoes it.
    InitForPageMarkers();
    host::AVDoc* front = OpenFront(testsupport::PdfBuilder().pages(2));
    host::AVPageView* view = front->pageView();
    // The view is drawn once first, so any invalid area afterwards comes from the new mark.
    view->drawNow();
    ASSERT_FALSE(view->hasInvalidArea());
    Run([](QWidget*) { return true; });

    const host::PDPage page = host::acquirePage(front->pdDoc(), 0);
    // The new mark is taken to be the page's last annotation.
    const host::AVDevRect mark = host::annotViewBBox(view, host::annotAt(page, host::annotCount(page) - 1).cosObj());
    ASSERT_TRUE(view->hasInvalidArea());
    // The area to redraw is exactly the mark's box in device space, not the whole page.
    EXPECT_EQ(view->invalidArea(), mark);
    UnregisterPageMarksAnnotHandler();
}

TEST_F(MarkCurrentPage, APageWithMarksOffersTheLastCompleteOneAndKeepsOneAfterOk)
{
    // The link from page 0 lets the test check that OK rewrites only the marks.
    host::AVDoc* front = OpenFront(testsupport::PdfBuilder().pages(2).linkToDest(0, 1));
    const host::PDDoc doc = front->pdDoc();
    pagemarktest::AddAnnot(doc, 0, pagemark::kSubtype,
                           {{"QMPX_FName", "first.pdf"}, {"QMPX_FTitle", "First"}, {"QMPX_FSubj", "S"},
                            {"QMPX_FAuth", "A"}, {"QMPX_FKeywd", "K"}});
    // Other software's mark without its information: read as empty values.
    pagemarktest::AddAnnot(doc, 0, pagemark::kSubtype, {{"QMPX_FName", "second.pdf"}});

    QString title;
    pagemark::Values offered;
    Run([&](QWidget* dialog) {
        title = dialog->windowTitle();
        offered = Fields(dialog);
        return true;
    });
    EXPECT_EQ(title, "Edit Page Mark");
    // The later mark is offered even though only its file name is set; its other values read as
    // empty.
    EXPECT_EQ(offered, (pagemark::Values{"second.pdf", "", "", "", ""}));
    // After OK, page 0 holds the link and a single mark: the two marks were replaced by one.
    EXPECT_EQ(pagemarktest::Subtypes(pagemarktest::Saved(doc, 0)), (std::vector<std::string>{"Link", "QMPX:ASM"}));
    EXPECT_EQ(MarksOn(doc, 0), (std::vector<pagemark::Values>{{"second.pdf", "", "", "", ""}}));
}

TEST_F(MarkCurrentPage, AMarkWithoutAStringNameIsEditedFromTheDocumentsDefaults)
{
    host::AVDoc* front = OpenFront(testsupport::PdfBuilder().pages(1), "report.pdf");
    const host::PDAnnot broken = pagemarktest::AddAnnot(front->pdDoc(), 0, pagemark::kSubtype);
    // The file name entry is stored as an integer, not a string.
    host::cosDictPut(broken.cosObj(), "QMPX_FName", host::cosNewInteger(host::cosDocOf(front->pdDoc()), false, 7));
    QString title;
    pagemark::Values offered;
    Run([&](QWidget* dialog) {
        title = dialog->windowTitle();
        offered = Fields(dialog);
        // Cancel is pressed, so the page keeps the broken mark as it was.
        return false;
    });
    EXPECT_EQ(title, "Edit Page Mark");
    // The title still reads Edit, but the file name field falls back to the document's file name.
    EXPECT_EQ(offered[pagemark::FileName], "report.pdf");
}

TEST_F(MarkCurrentPage, CancelLeavesThePageAsItWas)
{
    host::AVDoc* front = OpenFront(testsupport::PdfBuilder().pages(1));
    Mark(front->pdDoc(), 0, {"kept.pdf", "T", "S", "A", "K"});
    // The change count after Cancel must equal this one, even though the name field was edited.
    const uint64_t before = host::documentChangeCount(front->pdDoc());
    Run([](QWidget* dialog) {
        Edit(dialog, "filenameLineEdit")->setText("changed.pdf");
        return false;
    });
    EXPECT_EQ(host::documentChangeCount(front->pdDoc()), before);
    EXPECT_TRUE(Logged("CAPageMark", "Finished with Reject"));
}
