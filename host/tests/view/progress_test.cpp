/*
 * Tests the document progress monitor. documentProgressMonitor returns a callback table and fills
 * in the client data that every call passes back. One operation, however many begin and end calls
 * it gets, is one modal state and one began, changed... ended run of the installed presenter.
 * Cancellation is a host-wide flag. It can be armed to trip after a number of steps and stays set
 * until clearCancel. TearDown ends any running operation and removes the presenter, so tests do
 * not leak state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/view_modal.h"
#include "host/view_progress.h"

using namespace host;

namespace {

class RecordingPresenter : public ProgressPresenter {
public:
    void began(const ProgressState&) override { seen.push_back("began"); }
    void changed(const ProgressState& s) override
    {
        // Logs value/duration followed by the text. For example, value 4, duration 10 and no text
        // log "4/10 ".
        seen.push_back(std::to_string(s.value) + "/" + std::to_string(s.duration) + " " + s.text);
    }
    void ended(const ProgressState&) override { seen.push_back("ended"); }
    std::vector<std::string> seen;
};

class ProgressTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The monitor writes its client data through this pointer, and the tests pass that value
        // back on every call.
        monitor = documentProgressMonitor(&clientData);
        clearCancel();
        requestCancelAfterSteps(0);
    }
    void TearDown() override
    {
        endProgressIfRunning();
        setProgressPresenter(nullptr);
        clearCancel();
    }
    ASProgressMonitor monitor = nullptr;
    void* clientData = nullptr;
};

TEST_F(ProgressTest, AnOperationIsAModalStateLeftOnceWhateverTheCalls)
{
    ASSERT_NE(monitor, nullptr);
    RecordingPresenter presenter;
    setProgressPresenter(&presenter);
    monitor->beginOperation(clientData);
    // A nested beginOperation does not deepen the modal state, so the depth stays 1.
    monitor->beginOperation(clientData);
    EXPECT_EQ(modalDepth(), 1);
    monitor->setDuration(10, clientData);
    monitor->setCurrValue(4, clientData);
    const ASText text = ASText::fromUtf8("Stamping page 4 of 10");
    monitor->setText(&text, clientData);
    EXPECT_EQ(monitor->getDuration(clientData), 10);
    EXPECT_EQ(monitor->getCurrValue(clientData), 4);
    monitor->endOperation(clientData);
    // A second endOperation has no further effect once the operation has ended.
    monitor->endOperation(clientData);
    EXPECT_EQ(modalDepth(), 0);
    EXPECT_FALSE(progressState().running);
    // setDuration reports "0/10 ", since no value is set yet. setCurrValue reports "4/10 ", and
    // setText adds the text. The doubled begin and end calls each appear once.
    EXPECT_EQ(presenter.seen, (std::vector<std::string>{"began", "0/10 ", "4/10 ", "4/10 Stamping page 4 of 10", "ended"}));

    monitor->beginOperation(clientData);
    endProgressIfRunning();
    EXPECT_EQ(modalDepth(), 0) << "an operation a job left running is closed by the host";
}

TEST_F(ProgressTest, ADurationSetJustBeforeTheOperationBeginsIsKept)
{
    // A duration set before beginOperation carries into that operation. The following operation
    // starts again at 0.
    monitor->setDuration(10, clientData);
    monitor->beginOperation(clientData);
    EXPECT_EQ(monitor->getDuration(clientData), 10);
    monitor->endOperation(clientData);
    monitor->beginOperation(clientData);
    EXPECT_EQ(monitor->getDuration(clientData), 0) << "only the next operation takes it";
    monitor->endOperation(clientData);
}

TEST_F(ProgressTest, CancelAfterThreeStepsIsStickyUntilCleared)
{
    void* cancelData = nullptr;
    ASCancelProc poll = cancelProc(&cancelData);
    requestCancelAfterSteps(3);
    monitor->beginOperation(clientData);
    // Steps 1 and 2 stay below the armed count of 3. Setting the value to 3 trips the cancel.
    for (int step = 1; step <= 2; ++step) {
        monitor->setCurrValue(step, clientData);
        EXPECT_FALSE(poll(cancelData)) << step;
    }
    monitor->setCurrValue(3, clientData);
    EXPECT_TRUE(poll(cancelData));
    EXPECT_TRUE(poll(cancelData)) << "polls keep answering true";
    monitor->endOperation(clientData);
    monitor->beginOperation(clientData);
    // The request outlives the operation that tripped it and is only reset by clearCancel.
    EXPECT_TRUE(cancelRequested()) << "a new operation does not swallow the request";
    monitor->endOperation(clientData);
    clearCancel();
    EXPECT_FALSE(poll(cancelData));
    EXPECT_EQ(modalDepth(), 0);
}

} // namespace
