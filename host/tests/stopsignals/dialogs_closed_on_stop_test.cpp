// The programs' stop signals in a process of their own (this test's): a
// stop signal that comes while dialogs stand over each other (a message box
// over a dialog opened beside a manager, whose Cancel waits until the
// dialogs beside it are closed) closes them all with one signal, the
// innermost first, as their Cancel would; a dialog opened after it is
// closed as soon as it shows; cancel is requested of the work; and the
// program is told once, when the dialogs open are closed. And a dialog
// that refuses its Cancel while work it started runs inside it, its
// progress shown by no window of its own (as orvindale-batch shows it on
// the terminal), closes with the one signal once that work has gone back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <csignal>
#include <cstdlib>

#include "host/stop_signals.h"
#include "host/view_progress.h"

namespace {

// A dialog whose Cancel does nothing while a dialog it opened beside it
// (not modal, a window of its own) is still open, as the stamp profile
// manager's does while a stamp's dialog is open.
class WaitsForItsDialog : public QDialog {
public:
    explicit WaitsForItsDialog(const QString& title, QWidget* parent = nullptr) : QDialog(parent, Qt::Window)
    {
        setWindowTitle(title);
    }
    QPointer<QDialog> beside;
    int refused = 0;

    void reject() override
    {
        if (beside && beside->isVisible()) {
            ++refused;
            return;
        }
        QDialog::reject();
    }
};

TEST(DialogsClosedOnStop, AStopSignalClosesEveryDialogOpenWhateverStandsOverWhatAndTheOnesOpenedAfterIt)
{
    host::clearCancel();
    host::cancelOnStopSignals();
    EXPECT_FALSE(host::stopSignalled());
    // The modal manager; beside it a dialog that waits in the same way for
    // one beside it in turn; a message box over the last.
    WaitsForItsDialog manager(QStringLiteral("Manager"));
    auto* editor = new WaitsForItsDialog(QStringLiteral("Editor"), &manager);
    auto* picker = new QDialog(editor, Qt::Window);
    picker->setWindowTitle(QStringLiteral("Picker"));
    manager.beside = editor;
    editor->beside = picker;
    int editorResult = -1;
    QObject::connect(editor, &QDialog::finished, [&](int result) { editorResult = result; });

    int told = 0;             // how often the program was told
    bool dialogsOpen = false; // whether one still showed then
    host::closeDialogsOnStopSignals([&] {
        ++told;
        for (QWidget* window : QApplication::topLevelWidgets())
            dialogsOpen = dialogsOpen || (qobject_cast<QDialog*>(window) && window->isVisible());
    });

    int question = -1; // what the message box answered
    int after = -1;    // what a dialog opened once the signal came answered
    QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                    QMessageBox::Ok | QMessageBox::Cancel, picker);
    // A bound only, so that a signal not heard fails the test instead of
    // holding it for ever: past it, every dialog shown is accepted, and
    // those that wait are let go.
    bool timedOut = false;
    QTimer bound;
    QObject::connect(&bound, &QTimer::timeout, [&] {
        timedOut = true;
        bound.setInterval(0);
        manager.beside = editor->beside = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->done(QDialog::Accepted);
    });
    bound.start(60000);

    QTimer::singleShot(0, &manager, [&] {
        editor->show();
        picker->show();
        // The signal comes once the message box waits.
        QTimer::singleShot(0, &box, [] { std::raise(SIGTERM); });
        question = box.exec();
        // Another one, heard while the next dialog shows.
        std::raise(SIGHUP);
        QDialog next;
        next.setWindowTitle(QStringLiteral("Next"));
        after = next.exec();
    });
    const int answer = manager.exec();
    bound.stop();

    EXPECT_FALSE(timedOut);
    EXPECT_NE(question, QMessageBox::Ok);
    EXPECT_EQ(after, QDialog::Rejected);
    EXPECT_EQ(answer, QDialog::Rejected);
    EXPECT_EQ(editorResult, QDialog::Rejected);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_TRUE(host::cancelRequested());
    EXPECT_TRUE(host::stopSignalled());
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(dialogsOpen);
    host::clearCancel();
}

// A dialog that runs work inside it, under the host's progress, as the
// stamp profile manager's Stamp does: while the work runs its Cancel stops
// the work and leaves the dialog open.
class RunsWorkInside : public QDialog {
public:
    int refused = 0;
    bool workEnded = false;

    void run()
    {
        void* data = nullptr;
        const host::ASProgressMonitor progress = host::documentProgressMonitor(&data);
        progress->beginOperation(data);
        m_running = true;
        // The signal comes while the work runs; the work goes on, letting
        // events through, until its Cancel stops it.
        std::raise(SIGTERM);
        for (int step = 0; !m_stopped; ++step) {
            progress->setCurrValue(step, data);
            QApplication::processEvents();
        }
        progress->endOperation(data);
        m_running = false;
        workEnded = true;
    }

    void reject() override
    {
        if (m_running) {
            ++refused;
            m_stopped = true;
            return;
        }
        QDialog::reject();
    }

private:
    bool m_running = false;
    bool m_stopped = false;
};

// What the stop left: 0 when the dialog closed as Cancel with the one
// signal, once the work had ended, and the program was told once.
int StopWhileWorkRunsInsideADialog()
{
    host::clearCancel();
    host::cancelOnStopSignals();
    int told = 0;
    host::closeDialogsOnStopSignals([&told] { ++told; });
    RunsWorkInside dialog;
    dialog.setWindowTitle(QStringLiteral("Runs Work"));
    // A bound only, so that a dialog left open fails the test instead of
    // holding it for ever.
    bool timedOut = false;
    QTimer::singleShot(60000, &dialog, [&] {
        timedOut = true;
        dialog.done(QDialog::Accepted);
    });
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.run(); });
    const int answer = dialog.exec();
    if (timedOut)
        return 1;
    if (answer != QDialog::Rejected || !dialog.workEnded || dialog.refused != 1)
        return 2;
    return told == 1 && host::cancelRequested() ? 0 : 3;
}

TEST(DialogsClosedOnStop, ADialogThatRefusedWhileWorkRanInsideItClosesOnceTheWorkHasGoneBack)
{
    // In a process of its own: a program is stopped once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::_Exit(StopWhileWorkRunsInsideADialog()), ::testing::ExitedWithCode(0), "");
}

} // namespace
