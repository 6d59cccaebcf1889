// "View Page Marks": the list of marks, editing and deleting rows, and the
// marks written back on OK.
#include <QTest>
#include <QTreeView>

#include "PageMarkDialogFixture.h"
#include "SM/Ui/CViewPageMarksDlg.h"

using namespace pagemarkdialogs;

namespace {

// Adds to the fixture a marked six-page document and helpers that read and click the viewer's
// list.
class ViewPageMarks : public PageMarkDialogFixture {
protected:
    // A document of six pages marked on pages 1, 2, 4, 5 and 6.
    host::PDDoc MarkedDocument(const testsupport::PdfBuilder& builder = testsupport::PdfBuilder().pages(6))
    {
        const host::PDDoc doc = OpenFront(builder)->pdDoc();
        // Pages are 0-based here, while names and titles use the 1-based number, so each row's
        // text names its own page.
        for (int page : {0, 1, 3, 4, 5})
            Mark(doc, page, {"p" + std::to_string(page + 1) + ".pdf", "Title " + std::to_string(page + 1), "", "", ""});
        return doc;
    }
    static QTreeView* List(QWidget* viewer) { return Child<QTreeView>(viewer, "pageMarksTreeView"); }
    // Reads the display text of each row's first column, from top to bottom.
    static std::vector<std::string> Rows(QWidget* viewer)
    {
        std::vector<std::string> rows;
        const QAbstractItemModel* model = List(viewer)->model();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.push_back(model->index(row, 0).data().toString().toStdString());
        return rows;
    }
    // Clicks rows with Ctrl held, as a user picks several.
    static void Pick(QWidget* viewer, std::initializer_list<int> rows)
    {
        QTreeView* list = List(viewer);
        // Ctrl-clicks add each row to the selection without clearing earlier picks. Each click
        // lands at the centre of the row's visual rectangle.
        for (int row : rows)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualRect(list->model()->index(row, 0)).center());
    }
    // Gives the 1-based numbers of the pages that have at least one mark, as read from the saved
    // bytes.
    static std::vector<int> MarkedPages(const host::PDDoc& doc)
    {
        std::vector<int> pages;
        for (int page = 0; page < host::pageCount(doc); ++page)
            if (!MarksOn(doc, page).empty())
                pages.push_back(page + 1);
        return pages;
    }
};

} // namespace

TEST_F(ViewPageMarks, RowsListEveryMarkAndDeletingRowsTakesTheirMarksOffOnOk)
{
    const host::PDDoc doc = MarkedDocument();
    std::vector<std::string> listed, afterDelete;
    // The start values are the opposite of what is expected, so a step that never ran fails both
    // checks.
    bool editEnabled = true, enabledOnPick = false;
    ModalScript script;
    script.on(ModalScript::titled<CViewPageMarksDlg>("View/Edit Page Marks"), [&](QWidget* viewer) {
        // Each row reads "[file] Page N - [title]", in page order.
        listed = Rows(viewer);
        editEnabled = Button(viewer, "editBtn")->isEnabled() || Button(viewer, "deleteBtn")->isEnabled();
        // Rows 1, 2 and 4 hold the marks on pages 2, 4 and 6.
        Pick(viewer, {1, 2, 4});
        enabledOnPick = Button(viewer, "editBtn")->isEnabled() && Button(viewer, "deleteBtn")->isEnabled();
        Button(viewer, "deleteBtn")->click();
        // The deleted rows leave the list at once, before OK is pressed.
        afterDelete = Rows(viewer);
        Button(viewer, "okBtn")->click();
    });
    EXPECT_TRUE(USMPageMarkUtils::ViewPageMarks());
    EXPECT_EQ(listed, (std::vector<std::string>{"[p1.pdf] Page 1 - [Title 1]", "[p2.pdf] Page 2 - [Title 2]",
                                                "[p4.pdf] Page 4 - [Title 4]", "[p5.pdf] Page 5 - [Title 5]",
                                                "[p6.pdf] Page 6 - [Title 6]"}));
    EXPECT_FALSE(editEnabled) << "nothing is selected at first";
    EXPECT_TRUE(enabledOnPick);
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"[p1.pdf] Page 1 - [Title 1]", "[p5.pdf] Page 5 - [Title 5]"}));
    // Only after OK are the marks of the deleted rows gone from the document, leaving pages 1 and
    // 5.
    EXPECT_EQ(MarkedPages(doc), (std::vector<int>{1, 5}));
    // The mark that stayed on page 5 keeps its values unchanged.
    EXPECT_EQ(MarksOn(doc, 4), (std::vector<pagemark::Values>{{"p5.pdf", "Title 5", "", "", ""}}));
    EXPECT_TRUE(Logged("CAViewMarks", "Finished with Accept"));
}

