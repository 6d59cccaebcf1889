// The report a modeless dialog's run shows hands the keyboard back to that
// dialog when the user closes it with OK, after a full run and after one
// cancelled with the progress window's Cancel: Escape then closes the
// dialog and the keyboard goes back to the document. Also where the window
// system hands the keyboard of each window that closes to the main window
// below it, as a window manager does when the progress window or the
// report goes.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "DialogDriving.h"
#include "ModelessRuns.h"
#include "PdfFixtures.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/ULCallbacks.h"

using namespace workbenchtest;
using testsupport::Child;

namespace {

// While it lives, the window system names `window` active as soon as any
// other dialog window hides, before the program goes on: what a window
// manager does with the keyboard of a window that closes over another.
class KeyboardFallsTo : public QObject {
public:
    explicit KeyboardFallsTo(QWidget* window) : mWindow(window) { QApplication::instance()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched != mWindow)
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow() && mWindow->isVisible())
                QApplication::setActiveWindow(mWindow);
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* mWindow;
};

class ReportKeyboard : public ModelessRunFixture {
protected:
    // `dialog` is active with one of its widgets holding the keyboard.
    static ::testing::AssertionResult KeyboardIn(QWidget* dialog)
    {
        const bool in = QTest::qWaitFor(
            [dialog] {
                QWidget* focus = QApplication::focusWidget();
                return QApplication::activeWindow() == dialog && focus && focus->window() == dialog;
            },
            5000);
        if (in)
            return ::testing::AssertionSuccess();
        QWidget* active = QApplication::activeWindow();
        return ::testing::AssertionFailure() << "the keyboard is with "
                                             << (active ? active->metaObject()->className() : "no window")
                                             << ", not the dialog";
    }

    int mDocuments = 0;
};

TEST_F(ReportKeyboard, TheReportHandsTheKeyboardBackToTheDialogAndEscapeClosesIt)
{
    constexpr int kPages = 300;
    const struct Dialog {
        const char* what;
        std::function<void(testsupport::PdfBuilder&)> document;
        std::function<void()> item;
        std::function<void(QDialog*)> fill;
        const char* run;
        // Words of the report.
        std::string report;
    } dialogs[] = {
        {"Create Keyword Links: Create All",
         [](testsupport::PdfBuilder& builder) {
             for (int page = 0; page < kPages; ++page)
                 builder.pages(1).text("the red keyword");
         },
         [] { ULCallbacks::LKeywordLinkExec(nullptr); },
         [](QDialog* dialog) { Child<QLineEdit>(dialog, "findLineEdit")->setText("red"); }, "createAllButton",
         " keyword links were successfully created."},
        {"Find and Replace: Replace All",
         [](testsupport::PdfBuilder& builder) {
             builder.pages(kPages).namedDestination("intro", 0);
             for (int page = 0; page < kPages; ++page)
                 builder.linkToNamed(page, "intro");
         },
         [] { ULCallbacks::LFindReplaceDestinationsFileExec(nullptr); },
         [](QDialog* dialog) {
             testsupport::Choose(Child<QComboBox>(dialog, "searchForComboBox"), kFindNamedDestination);
             Child<QCheckBox>(dialog, "allTypeCheckBox")->click();
             Child<QCheckBox>(dialog, "convertCheckBox")->click();
         },
         "replaceAllButton", "Find and Replace has finished. "},
    };
    for (const bool fallsToTheWindow : {false, true})
        for (const Dialog& d : dialogs)
            for (const bool cancelled : {false, true}) {
                SCOPED_TRACE(std::string(d.what) + (cancelled ? ", cancelled" : ", full") +
                             (fallsToTheWindow ? ", the window system handing the keyboard to the main window" : ""));
                testsupport::PdfBuilder builder;
                d.document(builder);
                ASSERT_NO_FATAL_FAILURE(OpenFront(builder, "doc" + std::to_string(++mDocuments) + ".pdf"));
                ASSERT_TRUE(KeyboardOnTheDocument());
                QPointer<QDialog> dialog = OpenDialog(d.item);
                ASSERT_TRUE(dialog);
                d.fill(dialog);
                dialog->activateWindow();
                ASSERT_TRUE(KeyboardIn(dialog));

                std::unique_ptr<KeyboardFallsTo> falls;
                if (fallsToTheWindow)
                    falls = std::make_unique<KeyboardFallsTo>(window.get());
                BoxAnswerer boxes;
                bool pressed = false;
                if (cancelled)
                    CancelOnceTheRunBegins(window->progress(), pressed);
                Child<QPushButton>(dialog.data(), d.run)->click();
                settle();
                EXPECT_EQ(pressed, cancelled);
                ASSERT_FALSE(boxes.texts.empty()) << "no report";
                const std::string& report = boxes.texts.back();
                EXPECT_NE(report.find(d.report), std::string::npos) << report;
                ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog stays open after its run";

                EXPECT_TRUE(KeyboardIn(dialog)) << "after the report's OK";
                PressEscape();
                settle();
                EXPECT_TRUE(!dialog || !dialog->isVisible()) << "Escape closes the dialog";
                EXPECT_TRUE(KeyboardOnTheDocument()) << "the document has the keyboard again";
                falls.reset();
                delete dialog.data();
                settle();
            }
}

} // namespace
