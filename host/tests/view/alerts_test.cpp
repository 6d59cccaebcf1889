/*
 * Exercises the alert layer through its test hooks. Answers queued with queueAlertAnswer are used
 * one per alert, and every alert is recorded with the request as shown and the answer it got. A
 * presenter set with setAlertPresenter takes the place of the queue. The fixture resets the
 * presenter, the record and the queue before each test, so no scripted answer carries over between
 * tests. Plugin calls, the confirm and note helpers, and the modal depth counter are all checked
 * through the same records.
 */
#include <gtest/gtest.h>

#include "host/view_alerts.h"
#include "host/view_modal.h"

using namespace host;

namespace {

class AlertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing the presenter first makes alerts fall back to the queued answers and to the
        // record this fixture inspects.
        setAlertPresenter(nullptr);
        clearRecordedAlerts();
        clearQueuedAlertAnswers();
    }
    // The presenter may capture test locals by reference, so it is dropped before they go out of
    // scope.
    void TearDown() override { setAlertPresenter(nullptr); }
};

TEST_F(AlertsTest, ScriptedAnswersAreUsedInOrderThenTheFirstButton)
{
    queueAlertAnswer(2);
    queueAlertAnswer(3);
    const AlertRequest question{nullptr, "Delete", "What type of links do you want to delete?", 4, false,
                                {"All", "Cancel", "Dead"}};
    EXPECT_EQ(alert(question), 2);
    EXPECT_EQ(alert(question), 3);
    // The queue is empty by now, so the third alert takes button 1.
    EXPECT_EQ(alert(question), 1);

    ASSERT_EQ(recordedAlerts().size(), 3u);
    const AlertRecord& first = recordedAlerts()[0];
    EXPECT_EQ(first.request.title, "Delete");
    EXPECT_EQ(first.request.message, "What type of links do you want to delete?");
    EXPECT_EQ(first.request.icon, 4);
    EXPECT_EQ(first.request.buttons, (std::vector<std::string>{"All", "Cancel", "Dead"}));
    // The record keeps the answer actually given, here the first queued one.
    EXPECT_EQ(first.answer, 2);
}

TEST_F(AlertsTest, ButtonsAndTitleAreFilledInAndAnswersOutsideTheButtonsCountAsTheFirst)
{
    struct Case {
        std::vector<std::string> buttons;
        int scripted;
        std::vector<std::string> shown;
        int answer;
    };
    // Each row traces one input. No buttons shows a single "OK". Four buttons are cut to the first
    // three, so answer 3 picks "C". Answers 3, 0 and -2 fall outside a two-button list and come
    // back as 1.
    const Case cases[] = {
        {{}, 1, {"OK"}, 1},
        {{"A", "B", "C", "D"}, 3, {"A", "B", "C"}, 3},
        {{"Yes", "No"}, 3, {"Yes", "No"}, 1},
        {{"Yes", "No"}, 0, {"Yes", "No"}, 1},
        {{"Yes", "No"}, -2, {"Yes", "No"}, 1},
    };
    for (const Case& c : cases) {
        clearRecordedAlerts();
        queueAlertAnswer(c.scripted);
        // The title is empty here, and the loop checks that DefaultAlertTitle is recorded in its
        // place.
        EXPECT_EQ(alert({nullptr, "", "message", AlertIconNote, false, c.buttons}), c.answer);
        ASSERT_EQ(recordedAlerts().size(), 1u);
        EXPECT_EQ(recordedAlerts()[0].request.buttons, c.shown);
        EXPECT_EQ(recordedAlerts()[0].request.title, DefaultAlertTitle);
    }
}

