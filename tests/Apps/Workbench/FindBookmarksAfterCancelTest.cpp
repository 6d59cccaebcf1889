// A modeless dialog whose run was cancelled with the progress window's
// Cancel stays alive: its next run runs and says what it did, Escape
// closes it, and the keyboard goes back to the document. Find Bookmarks,
// and the other dialogs that stay open after a cancelled run: the links'
// Find and Replace, Create Keyword Links and the Table of Contents.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "AlertPresenter.h"
#include "AppDataScope.h"
#include "BoxAnswerer.h"
#include "DialogDriving.h"
#include "PdfFixtures.h"
#include "ProgressDialog.h"
#include "Radidezive/Ui/CFindBookmarksDlg.h"
#include "Radidezive/Ui/UBCallbacks.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Ui/UTocCallbacks.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/Creation/CKeywordLinksDlg.h"
#include "Vezavi/Ui/FindReplace/CFindReplaceDlg.h"
#include "Vezavi/Ui/ULCallbacks.h"
#include "WorkbenchFixture.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/outlines.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

using namespace workbenchtest;
using testsupport::Child;

namespace {

// Presses the progress window's Cancel as soon as a run has begun on it.
void CancelOnceTheRunBegins(workbench::ProgressDialog& progress, bool& pressed)
{
    auto* poll = new QTimer(&progress);
    poll->setInterval(0);
    QObject::connect(poll, &QTimer::timeout, [poll, &progress, &pressed] {
        if (!host::progressState().running || !progress.isVisible() || !progress.cancelButton()->isEnabled())
            return;
        progress.cancelButton()->click();
        pressed = true;
        poll->deleteLater();
    });
    poll->start();
}

std::vector<std::string> TopTitles(const host::PDDoc& doc)
{
    std::vector<std::string> titles;
    for (const host::PDBookmark& bookmark : host::bookmarkChildren(host::outlineRoot(doc)))
        titles.push_back(host::bookmarkTitle(bookmark));
    return titles;
}

// Links that go to a named destination (their /Dest or their go-to's /D a
// string).
int NamedLinks(const host::PDDoc& doc)
{
    int named = 0;
    for (int p = 0; p < host::pageCount(doc); ++p) {
        const host::PDPage page = host::acquirePage(doc, p);
        for (int i = 0; i < host::annotCount(page); ++i) {
            const host::CosObj annot = host::annotAt(page, i).cosObj();
            host::CosObj dest = host::cosDictGet(annot, "Dest");
            if (host::cosType(dest) == host::CosType::Null)
                dest = host::cosDictGet(host::cosDictGet(annot, "A"), "D");
            named += host::cosType(dest) == host::CosType::String;
        }
    }
    return named;
}

// Pages without a link on them.
int PagesWithoutLinks(const host::PDDoc& doc)
{
    int bare = 0;
    for (int p = 0; p < host::pageCount(doc); ++p)
        bare += host::annotCount(host::acquirePage(doc, p)) == 0;
    return bare;
}

// Pages in every open document.
int OpenPages()
{
    int pages = 0;
    for (host::AVDoc* doc : host::openDocs())
        pages += host::pageCount(doc->pdDoc());
    return pages;
}

class FindBookmarksAfterCancel : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        WorkbenchFixture::SetUp();
        // Alerts as the workbench shows them: message boxes over the window.
        workbench::installAlertPresenter([this]() -> QWidget* {
            QWidget* modal = QApplication::activeModalWidget();
            return modal ? modal : window.get();
        });
        testsupport::PdfBuilder builder;
        builder.pages(2);
        for (int i = 0; i < kBookmarks; ++i)
            builder.bookmark("a" + std::to_string(i), i % 2);
        const std::string path = scratch.file("outline.pdf");
        builder.write(path);
        ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
        settle();
        window->activateWindow();
        front()->pageView()->setFocus();
        settle();
    }
    void TearDown() override
    {
        host::setAlertPresenter(nullptr);
        deleteOtherWindows();
        host::clearCancel();
        WorkbenchFixture::TearDown();
    }

    host::PDDoc Document() const { return frontView()->doc()->pdDoc(); }


    // The dialog the menu item shows, whatever its class.
    QDialog* OpenDialog(const std::function<void()>& item) { return openedBy<QDialog>(item); }

    // A document of its own for a case, at the front.
    void OpenFront(testsupport::PdfBuilder& builder, const std::string& name)
    {
        const std::string path = scratch.file(name);
        builder.write(path);
        ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
        settle();
        window->activateWindow();
        front()->pageView()->setFocus();
        settle();
    }

    // Waits until `dialog` is the active window, as the user sees it after
    // the windows over it closed.
    static bool Active(QWidget* dialog) { return QTest::qWaitFor([dialog] { return QApplication::activeWindow() == dialog; }, 5000); }

    CFindBookmarksDlg* CancelledFindDelete(BoxAnswerer& boxes);

    // Escape as the user presses it: to the widget with the keyboard.
    static void PressEscape()
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        if (!target) {
            ADD_FAILURE() << "no window has the keyboard: Escape goes nowhere";
            return;
        }
        QTest::keyClick(target, Qt::Key_Escape);
    }

    // The main window is active with the page view holding the keyboard.
    ::testing::AssertionResult KeyboardOnTheDocument() const
    {
        QWidget* page = front()->pageView();
        const bool on = QTest::qWaitFor(
            [&] { return QApplication::activeWindow() == window.get() && QApplication::focusWidget() == page; }, 5000);
        if (on)
            return ::testing::AssertionSuccess();
        QWidget* active = QApplication::activeWindow();
        QWidget* focus = QApplication::focusWidget();
        return ::testing::AssertionFailure()
               << "the keyboard is with " << (active ? active->metaObject()->className() : "no window") << " / "
               << (focus ? focus->metaObject()->className() : "no widget") << ", not the document";
    }

    static constexpr int kBookmarks = 400;
    testsupport::AppDataScope appData;
};