TEST_F(ViewPageMarks, EditOpensADialogPerSelectedRowInRowOrderAndACancelSkipsOnlyItsRow)
{
    const host::PDDoc doc = MarkedDocument();
    std::vector<std::string> opened, rows;
    std::vector<std::string> pageLines;
    ModalScript script;
    // Each call builds one step. newName and ok are captured by value, while the result vectors
    // are captured by reference so the test can read them afterwards.
    const auto edit = [&](const char* newName, bool ok) {
        return [&, newName, ok](QWidget* dialog) {
            opened.push_back(Fields(dialog)[pagemark::FileName] + " " + dialog->windowTitle().toStdString());
            pageLines.push_back(Child<QLabel>(dialog, "pagesLabel")->text().toStdString());
            Edit(dialog, "filenameLineEdit")->setText(newName);
            Edit(dialog, "titleLineEdit")->setText("New");
            Button(dialog, ok ? "okBtn" : "cancelBtn")->click();
        };
    };
    QWidget* viewerWidget = nullptr;
    script
        .on(ModalScript::is<CViewPageMarksDlg>(),
            [&](QWidget* viewer) {
                viewerWidget = viewer;
                // Rows are picked out of order (3, 0, 2), yet the dialogs open in row order: pages
                // 1, 4 and 5.
                Pick(viewer, {3, 0, 2});
                Button(viewer, "editBtn")->click();
            })
        .on(ModalScript::is<CAddPageMarkDlg>(), edit("first", true))
        .on(ModalScript::is<CAddPageMarkDlg>(), edit("second", false))
        .on(ModalScript::is<CAddPageMarkDlg>(), edit("third.PDF", true))
        .on(ModalScript::is<CViewPageMarksDlg>(), [&](QWidget* viewer) {
            rows = Rows(viewer);
            Button(viewer, "okBtn")->click();
        });
    EXPECT_TRUE(USMPageMarkUtils::ViewPageMarks());
    EXPECT_EQ(opened, (std::vector<std::string>{"p1.pdf Edit Page Mark", "p4.pdf Edit Page Mark",
                                                "p5.pdf Edit Page Mark"}));
    // Each edit dialog shows its mark's page out of the document's six.
    EXPECT_EQ(pageLines, (std::vector<std::string>{"1 of 6", "4 of 6", "5 of 6"}));
    // Row 3 (page 4) was cancelled, so it keeps its name and title even though its fields were
    // changed. "third.PDF" keeps its upper-case ending, with nothing added.
    EXPECT_EQ(rows, (std::vector<std::string>{"[first.pdf] Page 1 - [New]", "[p2.pdf] Page 2 - [Title 2]",
                                              "[p4.pdf] Page 4 - [Title 4]", "[third.PDF] Page 5 - [New]",
                                              "[p6.pdf] Page 6 - [Title 6]"}));
    EXPECT_EQ(MarksOn(doc, 0), (std::vector<pagemark::Values>{{"first.pdf", "New", "", "", ""}}));
    // The cancelled row's mark on page 4 is written back exactly as it was.
    EXPECT_EQ(MarksOn(doc, 3), (std::vector<pagemark::Values>{{"p4.pdf", "Title 4", "", "", ""}}));
    EXPECT_EQ(MarksOn(doc, 4), (std::vector<pagemark::Values>{{"third.PDF", "New", "", "", ""}}));
}

