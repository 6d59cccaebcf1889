// Long runs from the window hear the progress window's Cancel and Escape in
// every phase until their change is applied: a run cancelled then leaves the
// document as it was, and not marked as changed. The user's press comes
// when the progress window shows the phase named, as a posted event that
// reaches the window only when the run lets it take its events; what the
// document holds afterwards is read back from a copy with qpdf alone.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <qpdf/QPDF.hh>
#include <string>
#include <vector>

#include "AppDataScope.h"
#include "BoxAnswerer.h"
#include "DialogDriving.h"
#include "HostilePdfs.h"
#include "PdfFixtures.h"
#include "ProgressDialog.h"
#include "Radidezive/Ui/CFindBookmarksDlg.h"
#include "Radidezive/Ui/CSortBookmarksDlg.h"
#include "Radidezive/Ui/UBCallbacks.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "TOC/Ui/CTOCPreviewDlg.h"
#include "TOC/Ui/UTocCallbacks.h"
#include "WorkbenchFixture.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

using namespace workbenchtest;
using testsupport::Child;

namespace {

// How the user asks to stop.
enum class Press { CancelButton, Escape };

// Shows the progress on the window's progress window and, once the run's
// phase `text` has reached `value`, has the user press Cancel or Escape
// there: the press is posted, so that it reaches the progress window only
// when the run polls for cancel.
class PressDuringPhase : public host::ProgressPresenter {
public:
    PressDuringPhase(workbench::ProgressDialog& window, std::string text, int value, Press press)
        : mWindow(window), mText(std::move(text)), mValue(value), mPress(press)
    {
        host::setProgressPresenter(this);
    }
    ~PressDuringPhase() override { host::setProgressPresenter(&mWindow); }

    void began(const host::ProgressState& state) override { mWindow.began(state); }
    void changed(const host::ProgressState& state) override
    {
        mWindow.changed(state);
        Heard(state);
    }
    void ended(const host::ProgressState& state) override
    {
        Heard(state);
        mWindow.ended(state);
    }
    // The press is posted as the run polls for cancel, and taken at its
    // next poll, however soon that comes (the window itself takes events
    // only every few milliseconds).
    void polled(const host::ProgressState& state) override
    {
        if (pressed && !mTaken) {
            mTaken = true;
            QCoreApplication::processEvents();
        } else {
            mWindow.polled(state);
        }
        Heard(state);
        PressWhenDue(state);
    }

    // The press was made, in the phase named.
    bool pressed = false;
    // The phase was still running when the run took the press.
    bool heardInPhase = false;

private:
    // The request stands while the phase still shows.
    void Heard(const host::ProgressState& state)
    {
        if (pressed && host::cancelRequested() && state.text == mText)
            heardInPhase = true;
    }
    void PressWhenDue(const host::ProgressState& state)
    {
        if (pressed || state.text != mText || state.value < mValue || !mWindow.isVisible())
            return;
        pressed = true;
        if (mPress == Press::Escape) {
            QWidget* target = mWindow.focusWidget() ? mWindow.focusWidget() : &mWindow;
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
            return;
        }
        QPushButton* cancel = mWindow.cancelButton();
        const QPointF at = QRectF(cancel->rect()).center();
        const QPointF global = cancel->mapToGlobal(at);
        QCoreApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                            Qt::LeftButton, Qt::NoModifier));
        QCoreApplication::postEvent(cancel, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                            Qt::NoButton, Qt::NoModifier));
    }

    workbench::ProgressDialog& mWindow;
    std::string mText;
    int mValue;
    Press mPress;
    bool mTaken = false;
};

// The outline of a file as qpdf reads it: each bookmark's depth, title and
// /Count, in outline order, walked without recursion (outlines here are
// tens of thousands of levels deep).
std::string OutlineOf(const std::string& path)
{
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::string listed;
    std::vector<std::pair<QPDFObjectHandle, int>> work;
    QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
    if (outlines.isDictionary())
        listed += "root " + outlines.getKey("/Count").unparse() + "\n";
    if (outlines.isDictionary() && outlines.getKey("/First").isDictionary())
        work.emplace_back(outlines.getKey("/First"), 0);
    while (!work.empty()) {
        auto [item, depth] = work.back();
        work.pop_back();
        listed += std::to_string(depth) + " " + item.getKey("/Title").getUTF8Value() + " " +
                  item.getKey("/Count").unparse() + "\n";
        // The next sibling after this item's children.
        if (item.getKey("/Next").isDictionary())
            work.emplace_back(item.getKey("/Next"), depth);
        if (item.getKey("/First").isDictionary())
            work.emplace_back(item.getKey("/First"), depth + 1);
    }
    return listed;
}

