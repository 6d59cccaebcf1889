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
#include <memory>
#include <optional>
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

// The counter gives each run its own file name, since the loops below open a fresh document every
// time.
class ReportKeyboard : public ModelessRunFixture {
protected:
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
    using When = KeyboardFallsTo::When;
    // No window-system hand-off, an immediate one and a later one, each tried with both dialogs
    // and with a full and a cancelled run: twelve runs in all.
    for (const auto falling : {std::optional<When>(), std::optional<When>(When::AtOnce), std::optional<When>(When::Later)})
        for (const Dialog& d : dialogs)
            for (const bool cancelled : {false, true}) {
                SCOPED_TRACE(std::string(d.what) + (cancelled ? ", cancelled" : ", full") +
                             (!falling                   ? ""
                              : *falling == When::AtOnce ? ", the window system handing the keyboard to the main window"
                                                         : ", the window system handing the keyboard later to the main window"));
                testsupport::PdfBuilder builder;
                d.document(builder);
                // The counter makes the names doc1.pdf, doc2.pdf and so on, so no run opens a file
                // whose name an earlier run used.
                ASSERT_NO_FATAL_FAILURE(OpenFront(builder, "doc" + std::to_string(++mDocuments) + ".pdf"));
                ASSERT_TRUE(KeyboardOnTheDocument());
                QPointer<QDialog> dialog = OpenDialog(d.item);
                ASSERT_TRUE(dialog);
                d.fill(dialog);
                dialog->activateWindow();
                ASSERT_TRUE(KeyboardIn(dialog));

                // The window-system hand-off is set up only when one is asked for; it is reset
                // before the dialog is deleted, so it does not act on the teardown.
                std::unique_ptr<KeyboardFallsTo> falls;
                if (falling)
                    falls = std::make_unique<KeyboardFallsTo>(window.get(), *falling);
                // Answers the message boxes that the run shows and records their texts, so the
                // report can be read afterwards.
                BoxAnswerer boxes;
                bool pressed = false;
                if (cancelled)
                    CancelOnceTheRunBegins(window->progress(), pressed);
                Child<QPushButton>(dialog.data(), d.run)->click();
                settle();
                EXPECT_EQ(pressed, cancelled);
                ASSERT_FALSE(boxes.texts.empty()) << "no report";
                // The last box shown is the run's report.
                const std::string& report = boxes.texts.back();
                EXPECT_NE(report.find(d.report), std::string::npos) << report;
                ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog stays open after its run";

                EXPECT_TRUE(KeyboardIn(dialog)) << "after the report's OK";
                PressEscape();
                settle();
                EXPECT_TRUE(!dialog || !dialog->isVisible()) << "Escape closes the dialog";
                EXPECT_TRUE(KeyboardOnTheDocument()) << "the document has the keyboard again";
                falls.reset();
                // If Escape already destroyed the dialog, the QPointer is null and this delete
                // does nothing.
                delete dialog.data();
                settle();
            }
}

} // namespace