TEST_F(ViewPageMarks, CancelChangesNothingAndADocumentWithoutMarksListsNone)
{
    const host::PDDoc doc = MarkedDocument();
    const uint64_t before = host::documentChangeCount(doc);
    ModalScript script;
    script.on(ModalScript::is<CViewPageMarksDlg>(), [&](QWidget* viewer) {
        Pick(viewer, {0});
        // A row is deleted and then Cancel is pressed, so the deletion must not reach the
        // document.
        Button(viewer, "deleteBtn")->click();
        Button(viewer, "cancelBtn")->click();
    });
    EXPECT_TRUE(USMPageMarkUtils::ViewPageMarks());
    EXPECT_EQ(host::documentChangeCount(doc), before);
    EXPECT_TRUE(Logged("CAViewMarks", "Finished with Reject"));

    host::closeAllDocs();
    const host::PDDoc plain = OpenFront(testsupport::PdfBuilder().pages(2), "plain.pdf")->pdDoc();
    // The value 99 makes a step that never ran fail the check.
    size_t rows = 99;
    // The same script object is reused: its first step has already been taken, so this new step is
    // the only one pending.
    script.on(ModalScript::is<CViewPageMarksDlg>(), [&](QWidget* viewer) {
        rows = Rows(viewer).size();
        Button(viewer, "okBtn")->click();
    });
    EXPECT_TRUE(USMPageMarkUtils::ViewPageMarks());
    EXPECT_EQ(rows, 0u);
    // Pressing OK with an empty list leaves the document with no pending save.
    EXPECT_FALSE(Changed(plain));
}

TEST_F(ViewPageMarks, ADocumentThatForbidsNotesIsListedButEditAndDeleteAnswerWithTheNote)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("plain.pdf"));
    {
        const host::PDDoc doc = host::openDocument(host::ASPathName(folder.file("plain.pdf")));
        // The mark is written and saved before the file is locked, since the locked copy no longer
        // permits changing notes.
        Mark(doc, 1, {"locked.pdf", "", "", "", ""});
        host::saveDocument(doc, host::ASPathName(folder.file("marked.pdf")), host::saveflags::Full);
        host::closeDocument(doc);
    }
    std::string out;
    // qpdf writes a 256-bit encrypted copy with an empty user password that forbids annotating and
    // modifying.
    ASSERT_EQ(testsupport::runCommand("qpdf '" + folder.file("marked.pdf") +
                                          "' --encrypt '' owner 256 --annotate=n --modify=none -- '" +
                                          folder.file("locked.pdf") + "'",
                                      out),
              0)
        << out;
    host::AVDoc* front = host::openDocFromFile(host::ASPathName(folder.file("locked.pdf")));
    ASSERT_NE(front, nullptr);

    std::vector<std::string> before, after;
    ModalScript script;
    script.on(ModalScript::is<CViewPageMarksDlg>(), [&](QWidget* viewer) {
        before = Rows(viewer);
        Pick(viewer, {0});
        Button(viewer, "editBtn")->click();
        // Both buttons are pressed with a row picked; each answers with the note and leaves the
        // rows unchanged.
        Button(viewer, "deleteBtn")->click();
        after = Rows(viewer);
        Button(viewer, "cancelBtn")->click();
    });
    USMPageMarkUtils::ViewPageMarks();
    EXPECT_EQ(before, (std::vector<std::string>{"[locked.pdf] Page 2 - []"}));
    EXPECT_EQ(after, before);
    // Two alerts are recorded, one for each button press.
    ASSERT_EQ(host::recordedAlerts().size(), 2u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, pagemark::kNoPermissionMessage);
}
