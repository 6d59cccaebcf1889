// The stamp profile manager's Stamp run in the workbench window. While it
// lasts the progress window shows over the manager and the manager's Close
// reads "Cancel"; a click on either Cancel, Escape to the manager or its
// close box, each made through the window system as a user's is, stops the
// run: the document is as it was, the stamp log says the user stopped it,
// and the manager stays open with Close back, and its next Stamp stamps and
// closes it.
#include <QApplication>
#include <QCloseEvent>
#include <QFile>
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
#include "NumbersProfile.h"
#include "PdfFixtures.h"
#include "ProgressDialog.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "Stamper/Ui/ManagerMenus.h"
#include "UndoableDocument.h"
#include "WorkbenchFixture.h"
#include "host/render.h"

using namespace workbenchtest;
using testsupport::Child;

namespace {

// Does what a user does to stop the run (`act`) once the progress window
// shows, that is once the run has begun: the input is taken with the run's
// pending events, and a window held by a modal one never gets it.
class ActWhenProgressShows : public QObject {
public:
    ActWhenProgressShows(QWidget* progress, QPushButton* close, std::function<void()> act)
        : mProgress(progress), mClose(close), mAct(std::move(act))
    {
        progress->installEventFilter(this);
    }
    ~ActWhenProgressShows() override { mProgress->removeEventFilter(this); }
    // The manager's Close button's text when the user acted; empty while
    // not acted.
    QString closeTextThen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == mProgress && event->type() == QEvent::Show && closeTextThen.isEmpty())
            QTimer::singleShot(0, this, [this] {
                closeTextThen = mClose->text();
                mAct();
            });
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* mProgress;
    QPushButton* mClose;
    std::function<void()> mAct;
};

void ClickThroughWindowSystem(QPushButton* button)
{
    QWidget* top = button->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier, button->mapTo(top, button->rect().center()));
}

QByteArray StampLogText()
{
    QFile file(USAppInfo::StampLog()->Path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class StampManagerRun : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        UOrvindaleUtils::SetupAppDataFolders();
        ASSERT_NO_FATAL_FAILURE(SaveNumbersProfile());
    }

    testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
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
    // The stamp log, written while logging is on, as the plug-in's start-up
    // would set it.
    ASSERT_EQ(smOrvindalePreferences, nullptr);
    smOrvindalePreferences = new COrvindalePrefs;
    smOrvindalePreferences->SSetEnableLogging(true);
    CSLogFile stampLog(QString::fromStdString(folder.file("StamperLogFile.txt")));
    USAppInfo::SetStampLog(&stampLog);
    const std::shared_ptr<void> restore(nullptr, [](void*) {
        USAppInfo::SetStampLog(nullptr);
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    });
    struct Case {
        const char* name;
        std::function<void(CStampsManagerDlg*)> stop;
    } cases[] = {
        {"the manager's Cancel",
         [](CStampsManagerDlg* manager) { ClickThroughWindowSystem(Child<QPushButton>(manager, "closeBtn")); }},
        {"the progress window's Cancel",
         [this](CStampsManagerDlg*) { ClickThroughWindowSystem(window->progress().cancelButton()); }},
        {"Escape to the manager",
         [](CStampsManagerDlg* manager) {
             manager->activateWindow();
             QTest::keyClick(manager->windowHandle(), Qt::Key_Escape);
         }},
        {"the manager's close box",
         [](CStampsManagerDlg* manager) {
             // What the window system sends when the close box is clicked.
             QCloseEvent close;
             QApplication::sendEvent(manager->windowHandle(), &close);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype logBefore = StampLogText().size();
        struct Seen {
            QString clicked;
            bool open = false;
            QString closeText;
            int result = -1;
            bool pageAsItWas = false;
            int records = -1;
            int again = -1;
            QString log;
        } seen;
        testsupport::WhenModal<CStampsManagerDlg>([&](CStampsManagerDlg* manager) {
            auto* tree = Child<QTreeView>(manager, "profilesTree");
            tree->setCurrentIndex(manager->Model()->index(0, 0));
            auto* stamp = Child<QPushButton>(manager, "stampBtn");
            {
                ActWhenProgressShows act(&window->progress(), Child<QPushButton>(manager, "closeBtn"),
                                         [&] { c.stop(manager); });
                stamp->click();
                seen.clicked = act.closeTextThen;
            }
            seen.log = QString::fromUtf8(StampLogText().mid(logBefore));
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
        EXPECT_TRUE(seen.log.contains("Process was stoped by user\n\nProcessed Error\n")) << seen.log.toStdString();
        EXPECT_FALSE(seen.log.contains("Processed OK")) << seen.log.toStdString();
        EXPECT_EQ(seen.again, QDialog::Accepted);
        EXPECT_FALSE(host::renderPage(shown.Doc(), 3, 0.5) == original) << "stamped the second time";
        EXPECT_FALSE(window->progress().isVisible());
        // The keyboard goes back to the workbench once the manager closes.
        settle();
        EXPECT_EQ(QApplication::activeWindow(), workbench);
        shown.UndoAll();
    }
}
