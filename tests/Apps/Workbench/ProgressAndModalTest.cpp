// Long jobs and modal states: the progress window with Cancel and the busy
// cursor, Escape cancelling the job, and the window held from input while
// the viewer is modal but usable again afterwards.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "MainWindow.h"
#include "ProgressDialog.h"
#include "host/view_idle.h"
#include "host/view_modal.h"
#include "host/view_progress.h"

using workbench::MainWindow;

namespace {

// The state seen from inside the job, captured before the operation ends so it can be compared
// with what remains afterwards.
struct JobSeen {
    bool dialogShown = false;
    bool busyCursor = false;
    int modalDepth = 0;
    bool cancelled = false;
};

// A job that reports progress until cancel is requested, with `press` run
// once the progress window takes its events.
JobSeen runCancellableJob(MainWindow& window, std::function<void()> press, bool endOperation = true)
{
    JobSeen seen;
    window.runCommand([&] {
        void* data = nullptr;
        host::ASProgressMonitor monitor = host::documentProgressMonitor(&data);
        monitor->beginOperation(data);
        monitor->setDuration(100000, data);
        // The timer can fire only when events are processed, so `press` runs from inside the
        // progress updates below, once the window is up.
        QTimer::singleShot(0, press);
        // The loop ends only after `press` has requested the cancel, so every setCurrValue call
        // has to let queued events run.
        for (int step = 1; !host::cancelRequested(); ++step)
            monitor->setCurrValue(step, data);
        seen.cancelled = host::cancelRequested();
        seen.dialogShown = window.progress().isVisible();
        seen.busyCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        seen.modalDepth = host::modalDepth();
        // Passing false leaves the operation open when the command returns, to check that the
        // window recovers from it anyway.
        if (endOperation)
            monitor->endOperation(data);
    });
    return seen;
}

void expectUsableAgain(MainWindow& window)
{
    EXPECT_FALSE(window.progress().isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(host::modalDepth(), 0);
    bool ran = false;
    window.runCommand([&] {
        ran = true;
        // A cancel requested in one command must not carry over into the next.
        EXPECT_FALSE(host::cancelRequested()) << "a new command starts without the old cancel";
    });
    EXPECT_TRUE(ran);
}

TEST(ProgressDialogTest, EscapeInTheProgressWindowCancelsTheJobAndTheWindowStaysUsable)
{
    MainWindow window;
    window.show();
    const JobSeen seen = runCancellableJob(window, [&] { QTest::keyClick(&window.progress(), Qt::Key_Escape); });
    EXPECT_TRUE(seen.cancelled);
    EXPECT_TRUE(seen.dialogShown);
    EXPECT_TRUE(seen.busyCursor);
    // The running job holds the viewer one modal level deep.
    EXPECT_EQ(seen.modalDepth, 1);
    expectUsableAgain(window);
}

TEST(ProgressDialogTest, TheCancelButtonCancelsAndAJobThatForgetsToEndLeavesNoModalState)
{
    MainWindow window;
    window.show();
    const JobSeen seen =
        runCancellableJob(window, [&] { window.progress().cancelButton()->click(); }, /*endOperation=*/false);
    EXPECT_TRUE(seen.cancelled);
    expectUsableAgain(window);
}

TEST(ProgressDialogTest, TheWindowShowsTheJobsTextAndValue)
{
    MainWindow window;
    void* data = nullptr;
    host::ASProgressMonitor monitor = host::documentProgressMonitor(&data);
    monitor->beginOperation(data);
    monitor->setDuration(10, data);
    monitor->setCurrValue(4, data);
    const host::ASText text = host::ASText::fromUtf8("Splitting page 4");
    monitor->setText(&text, data);
    EXPECT_TRUE(window.progress().isVisible());
    EXPECT_NE(window.progress().findChild<QLabel*>(), nullptr);
    EXPECT_EQ(window.progress().findChild<QLabel*>()->text(), "Splitting page 4");
    monitor->endOperation(data);
    EXPECT_FALSE(window.progress().isVisible());
}

TEST(ModalGuardTest, InputToTheWindowIsHeldWhileTheViewerIsModal)
{
    MainWindow window;
    auto* field = new QLineEdit;
    window.setCentralWidget(field);
    window.show();
    QLineEdit dialogField; // a plug-in dialog's own window
    dialogField.show();

    host::beginModal(nullptr);
    QTest::keyClicks(field, "abc");
    QTest::keyClicks(&dialogField, "xyz");
    bool ran = false;
    // While the viewer is modal, the window's commands are refused, so this lambda never runs.
    window.runCommand([&] { ran = true; });
    host::endModal();

    // Keys sent to the main window were dropped, while the separate dialog window received its own
    // keys.
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(dialogField.text(), "xyz");
    EXPECT_FALSE(ran);

    QTest::keyClicks(field, "abc");
    EXPECT_EQ(field->text(), "abc");
}

// An idle procedure that counts its calls in the int it is given.
void countIdle(void* data) { ++*static_cast<int*>(data); }

// Waits until the window's idle timer has fired once more (its handler has
// run by then: it was connected first).
void nextIdleTick(MainWindow& window)
{
    // The timer is found by its object name, so that name must not change.
    auto* timer = window.findChild<QTimer*>("idleTimer");
    ASSERT_NE(timer, nullptr);
    QSignalSpy ticks(timer, &QTimer::timeout);
    // Waits up to 60 seconds for a single timeout of the timer.
    ASSERT_TRUE(ticks.wait(60000));
}

TEST(IdleTest, IdleProceduresRunWhileTheWindowIsIdleButNotWhileItIsModal)
{
    MainWindow window;
    int calls = 0;
    host::registerIdleProc(countIdle, &calls, 0);
    host::beginModal(nullptr);
    // Two ticks pass while modal, and the count has to stay at zero through both of them.
    nextIdleTick(window);
    nextIdleTick(window);
    EXPECT_EQ(calls, 0);
    host::endModal();
    nextIdleTick(window);
    EXPECT_GT(calls, 0);
    host::unregisterIdleProc(countIdle, &calls);
}

} // namespace