// The Find Bookmarks dialog set to delete "a100", its run cancelled with
// the progress window's Cancel once it has begun.
CFindBookmarksDlg* FindBookmarksAfterCancel::CancelledFindDelete(BoxAnswerer& boxes)
{
    QPointer<CFindBookmarksDlg> dialog = openedBy<CFindBookmarksDlg>([] { UBCallbacks::FindBookmarksCommand(nullptr); });
    if (!dialog)
        return nullptr;
    Child<QLineEdit>(dialog.data(), "findWhatLineEdit")->setText("a100");
    Child<QCheckBox>(dialog.data(), "isCompleteBmkNameCheckBox")->setChecked(true);
    Child<QRadioButton>(dialog.data(), "doDeleteRadioButton")->click();
    QPushButton* run = Child<QPushButton>(dialog.data(), "okButton");
    EXPECT_EQ(run->text(), "Find/Delete");
    dialog->activateWindow();
    EXPECT_TRUE(Active(dialog));
    bool cancelled = false;
    CancelOnceTheRunBegins(window->progress(), cancelled);
    run->click();
    settle();
    EXPECT_TRUE(cancelled) << "the progress window showed no run";
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Do you wish to delete bookmarks?"});
    EXPECT_TRUE(host::recordedAlerts().empty()) << "a cancelled run says nothing";
    EXPECT_EQ(TopTitles(Document()).size(), size_t(kBookmarks)) << "the cancelled run deleted nothing";
    if (!dialog || !dialog->isVisible()) {
        ADD_FAILURE() << "the dialog closed on the cancel";
        return nullptr;
    }
    boxes.texts.clear();
    return dialog;
}

// After the cancelled run the dialog is alive: what the user does next
// in it works, and the document has the keyboard once it closes.
TEST_F(FindBookmarksAfterCancel, TheDialogRunsAgainOrClosesOnEscape)
{
    const struct Ending {
        const char* what;
        std::function<void(CFindBookmarksDlg*, BoxAnswerer&)> act;
    } endings[] = {
        {"Escape",
         [this](CFindBookmarksDlg* dialog, BoxAnswerer& boxes) {
             EXPECT_TRUE(Active(dialog)) << "the dialog has the keyboard again after the progress window";
             PressEscape();
             settle();
             EXPECT_TRUE(boxes.texts.empty());
             EXPECT_EQ(TopTitles(Document()).size(), size_t(kBookmarks));
         }},
        {"Find/Delete again",
         [this](CFindBookmarksDlg* dialog, BoxAnswerer& boxes) {
             Child<QPushButton>(dialog, "okButton")->click();
             settle();
             EXPECT_EQ(boxes.texts,
                       (std::vector<std::string>{"Do you wish to delete bookmarks?", "1 bookmark has been deleted."}));
             const std::vector<std::string> titles = TopTitles(Document());
             EXPECT_EQ(titles.size(), size_t(kBookmarks - 1));
             EXPECT_EQ(std::count(titles.begin(), titles.end(), "a100"), 0);
         }},
    };
    // In this order: the Escape leaves the outline whole for the next.
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.what);
        host::clearRecordedAlerts();
        BoxAnswerer boxes;
        QPointer<CFindBookmarksDlg> dialog = CancelledFindDelete(boxes);
        ASSERT_TRUE(dialog);
        ending.act(dialog, boxes);
        EXPECT_TRUE(!dialog || !dialog->isVisible()) << "the dialog closes";
        EXPECT_TRUE(KeyboardOnTheDocument());
        delete dialog.data();
        settle();
    }
}