class CancelHeardToTheEnd : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        WorkbenchFixture::SetUp();
    }
    void TearDown() override
    {
        deleteOtherWindows();
        host::clearCancel();
        WorkbenchFixture::TearDown();
    }

    // Opens `path` at the front.
    void OpenFront(const std::string& path)
    {
        ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
        settle();
    }
    host::PDDoc Document() const { return frontView()->doc()->pdDoc(); }
    bool Marked() const { return (host::documentFlags(Document()) & host::docflags::NeedsSave) != 0; }

    // The outline of the front document, from a copy saved under `name`.
    std::string OutlineNow(const std::string& name)
    {
        const std::string copy = scratch.file(name);
        EXPECT_TRUE(host::saveDocumentAsNewFile(Document(), host::ASPathName(copy), host::saveflags::Full,
                                                host::SaveMode::WriteCopy));
        return OutlineOf(copy);
    }


    testsupport::AppDataScope appData;
};

struct PhaseCase {
    const char* what;
    const char* phase;
    int atValue;
    Press press;
};

// Find Bookmarks deleting most of a flat outline: the press comes as the
// matches are taken out of the outline, after the search.
TEST_F(CancelHeardToTheEnd, FindBookmarksStoppedWhileItDeletesLeavesTheOutlineAsItWas)
{
    constexpr int kBookmarks = 30000;
    testsupport::PdfBuilder builder;
    builder.pages(1);
    for (int i = 0; i < kBookmarks; ++i)
        builder.bookmark("a" + std::to_string(i), 0);
    const std::string path = scratch.file("flat.pdf");
    builder.write(path);
    const std::string before = OutlineOf(path);
    OpenFront(path);
    const PhaseCase cases[] = {
        {"Cancel as it deletes", "Deleting bookmarks", kBookmarks / 4, Press::CancelButton},
        {"Escape as it deletes", "Deleting bookmarks", kBookmarks / 3, Press::Escape},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::clearRecordedAlerts();
        BoxAnswerer boxes;
        QPointer<CFindBookmarksDlg> dialog = openedBy<CFindBookmarksDlg>([] { UBCallbacks::FindBookmarksCommand(nullptr); });
        ASSERT_TRUE(dialog);
        Child<QLineEdit>(dialog.data(), "findWhatLineEdit")->setText("a1");
        Child<QCheckBox>(dialog.data(), "isCompleteBmkNameCheckBox")->setChecked(false);
        Child<QRadioButton>(dialog.data(), "doDeleteRadioButton")->click();
        {
            PressDuringPhase press(window->progress(), c.phase, c.atValue, c.press);
            Child<QPushButton>(dialog.data(), "okButton")->click();
            settle();
            EXPECT_TRUE(press.pressed) << "the run never reached that far into its deletion";
            EXPECT_TRUE(press.heardInPhase) << "the press was not taken while the run deleted";
        }
        EXPECT_FALSE(host::progressState().running);
        EXPECT_EQ(boxes.texts, std::vector<std::string>{"Do you wish to delete bookmarks?"})
            << "a cancelled run says nothing more";
        EXPECT_FALSE(Marked()) << "the document is marked as changed";
        EXPECT_TRUE(before == OutlineNow(std::string(c.what) + ".pdf")) << "the outline changed";
        ASSERT_TRUE(dialog && dialog->isVisible()) << "the dialog stays for another run";
        delete dialog.data();
        settle();
    }
}

