// The stamp profile manager's Stamp run in the workbench window. While it
// lasts the progress window shows over the manager and the manager's Close
// reads "Cancel"; a click on either Cancel, made through the window system
// as a user's is, stops the run: the document is as it was and the manager
// stays open with Close back, and its next Stamp stamps and closes it.
#include <QApplication>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "PdfFixtures.h"
#include "ProgressDialog.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "Stamper/Ui/ManagerMenus.h"
#include "UndoableDocument.h"
#include "WorkbenchFixture.h"
#include "host/render.h"

using namespace workbenchtest;
using testsupport::Child;

namespace {

// Clicks `button` through the window system once the progress window
// shows, that is once the run has begun: the click is taken with the
// run's pending events, and a window held by a modal one never gets it.
class ClickWhenProgressShows : public QObject {
public:
    ClickWhenProgressShows(QWidget* progress, std::function<QPushButton*()> button)
        : mProgress(progress), mButton(std::move(button))
    {
        progress->installEventFilter(this);
    }
    ~ClickWhenProgressShows() override { mProgress->removeEventFilter(this); }
    // The button's text when it was clicked; empty while not clicked.
    QString clickedText;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mProgress && event->type() == QEvent::Show && clickedText.isEmpty())
            QTimer::singleShot(0, this, [this] {
                QPushButton* button = mButton();
                clickedText = button->text();
                QWidget* top = button->window();
                QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  button->mapTo(top, button->rect().center()));
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* mProgress;
    std::function<QPushButton*()> mButton;
};

class StampManagerRun : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        UOrvindaleUtils::SetupAppDataFolders();
        host::ASCab profile;
        profile.putInteger(StampParams::kNumberOfStamps, 0);
        auto stamp = StampParams::NewStampCabinet(StampParams::kTextStamp);
        stamp->putString(StampParams::kStampName, "Numbers");
        StampParams::WriteStampText(*stamp, "Page $PageNo[1]");
        ProfileFile::AppendStamp(profile, *stamp);
        std::string error;
        ASSERT_TRUE(ProfileFile::Save(profile, ProfileFile::PathFor("Numbers"), error)) << error;
    }

    testsupport::AppDataScope appData;
};

} // namespace

TEST_F(StampManagerRun, EitherCancelStopsTheRunAndTheManagerStaysOpen)
{
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(4).bytes());
    QWidget* const workbench = &*window;
    workbench->activateWindow();
    settle();
    ASSERT_EQ(QApplication::activeWindow(), workbench);
    const QImage original = host::renderPage(shown.Doc(), 3, 0.5);
    struct Case {
        const char* name;
        std::function<QPushButton*(CStampsManagerDlg*)> cancel;
    } cases[] = {
        {"the manager's Cancel", [](CStampsManagerDlg* manager) { return Child<QPushButton>(manager, "closeBtn"); }},
        {"the progress window's Cancel", [this](CStampsManagerDlg*) { return window->progress().cancelButton(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        struct Seen {
            QString clicked;
            bool open = false;
            QString closeText;
            int result = -1;
            bool pageAsItWas = false;
            int records = -1;
            int again = -1;
        } seen;
        testsupport::WhenModal<CStampsManagerDlg>([&](CStampsManagerDlg* manager) {
            auto* tree = Child<QTreeView>(manager, "profilesTree");
            tree->setCurrentIndex(manager->Model()->index(0, 0));
            auto* stamp = Child<QPushButton>(manager, "stampBtn");
            {
                ClickWhenProgressShows click(&window->progress(), [&] { return c.cancel(manager); });
                stamp->click();
                seen.clicked = click.clickedText;
            }
            seen.open = manager->isVisible();
            seen.closeText = Child<QPushButton>(manager, "closeBtn")->text();
            seen.result = manager->result();
            seen.pageAsItWas = host::renderPage(shown.Doc(), 3, 0.5) == original;
            seen.records = shown.Records();
            // Stamp again: nothing of the cancel is left over.
            stamp->click();
            seen.again = manager->isVisible() ? -1 : manager->result();
            if (manager->isVisible())
                manager->reject();
        });
        window->runCommand([] { USCallbacks::SToolExec(nullptr); });
        EXPECT_EQ(seen.clicked, "Cancel");
        EXPECT_TRUE(seen.open);
        EXPECT_NE(seen.result, QDialog::Accepted);
        EXPECT_EQ(seen.closeText, "Close");
        EXPECT_TRUE(seen.pageAsItWas) << "the last page is as it was";
        EXPECT_EQ(seen.records, 0);
        EXPECT_EQ(seen.again, QDialog::Accepted);
        EXPECT_FALSE(host::renderPage(shown.Doc(), 3, 0.5) == original) << "stamped the second time";
        EXPECT_FALSE(window->progress().isVisible());
        // The keyboard goes back to the workbench once the manager closes.
        settle();
        EXPECT_EQ(QApplication::activeWindow(), workbench);
        shown.UndoAll();
    }
}