// The other dialogs that stay open after a cancelled run: the run cancelled
// once begun leaves work undone; the same dialog's next run does all of it
// and says so, and Escape closes the dialog (or its run did) with the
// keyboard back on the document.
TEST_F(FindBookmarksAfterCancel, TheOtherDialogsRunAgainAfterACancelledRun)
{
    constexpr int kPages = 300;
    const struct Case {
        const char* what;
        // Opens the document the run works on (none: the outline's).
        std::function<void()> document;
        std::function<void()> item;
        // Sets the dialog's fields for the run.
        std::function<void(QDialog*)> fill;
        const char* run;
        // How much of the run's work the document still lacks.
        std::function<int()> left;
        // What a run that did `done` of it says.
        std::function<std::vector<std::string>(int done)> says;
        // The run, when done, closes the dialog.
        bool closesOnRun;
    } cases[] = {
        // First: the outline's document is the only one.
        {"Table of Contents: Build", {}, [] { UTocCallbacks::TocExec(nullptr); },
         [](QDialog* dialog) {
             Child<QCheckBox>(dialog, "previewCheckBox")->setChecked(false);
             Child<QComboBox>(dialog, "marginUnitsComboBox")->setCurrentIndex(1);
             for (const char* margin : {"marginTopDoubleSpinBox", "marginLeftDoubleSpinBox",
                                        "marginBottomDoubleSpinBox", "marginRightDoubleSpinBox"})
                 Child<QDoubleSpinBox>(dialog, margin)->setValue(2.0);
         },
         "acceptButton", [] { return OpenPages() == 2 ? 1 : 0; },
         [](int) { return std::vector<std::string>{}; }, true},
        {"Find and Replace: Replace All",
         [this] {
             testsupport::PdfBuilder builder;
             builder.pages(kPages).namedDestination("intro", 0);
             for (int page = 0; page < kPages; ++page)
                 builder.linkToNamed(page, "intro");
             OpenFront(builder, "links.pdf");
         },
         [] { ULCallbacks::LFindReplaceDestinationsFileExec(nullptr); },
         [](QDialog* dialog) {
             testsupport::Choose(Child<QComboBox>(dialog, "searchForComboBox"), kFindNamedDestination);
             Child<QCheckBox>(dialog, "allTypeCheckBox")->click();
             Child<QCheckBox>(dialog, "convertCheckBox")->click();
         },
         "replaceAllButton", [this] { return NamedLinks(Document()); },
         [](int done) {
             return std::vector<std::string>{"Find and Replace has finished. " + std::to_string(done) +
                                             " links have been changed successfully."};
         },
         false},
        {"Create Keyword Links: Create All",
         [this] {
             testsupport::PdfBuilder builder;
             for (int page = 0; page < kPages; ++page)
                 builder.pages(1).text("the red keyword");
             OpenFront(builder, "keywords.pdf");
         },
         [] { ULCallbacks::LKeywordLinkExec(nullptr); },
         [](QDialog* dialog) { Child<QLineEdit>(dialog, "findLineEdit")->setText("red"); }, "createAllButton",
         [this] { return PagesWithoutLinks(Document()); },
         [](int done) {
             return std::vector<std::string>{std::to_string(done) + " keyword links were successfully created."};
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.document)
            ASSERT_NO_FATAL_FAILURE(c.document());
        host::clearRecordedAlerts();
        BoxAnswerer boxes;
        QPointer<QDialog> dialog = OpenDialog(c.item);
        ASSERT_TRUE(dialog);
        c.fill(dialog);
        dialog->activateWindow();
        EXPECT_TRUE(Active(dialog));
        bool cancelled = false;
        CancelOnceTheRunBegins(window->progress(), cancelled);
        Child<QPushButton>(dialog.data(), c.run)->click();
        settle();
        EXPECT_TRUE(cancelled) << "the progress window showed no run";
        const int left = c.left();
        EXPECT_GT(left, 0) << "the cancelled run stopped before its end";
        ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog closed on the cancel";

        boxes.texts.clear();
        Child<QPushButton>(dialog.data(), c.run)->click();
        settle();
        EXPECT_EQ(c.left(), 0) << "the next run did all of it";
        EXPECT_EQ(boxes.texts, c.says(left));
        if (!c.closesOnRun) {
            // The report hands the keyboard back to the dialog.
            EXPECT_TRUE(Active(dialog));
            PressEscape();
            settle();
        }
        EXPECT_TRUE(!dialog || !dialog->isVisible()) << "the dialog closes";
        EXPECT_TRUE(KeyboardOnTheDocument());
        delete dialog.data();
        settle();
    }
}

} // namespace
