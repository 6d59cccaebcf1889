// Alerts, the modal-dialog convention and the help command.
#include <gtest/gtest.h>

#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "Services/Widgets/CHostModalDlg.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsHelp.h"
#include "Services/UOrvindaleUtilsStampAbort.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "host/viewer_open.h"

namespace {

// Each test starts with no recorded alerts and no queued answers; tear-down also closes every
// document and drops unused answers so they cannot answer an alert in the next test.
class AlertsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::clearRecordedAlerts();
        host::clearQueuedAlertAnswers();
    }
    void TearDown() override
    {
        host::closeAllDocs();
        host::clearQueuedAlertAnswers();
    }
};

// Runs `leave` once the dialog's modal loop is running, noting the host's
// modal depth just before.
int runAndLeave(CHostModalDlg& dialog, const std::function<void(CHostModalDlg&)>& leave, int& depthInside)
{
    // A zero-delay timer fires only once an event loop runs, here the one inside ExecModal; the
    // captured references stay valid because ExecModal does not return until that loop ends.
    QTimer::singleShot(0, &dialog, [&] {
        depthInside = host::modalDepth();
        leave(dialog);
    });
    // Returns the dialog's result code as set by the way it was left.
    return dialog.ExecModal();
}

} // namespace

TEST_F(AlertsTest, AConfirmIsTrueOnlyForYes)
{
    // The queued answer is the 1-based button pressed: 2 is "No", so the confirm is false.
    host::queueAlertAnswer(2);
    EXPECT_FALSE(UOrvindaleUtils::AlertConfirmWithTitle("Delete", "Delete all links?"));
    host::queueAlertAnswer(3); // not a button of this alert: the host counts it as the first
    EXPECT_TRUE(UOrvindaleUtils::AlertConfirmWithTitle("Delete", "Delete all links?"));
    host::queueAlertAnswer(1);
    EXPECT_TRUE(UOrvindaleUtils::AlertConfirmWithTitle("Delete", "Delete all links?"));

    // Only the first request is checked in detail, and its recorded answer is the one queued for
    // it.
    const host::AlertRecord& first = host::recordedAlerts().at(0);
    EXPECT_EQ(first.request.title, "Delete");
    EXPECT_EQ(first.request.message, "Delete all links?");
    EXPECT_EQ(first.request.buttons, (std::vector<std::string>{"Yes", "No"}));
    EXPECT_EQ(first.request.icon, 3);
    EXPECT_TRUE(first.request.beep);
    EXPECT_EQ(first.answer, 2);
}

TEST_F(AlertsTest, ANoteShowsTheHostsButtonOverTheFrontDocumentIfAny)
{
    // No document is open yet, so this note has no parent; the UTF-8 title must reach the host
    // unchanged.
    UOrvindaleUtils::AlertNoteWithTitle(QString::fromUtf8("R\xC3\xA9sultat"), "Nothing open");
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(1).write(folder.file("front.pdf"));
    // The opened document becomes the front document, the parent of the next note.
    host::AVDoc* front = host::openDocFromFile(host::ASPathName(folder.file("front.pdf")));
    ASSERT_NE(front, nullptr);
    UOrvindaleUtils::AlertNoteWithTitle("Result", "Over the document");

    const auto& alerts = host::recordedAlerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].request.parent, nullptr);
    EXPECT_EQ(alerts[0].request.title, "R\xC3\xA9sultat");
    // A note has the single OK button, unlike the Yes/No confirm.
    EXPECT_EQ(alerts[0].request.buttons, std::vector<std::string>{"OK"});
    EXPECT_EQ(alerts[1].request.parent, front);
    // Showing alerts leaves no modal state behind.
    EXPECT_EQ(host::modalDepth(), 0);
}

