// The page-mark dialog: the file name it requires and completes, its page
// line, its log lines and the host's modal state.
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "PageMarkDialogFixture.h"

namespace {

using AddPageMarkDlg = PageMarkDialogFixture;
using namespace pagemarkdialogs;

// Runs a parentless dialog with `name` typed in and OK clicked; answers
// the name it ends with, or "<rejected>".
std::string Accepted(const QString& name)
{
    // The dialog has no parent, so ExecModal itself takes the host's modal state. The script has
    // to exist before ExecModal, because its steps only run while a modal loop is spinning.
    CAddPageMarkDlg dialog;
    ModalScript script;
    // The match is by class alone, so this single step fires at the first poll that finds the
    // dialog as the active modal widget.
    script.on(ModalScript::is<CAddPageMarkDlg>(), [&](QWidget*) {
        Edit(&dialog, "filenameLineEdit")->setText(name);
        Button(&dialog, "okBtn")->click();
    });
    // Any result other than Accepted becomes the sentinel string, so the caller's EXPECT_EQ prints
    // it next to the expected name.
    if (dialog.ExecModal() != QDialog::Accepted)
        return "<rejected>";
    // The field is read after ExecModal returns, so it holds the name as the dialog completed it
    // on OK, not as it was typed.
    return Edit(&dialog, "filenameLineEdit")->text().toStdString();
}

} // namespace

TEST_F(AddPageMarkDlg, TheFileNameGetsPdfUnlessItEndsInItInAnyCase)
{
    struct Case {
        const char* typed;
        const char* returned;
    };
    // Each pair traces the rule. "Chapter1.Pdf" keeps its ending because case is ignored. "pdf"
    // has no dot, so it gains ".pdf". ".pdf" alone already ends in it. A single space is not
    // empty, so it is completed. "notes.txt" keeps its own ending and gets ".pdf" after it.
    const Case cases[] = {
        {"chapter1", "chapter1.pdf"}, {"Chapter1.Pdf", "Chapter1.Pdf"}, {"pdf", "pdf.pdf"},
        {".pdf", ".pdf"},             {" ", " .pdf"},                   {"notes.txt", "notes.txt.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Accepted(QString::fromUtf8(c.typed)), c.returned) << c.typed;
    // Logged searches all the collected lines, so one match anywhere in the six runs satisfies
    // each check.
    EXPECT_TRUE(Logged("CAPageMark", "Started"));
    EXPECT_TRUE(Logged("CAPageMark", "Finished with Accept"));
}

TEST_F(AddPageMarkDlg, AnEmptyNameIsRefusedWithANoteAndTheDialogStaysOpen)
{
    CAddPageMarkDlg dialog;
    QString boxTitle, boxText;
    ModalScript script;
    // The three steps run in order: OK on the empty field, then the note box the dialog raises,
    // then the same dialog again. Reaching that third step shows the refusal left the dialog open.
    script.on(ModalScript::is<CAddPageMarkDlg>(), [&](QWidget*) { Button(&dialog, "okBtn")->click(); })
        .on(ModalScript::is<QMessageBox>(),
            [&](QWidget* widget) {
                auto* box = qobject_cast<QMessageBox*>(widget);
                boxTitle = box->windowTitle();
                boxText = box->text();
                // Closing the box hands control back to the dialog's loop, where the third step
                // finds the dialog active again.
                box->button(QMessageBox::Ok)->click();
            })
        .on(ModalScript::is<CAddPageMarkDlg>(), [&](QWidget*) {
            Edit(&dialog, "filenameLineEdit")->setText("typed");
            Button(&dialog, "okBtn")->click();
        });
    ASSERT_EQ(dialog.ExecModal(), QDialog::Accepted);
    EXPECT_EQ(boxTitle, "Add/Edit Page Mark");
    EXPECT_EQ(boxText, "Filename not set");
    // The name typed after the refusal is still completed with ".pdf" on OK.
    EXPECT_EQ(Edit(&dialog, "filenameLineEdit")->text(), "typed.pdf");
}

TEST_F(AddPageMarkDlg, EscapeAndCancelRejectAndOnlyAParentlessDialogHoldsTheModalState)
{
    // A value of -1 shows the step never ran.
    int depthInside = -1;
    {
        // The block destroys the dialog before the depth is checked to be back at 0.
        CAddPageMarkDlg dialog;
        ModalScript script;
        script.on(ModalScript::is<CAddPageMarkDlg>(), [&](QWidget* widget) {
            depthInside = host::modalDepth();
            // Escape alone has to reject the dialog, with no button clicked.
            QTest::keyClick(widget, Qt::Key_Escape);
        });
        EXPECT_EQ(dialog.ExecModal(), QDialog::Rejected);
    }
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(host::modalDepth(), 0);
    EXPECT_TRUE(Logged("CAPageMark", "Finished with Reject"));

    // Opened from another plug-in dialog, which holds the state already.
    CAddPageMarkDlg parent;
    ModalScript script;
    script
        .on(ModalScript::titled<CAddPageMarkDlg>("Add Page Mark"),
            [&](QWidget*) {
                // The child is built on the parent and run from inside the parent's step, so its
                // modal loop nests in the parent's. The second step below fires inside that nested
                // loop.
                CAddPageMarkDlg child(&parent);
                child.setWindowTitle("Edit Page Mark");
                EXPECT_EQ(child.ExecModal(), QDialog::Rejected);
                // The parent is rejected only after the child's ExecModal has returned; this ends
                // the parent's loop so the test can go on.
                parent.reject();
            })
        .on(ModalScript::titled<CAddPageMarkDlg>("Edit Page Mark"), [&](QWidget* widget) {
            // The depth is still 1 here: the child, opened under a dialog that already holds the
            // state, adds no level of its own.
            depthInside = host::modalDepth();
            Button(widget, "cancelBtn")->click();
        });
    // The result is not checked, since the reject() in the first step decides it.
    parent.ExecModal();
    EXPECT_EQ(depthInside, 1);
}

TEST_F(AddPageMarkDlg, ThePageLineReadsPageOfCount)
{
    CAddPageMarkDlg dialog;
    // Before SetPages is called, the label keeps its placeholder text.
    EXPECT_EQ(Child<QLabel>(&dialog, "pagesLabel")->text(), "Page X of Y");
    dialog.SetPages(1, 1);
    EXPECT_EQ(Child<QLabel>(&dialog, "pagesLabel")->text(), "1 of 1");
    dialog.SetPages(3, 12);
    EXPECT_EQ(Child<QLabel>(&dialog, "pagesLabel")->text(), "3 of 12");
    EXPECT_EQ(dialog.windowTitle(), "Add Page Mark");
    // The title bar must carry no context-help button.
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}