TEST_F(AlertsTest, ConfirmAndNoteAlerts)
{
    queueAlertAnswer(2);
    // The queued 2 picks "No", so this confirm returns false. The next confirm finds the queue
    // empty, gets button 1 ("Yes") and returns true.
    EXPECT_FALSE(alertConfirm("Are you sure to cancel current operation?"));
    EXPECT_TRUE(alertConfirmWithTitle("Remove", "Sure?"));
    alertNoteWithTitle("Title", "Note");
    ASSERT_EQ(recordedAlerts().size(), 3u);
    EXPECT_EQ(recordedAlerts()[0].request.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(recordedAlerts()[1].request.title, "Remove");
    EXPECT_EQ(recordedAlerts()[2].request.buttons, (std::vector<std::string>{"OK"}));
}

TEST_F(AlertsTest, APresenterAnswersInsideAModalStateThatItLeavesOnce)
{
    int depthInside = -1;
    std::string titleSeen;
    setAlertPresenter([&](const AlertRequest& request) {
        depthInside = modalDepth();
        titleSeen = request.title;
        return 2;
    });
    // The presenter's return value becomes the alert's result; modalDepth is 1 while it runs and
    // back to 0 afterwards.
    EXPECT_EQ(alert({nullptr, "T", "M", AlertIconNote, false, {"One", "Two"}}), 2);
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(titleSeen, "T");
    EXPECT_EQ(modalDepth(), 0);
}

TEST_F(AlertsTest, EverythingThatEscapesAPluginCallBecomesOneErrorAlert)
{
    const std::string kRanOut = "The system gave the program no more memory; what it was doing was stopped. Close "
                                "other programs, or give it less to do at a time, and try again.";
    struct Case {
        std::function<void()> body;
        std::string expected;
    };
    // Each row pairs a throwing body with text the alert must contain. A std::runtime_error shows
    // its own message, and a throw of a non-exception such as an int shows "Unknown error".
    const Case cases[] = {
        {[] { throw PluginError(8000, "no entry"); }, "Plug-in error 8000: no entry"},
        // Memory that ran out, whatever raised it, in one sentence.
        {[] { throw PluginError(-108, "out of memory"); }, kRanOut},
        {[] { throw std::bad_alloc(); }, kRanOut},
        {[] { host::raise(errors::OutOfMemory); }, kRanOut},
        {[] { host::raise(errors::PDDocDamaged); }, errorMessage(errors::PDDocDamaged)},
        {[] { throw std::runtime_error("plain"); }, "plain"},
        {[] { throw 42; }, "Unknown error"},
    };
    for (const Case& c : cases) {
        clearRecordedAlerts();
        // callPlugin returns false when the body throws and raises exactly one error-icon alert.
        // The check uses find, so the message may hold more than the expected text.
        EXPECT_FALSE(callPlugin(c.body));
        ASSERT_EQ(recordedAlerts().size(), 1u);
        EXPECT_EQ(recordedAlerts()[0].request.icon, AlertIconError);
        EXPECT_NE(recordedAlerts()[0].request.message.find(c.expected), std::string::npos)
            << recordedAlerts()[0].request.message;
    }
    clearRecordedAlerts();
    // A body that returns normally yields true and raises no alert.
    EXPECT_TRUE(callPlugin([] {}));
    EXPECT_TRUE(recordedAlerts().empty());
}

TEST(ModalTest, DepthNestsAndNeverGoesBelowZero)
{
    // The test pins WindowLayerModal to layer 3 and WindowFlagModal to 0x08000000.
    AVWindow* window = windowNew(WindowLayerModal, WindowFlagModal, nullptr, atomFromString("Test"));
    EXPECT_EQ(window->layer(), 3);
    EXPECT_EQ(window->flags(), 0x08000000u);
    beginModal(window);
    beginModal(windowNew(WindowLayerModal, WindowFlagModal, nullptr, NullAtom));
    EXPECT_EQ(modalDepth(), 2);
    endModal();
    endModal();
    // A third endModal with the depth already at 0 leaves it at 0, and a later beginModal counts
    // up from 0 again.
    endModal();
    EXPECT_EQ(modalDepth(), 0);
    beginModal(window);
    EXPECT_EQ(modalDepth(), 1);
    endModal();
}

} // namespace