// Sort Bookmarks on an outline thousands of levels deep, each level's two
// bookmarks out of order: the press comes seconds into the run, as the
// groups are read, and as they are put in order.
TEST_F(CancelHeardToTheEnd, SortBookmarksStoppedInAnyPhaseLeavesTheOutlineAsItWas)
{
    constexpr int kLevels = 20000;
    const std::string path = scratch.file("deep.pdf");
    testsupport::writeDeepOutlinePdf(path, kLevels);
    const std::string before = OutlineOf(path);
    OpenFront(path);
    const PhaseCase cases[] = {
        {"Cancel as it reads", "Sorting bookmarks", kLevels, Press::CancelButton},
        {"Escape as it reads", "Sorting bookmarks", kLevels / 2, Press::Escape},
        {"Cancel as it puts in order", "Putting the bookmarks in order", kLevels / 2, Press::CancelButton},
    };
    for (const PhaseCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::clearRecordedAlerts();
        QPointer<CSortBookmarksDlg> dialog = openedBy<CSortBookmarksDlg>([] { UBCallbacks::SortBookmarksPageCommand(nullptr); });
        ASSERT_TRUE(dialog);
        Child<QRadioButton>(dialog.data(), "predefinedRadioButton")->setChecked(true);
        Child<QComboBox>(dialog.data(), "levelComboBox")->setCurrentIndex(0);
        Child<QCheckBox>(dialog.data(), "applyToChildNodesCheckBox")->setChecked(true);
        Child<QRadioButton>(dialog.data(), "ascendingRadioButton")->setChecked(true);
        {
            PressDuringPhase press(window->progress(), c.phase, c.atValue, c.press);
            Child<QPushButton>(dialog.data(), "okButton")->click();
            settle();
            EXPECT_TRUE(press.pressed) << "the run never reached that far into the phase";
            EXPECT_TRUE(press.heardInPhase) << "the press was not taken in the phase";
        }
        EXPECT_FALSE(host::progressState().running);
        EXPECT_TRUE(host::recordedAlerts().empty());
        EXPECT_FALSE(Marked()) << "the document is marked as changed";
        EXPECT_TRUE(before == OutlineNow(std::string(c.what) + ".pdf")) << "the outline changed";
        delete dialog.data();
        settle();
    }
}

// The contents built from the preview, cancelled as its pages are written
// into the document: none stays, and the document is not marked.
TEST_F(CancelHeardToTheEnd, AContentsBuildCancelledFromItsPreviewLeavesTheDocumentUnmarked)
{
    testsupport::PdfBuilder builder;
    builder.pages(40);
    for (int i = 0; i < 400; ++i)
        builder.bookmark("Entry " + std::to_string(i), i % 40);
    const std::string path = scratch.file("entries.pdf");
    builder.write(path);
    OpenFront(path);
    ASSERT_FALSE(Marked());
    BoxAnswerer boxes;
    QPointer<QDialog> dialog = openedBy<QDialog>([] { UTocCallbacks::TocExec(nullptr); });
    ASSERT_TRUE(dialog);
    Child<QCheckBox>(dialog.data(), "previewCheckBox")->setChecked(true);
    Child<QComboBox>(dialog.data(), "marginUnitsComboBox")->setCurrentIndex(1);
    for (const char* margin : {"marginTopDoubleSpinBox", "marginLeftDoubleSpinBox", "marginBottomDoubleSpinBox",
                               "marginRightDoubleSpinBox"})
        Child<QDoubleSpinBox>(dialog.data(), margin)->setValue(2.0);
    // In the preview, once it shows its tree: Build, cancelled as the pages
    // are written, then Cancel.
    bool built = false;
    bool pressed = false;
    bool heard = false;
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* preview = qobject_cast<CTOCPreviewDlg*>(QApplication::activeModalWidget());
        if (!preview || !preview->isVisible() || host::progressState().running || built)
            return;
        built = true;
        {
            PressDuringPhase press(window->progress(), "Writing the contents pages", 100, Press::CancelButton);
            Child<QPushButton>(preview, "buildButton")->click();
            pressed = press.pressed;
            heard = press.heardInPhase;
        }
        Child<QPushButton>(preview, "cancelButton")->click();
    });
    poll.start();
    Child<QPushButton>(dialog.data(), "acceptButton")->click();
    settle();
    poll.stop();
    EXPECT_TRUE(built) << "the preview did not show";
    EXPECT_TRUE(pressed && heard) << "the build was not cancelled as it wrote its pages";
    EXPECT_EQ(boxes.texts, std::vector<std::string>{"Cancelled; no contents pages were added."});
    EXPECT_EQ(host::pageCount(Document()), 40);
    EXPECT_FALSE(Marked()) << "the document is marked as changed";
}

} // namespace