TEST_F(AlertsTest, EveryWayOutOfAModalDialogLeavesTheHostsModalStateOnce)
{
    const struct {
        const char* how;
        std::function<void(CHostModalDlg&)> leave;
        int result;
        // For "hidden" the finished signal is never emitted, so its recorded depth stays at -1.
        int depthWhenFinished; // -1: the dialog does not finish, it is only hidden
    } ways[] = {
        {"Escape", [](CHostModalDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }, QDialog::Rejected, 1},
        {"accept", [](CHostModalDlg& d) { d.accept(); }, QDialog::Accepted, 1},
        {"reject", [](CHostModalDlg& d) { d.reject(); }, QDialog::Rejected, 1},
        {"window closed", [](CHostModalDlg& d) { d.close(); }, QDialog::Rejected, 1},
        {"done(7)", [](CHostModalDlg& d) { d.done(7); }, 7, 1},
        {"hidden", [](CHostModalDlg& d) { d.hide(); }, QDialog::Rejected, -1},
    };
    // An outer modal stretch of the host shows a second leave at once.
    host::ModalScope outer;
    // The outer scope holds depth at 1, so inside each dialog the depth is 2, and a second leave
    // would show up as 0 afterwards.
    for (const auto& way : ways) {
        CHostModalDlg dialog;
        int inside = -1, whenFinished = -1;
        // Records the depth at the moment finished is emitted, to show the state was already left
        // by then.
        QObject::connect(&dialog, &QDialog::finished, [&] { whenFinished = host::modalDepth(); });
        EXPECT_EQ(runAndLeave(dialog, way.leave, inside), way.result) << way.how;
        EXPECT_EQ(inside, 2) << way.how;
        // The state is left by the way out itself, before the dialog finishes.
        EXPECT_EQ(whenFinished, way.depthWhenFinished) << way.how;
        // Back to the outer scope's 1: the dialog left its own modal state exactly once, whichever
        // way it ended.
        EXPECT_EQ(host::modalDepth(), 1) << way.how;
        EXPECT_FALSE(StHostModalState::IsHeld()) << way.how;
    }
}

// A dialog with one value, "Count", that runs unattended when `canRun`; its
// OK refuses a negative count, and it takes values only when `takesValues`.
class CountDlg : public CHostModalDlg {
public:
    // The count starts at 3; the title is the name that the refusal alerts checked below quote.
    CountDlg(bool canRun, bool takesValues) : mCanRun(canRun), mTakesValues(takesValues) { setWindowTitle("Count"); }
    int count = 3;
    // Stays at -1 unless AcceptUnattended gets past its canRun check.
    int depthAtOk = -1;

protected:
    // Returns whether the values were taken; when taken, a missing "Count" keeps the current count
    // as the default.
    bool TakeUnattendedValues(const host::ASCab& values) override
    {
        if (mTakesValues)
            count = values.getInteger("Count", count);
        return mTakesValues;
    }
    // False means the dialog needs a person. True means OK ran even if it refused: a negative
    // count skips accept, so the run ends Rejected.
    bool AcceptUnattended() override
    {
        if (!mCanRun)
            return false;
        depthAtOk = host::modalDepth();
        if (count >= 0)
            accept();
        return true;
    }

private:
    bool mCanRun, mTakesValues;
};

