// Progress and cancel as a long job uses them.
#include <gtest/gtest.h>

#include <string>

#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UNothingProgressMonitor.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "host/view_modal.h"

namespace {

// The loop every long job runs; answers the items done.
int RunJob(int items)
{
    // The job's length is the item count, so the progress value counts finished items.
    UProgressMonitor::StartProcess(host::standardCursor(host::cursors::Busy), items);
    int done = 0;
    for (int item = 1; item <= items; ++item) {
        // Checked before each item, so a cancel requested after step 3 stops the loop at item 4
        // with three items done.
        if (UCheckForAbort::CheckForAbort())
            break;
        const std::string status = "Working on item " + std::to_string(item);
        UProgressMonitor::SetText(status.c_str());
        UProgressMonitor::UpdateProgress(item);
        ++done;
    }
    // Reached after a break too, so the cursor and the modal depth are restored either way.
    UProgressMonitor::EndProcess();
    return done;
}

class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The pending cancel is cleared, and a known Move cursor is set so the tests can check
        // that it is restored.
        host::clearCancel();
        host::setCursor(host::standardCursor(host::cursors::Move));
    }
    void TearDown() override
    {
        // Zero turns off the scheduled cancel so it cannot fire in the next test.
        host::requestCancelAfterSteps(0);
        host::clearCancel();
        host::setCursor(nullptr);
    }
};

} // namespace

TEST_F(Progress, ACancelRequestedAfterTheThirdStepStopsTheJobThereAndRestoresTheCursor)
{
    const host::AVCursor before = host::currentCursor();
    host::requestCancelAfterSteps(3);
    EXPECT_EQ(RunJob(10), 3);
    EXPECT_FALSE(host::progressState().running);
    EXPECT_EQ(host::progressState().value, 3);
    EXPECT_EQ(host::progressState().duration, 10);
    EXPECT_EQ(host::progressState().text, "Working on item 3");
    EXPECT_EQ(host::currentCursor(), before);
    EXPECT_EQ(host::modalDepth(), 0);
    // The request stands until the next command clears it.
    EXPECT_TRUE(UCheckForAbort::CheckForAbort());
    EXPECT_TRUE(UCheckForAbort::CheckForAbort());
    host::clearCancel();
    EXPECT_EQ(RunJob(10), 10);
}

TEST_F(Progress, TheBusyCursorShowsWhileTheJobRunsInBothForms)
{
    const host::AVCursor before = host::currentCursor();
    // The short form takes a system cursor id and keeps the cursor in sm_CursorHandle. The cursor
    // form below leaves sm_CursorHandle null.
    UProgressMonitor::StartProcess(static_cast<short>(host::cursors::SystemWatch), 5);
    EXPECT_EQ(host::currentCursor(), host::systemCursor(host::cursors::SystemWatch));
    EXPECT_EQ(UProgressMonitor::sm_CursorHandle, host::systemCursor(host::cursors::SystemWatch));
    EXPECT_TRUE(host::progressState().running);
    EXPECT_EQ(host::modalDepth(), 1);
    UProgressMonitor::UpdateProgress(2);
    UProgressMonitor::UpdateProgressInc(2);
    // UpdateProgress sets the value to 2, and UpdateProgressInc adds 2, which gives 4.
    EXPECT_EQ(host::progressState().value, 4);
    UProgressMonitor::EndProcess();
    EXPECT_EQ(host::currentCursor(), before);
    EXPECT_EQ(UProgressMonitor::sm_CursorHandle, nullptr);
    // EndProcess clears both stored cursors, so the next StartProcess begins without them.
    EXPECT_EQ(UProgressMonitor::sm_StoredCursor, nullptr);
    EXPECT_EQ(host::modalDepth(), 0);

    const host::AVCursor busy = host::standardCursor(host::cursors::Busy);
    UProgressMonitor::StartProcess(busy, 5);
    EXPECT_EQ(host::currentCursor(), busy);
    EXPECT_EQ(UProgressMonitor::sm_CursorHandle, nullptr);
    UProgressMonitor::EndProcess();
    EXPECT_EQ(host::currentCursor(), before);
}

TEST_F(Progress, TheSilentMonitorOnlyKeepsItsValues)
{
    const host::ASProgressMonitor silent = &UNothingProgressMonitor::smNothingProgressMonitor;
    // The silent monitor has no text procedure, so SetText shows nothing through it.
    EXPECT_EQ(silent->setText, nullptr);
    // The order of StartProcess: the duration is set, then the operation
    // begins, which clears both values.
    silent->setDuration(10, nullptr);
    silent->beginOperation(nullptr);
    EXPECT_EQ(silent->getDuration(nullptr), 0);
    EXPECT_EQ(silent->getCurrValue(nullptr), 0);

    const host::ASProgressMonitor saved = UProgressMonitor::sm_ProgressMonitor;
    // The silent monitor is swapped into the global and restored afterwards, so the other tests
    // keep the real one.
    UProgressMonitor::sm_ProgressMonitor = silent;
    UProgressMonitor::UpdateProgress(3);
    UProgressMonitor::UpdateProgressInc(2);
    UProgressMonitor::SetText("not shown");
    // The value 3, plus the increment 2, gives 5; the text leaves no trace.
    EXPECT_EQ(UNothingProgressMonitor::smCurrValue, 5);
    UProgressMonitor::sm_ProgressMonitor = saved;
}
