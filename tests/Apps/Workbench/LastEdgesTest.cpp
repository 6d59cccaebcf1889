// Where the keyboard is at the last edges of the user's work: the Links
// Audit dialog has it back after its run, full or cancelled with the
// progress window's Cancel, four runs in a row, whenever the window system
// hands the keyboard of the closing progress window to the main window;
// the progress window stands over the dialog; Escape then closes the
// dialog. A document opened in the window gives its
// page view the keyboard: End goes to the last page without a click first;
// a modeless dialog that has the keyboard keeps it while a document opens.
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "DialogDriving.h"
#include "ModelessRuns.h"
#include "PdfFixtures.h"
#include "Vezavi/Ui/Audit/CAuditorDlg.h"

using namespace workbenchtest;
using testsupport::Child;

namespace {

constexpr int kPages = 300;

class LastEdges : public ModelessRunFixture {
protected:
    // A document whose every page has a link to a destination it lacks.
    void OpenDocumentWithBrokenLinks()
    {
        testsupport::PdfBuilder builder;
        builder.pages(kPages);
        for (int page = 0; page < kPages; ++page)
            builder.linkToNamed(page, "missing");
        ASSERT_NO_FATAL_FAILURE(OpenFront(builder, "links" + std::to_string(++mDocuments) + ".pdf"));
        ASSERT_TRUE(KeyboardOnTheDocument());
    }

    // End as the user presses it, to the widget with the keyboard; answers
    // the page the front view shows then.
    int PressEnd() const
    {
        QWidget* target = QApplication::focusWidget();
        if (!target) {
            ADD_FAILURE() << "no widget has the keyboard: End goes nowhere";
            return -1;
        }
        QTest::keyClick(target, Qt::Key_End);
        return frontView()->pageNumber();
    }

    int mDocuments = 0;
};

TEST_F(LastEdges, AuditHoldsTheKeyboardAfterItsRunsCancelledOrNot)
{
    for (const auto when : {KeyboardFallsTo::When::AtOnce, KeyboardFallsTo::When::Later})
        for (const bool cancelled : {true, false}) {
            SCOPED_TRACE(std::string(cancelled ? "cancelled" : "full") + " runs, the window system handing the keyboard " +
                         (when == KeyboardFallsTo::When::AtOnce ? "at once" : "later") + " to the main window");
            ASSERT_NO_FATAL_FAILURE(OpenDocumentWithBrokenLinks());
            QPointer<QDialog> dialog = Open<CAuditorDlg>([] { LAuditorExec(nullptr); });
            ASSERT_TRUE(dialog);
            ASSERT_TRUE(Child<QRadioButton>(dialog.data(), "badLinksRadioButton")->isChecked());
            dialog->activateWindow();
            ASSERT_TRUE(KeyboardIn(dialog));
            const KeyboardFallsTo falls(window.get(), when);
            for (int run = 1; run <= 4; ++run) {
                SCOPED_TRACE("run " + std::to_string(run));
                bool pressed = false;
                if (cancelled)
                    CancelOnceTheRunBegins(window->progress(), pressed);
                Child<QPushButton>(dialog.data(), "findButton")->click();
                settle();
                EXPECT_EQ(pressed, cancelled);
                ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog stays open after its run";
                EXPECT_FALSE(window->progress().isVisible());
                // The progress window stood over the dialog: above it, and
                // the window the window system gives the keyboard back to.
                EXPECT_EQ(window->progress().windowHandle()->transientParent(), dialog->windowHandle());
                ASSERT_TRUE(KeyboardIn(dialog)) << "after the run";
            }
            PressEscape();
            settle();
            EXPECT_TRUE(!dialog || !dialog->isVisible()) << "Escape closes the dialog";
            EXPECT_TRUE(KeyboardOnTheDocument()) << "the document has the keyboard again";
            delete dialog.data();
            settle();
        }
}

TEST_F(LastEdges, AFreshlyOpenedDocumentsPageViewTakesEnd)
{
    window->activateWindow();
    ASSERT_TRUE(Active(window.get()));
    // The first document of the window, then a second beside it.
    for (const char* name : {"handbook.pdf", "numbered.pdf"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(window->openFile(QString::fromStdString(sample(name))));
        settle();
        ASSERT_EQ(frontView()->pageNumber(), 0);
        const int last = frontView()->pageCount() - 1;
        ASSERT_GT(last, 0);
        EXPECT_TRUE(KeyboardOnTheDocument());
        EXPECT_EQ(PressEnd(), last) << "End shows the last page";
    }
}

TEST_F(LastEdges, ADocumentOpenedUnderADialogLeavesItTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(OpenDocumentWithBrokenLinks());
    QPointer<QDialog> dialog = Open<CAuditorDlg>([] { LAuditorExec(nullptr); });
    ASSERT_TRUE(dialog);
    dialog->activateWindow();
    ASSERT_TRUE(KeyboardIn(dialog));
    // As a run of the dialog opens its result in the window.
    ASSERT_TRUE(window->openFile(QString::fromStdString(sample("handbook.pdf"))));
    settle();
    EXPECT_TRUE(KeyboardIn(dialog)) << "the dialog keeps the keyboard";
    PressEscape();
    settle();
    EXPECT_TRUE(!dialog || !dialog->isVisible()) << "Escape closes the dialog";
    EXPECT_TRUE(KeyboardOnTheDocument()) << "the new document's page view has the keyboard";
    EXPECT_EQ(PressEnd(), frontView()->pageCount() - 1);
    delete dialog.data();
}

} // namespace