TEST_F(AlertsTest, UnattendedADialogRunsItsOkOnItsOwnOrGivenValuesWithoutShowing)
{
    const struct {
        const char* what;
        bool canRun, takesValues;
        // Any value other than the -100 sentinel is put into a cabinet under "Count".
        int given; // -100: no values given
        int result, count;
        const char* refusal;
    } cases[] = {
        {"own values", true, true, -100, QDialog::Accepted, 3, ""},
        {"values given", true, true, 9, QDialog::Accepted, 9, ""},
        {"values refused by OK", true, true, -1, QDialog::Rejected, -1, "its values were refused"},
        {"values it cannot take", true, false, 9, QDialog::Rejected, 3, "cannot take its values from a cabinet"},
        {"a dialog that needs a person", false, true, -100, QDialog::Rejected, 3, "cannot run without a display"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<host::ASCab> values;
        if (c.given != -100) {
            values = std::make_unique<host::ASCab>();
            values->putInteger("Count", c.given);
        }
        // Unattended mode is set before ExecModal, taking the values cabinet, which is null when
        // none were given.
        CHostModalDlg::RunUnattended(std::move(values));
        // Cleared here so only alerts raised by this dialog's run are counted.
        host::clearRecordedAlerts();
        CountDlg dialog(c.canRun, c.takesValues);
        bool shown = false;
        // Sampled when the dialog finishes: false means it was never visible.
        QObject::connect(&dialog, &QDialog::finished, [&] { shown = dialog.isVisible(); });
        EXPECT_EQ(dialog.ExecModal(), c.result) << c.what;
        // Stopped after each case so the next case, or test, runs attended again.
        CHostModalDlg::StopUnattended();
        // In the refused case the count is -1: the given value was taken before OK refused it.
        EXPECT_EQ(dialog.count, c.count) << c.what;
        EXPECT_FALSE(shown) << c.what;
        EXPECT_EQ(host::modalDepth(), 0) << c.what;
        // Only dialogs that run and take values are checked: their OK runs at depth 1, inside the
        // host's modal state.
        if (c.canRun && c.takesValues)
            EXPECT_EQ(dialog.depthAtOk, 1) << c.what << ": OK runs inside the host's modal state";
        const auto& alerts = host::recordedAlerts();
        // A non-empty refusal text means one error alert is expected, naming the dialog's title
        // and the reason.
        if (*c.refusal) {
            ASSERT_EQ(alerts.size(), 1u) << c.what;
            EXPECT_EQ(alerts[0].request.icon, host::AlertIconError) << c.what;
            EXPECT_NE(alerts[0].request.message.find("\"Count\" was not accepted: "), std::string::npos) << c.what;
            EXPECT_NE(alerts[0].request.message.find(c.refusal), std::string::npos) << c.what;
        } else {
            EXPECT_TRUE(alerts.empty()) << c.what;
        }
    }
}

TEST_F(AlertsTest, DialogsAndFileDialogsInsideAModalDialogLeaveTheHostStateAlone)
{
    CHostModalDlg outer;
    int outerDepth = -1, innerDepth = -1, fileDialogDepth = -1;
    // The outer dialog is left by the same callback that runs the nested dialog and the file
    // dialog, so all three depths are measured while it is open.
    runAndLeave(
        outer,
        [&](CHostModalDlg& d) {
            CHostModalDlg inner(&d);
            runAndLeave(inner, [](CHostModalDlg& i) { i.accept(); }, innerDepth);
            StHostModalState fileDialog;
            fileDialogDepth = host::modalDepth();
            fileDialog.Leave();
            d.accept();
        },
        outerDepth);
    // Nested dialogs and a file dialog opened inside a modal dialog do not add to the depth: each
    // sees 1.
    EXPECT_EQ(outerDepth, 1);
    EXPECT_EQ(innerDepth, 1);
    EXPECT_EQ(fileDialogDepth, 1);
    EXPECT_EQ(host::modalDepth(), 0);

    // A file dialog run by a command on its own holds the state until the
    // caller leaves it, once.
    {
        // Standing alone, the file dialog's state raises the depth to 1 until Leave.
        StHostModalState fileDialog;
        EXPECT_EQ(host::modalDepth(), 1);
        fileDialog.Leave();
        EXPECT_EQ(host::modalDepth(), 0);
        host::ModalScope later;
        // A second Leave does nothing: the depth held by the later scope stays at 1.
        fileDialog.Leave();
        EXPECT_EQ(host::modalDepth(), 1);
    }
    // The later scope ends and returns the depth to 0; the file dialog's state, already left, does
    // not lower it again.
    EXPECT_EQ(host::modalDepth(), 0);
}

TEST_F(AlertsTest, TheUserGuideOpensWhenPresentAndIsReportedMissingOtherwise)
{
    // The scope supplies a data home for this test, under which the folders are set up.
    testsupport::AppDataScope scope;
    UOrvindaleUtils::SetupAppDataFolders();
    const std::string guide = scope.dataHome().toStdString() + "/Tolvek/PDF Orvindale/TolvekPDFOrvindaleUserGuide.pdf";

    // No guide yet: no document opens and one alert names the missing file.
    UOrvindaleUtils::OpenHelpExec(nullptr);
    EXPECT_EQ(host::activeDoc(), nullptr);
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_NE(host::recordedAlerts()[0].request.message.find("TolvekPDFOrvindaleUserGuide.pdf"), std::string::npos);

    // With the guide written, the same command opens it as the active document and raises no new
    // alert.
    testsupport::PdfBuilder().pages(1).write(guide);
    UOrvindaleUtils::OpenHelpExec(nullptr);
    ASSERT_NE(host::activeDoc(), nullptr);
    EXPECT_EQ(host::documentPath(host::activeDoc()->pdDoc()).path(), guide);
    EXPECT_EQ(host::recordedAlerts().size(), 1u);
    host::closeAllDocs();
}

TEST(StampAbort, AnAbortLastsUntilTheNextJobStarts)
{
    EXPECT_FALSE(UOrvindaleUtils::CheckStampAbort());
    // The flag stays set until it is explicitly set to false, which is what a new job does.
    UOrvindaleUtils::SetStampAborted(true);
    EXPECT_TRUE(UOrvindaleUtils::CheckStampAbort());
    UOrvindaleUtils::SetStampAborted(false);
    EXPECT_FALSE(UOrvindaleUtils::CheckStampAbort());
}
