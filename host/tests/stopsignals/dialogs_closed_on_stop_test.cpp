// The programs' stop signals in a process of their own (this test's): a
// stop signal that comes while a dialog waits inside another (a message box
// over a command's dialog) closes both, as their Cancel would; a dialog
// opened after it is closed as soon as it shows; cancel is requested of the
// work; and the program is told once, when the dialogs open are closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <csignal>

#include "host/stop_signals.h"
#include "host/view_progress.h"

namespace {

TEST(DialogsClosedOnStop, AStopSignalClosesNestedDialogsAndTheOnesOpenedAfterIt)
{
    host::clearCancel();
    host::cancelOnStopSignals();
    EXPECT_FALSE(host::stopSignalled());
    QDialog command;
    command.setWindowTitle(QStringLiteral("Command"));
    int told = 0;             // how often the program was told
    bool dialogsOpen = false; // whether one still showed then
    host::closeDialogsOnStopSignals([&] {
        ++told;
        dialogsOpen = command.isVisible() || QApplication::activeModalWidget();
    });

    int question = -1; // what the message box over it answered
    int after = -1;    // what a dialog opened once the signal came answered
    QMessageBox box(QMessageBox::Question, QStringLiteral("Question"), QStringLiteral("Go on?"),
                    QMessageBox::Ok | QMessageBox::Cancel, &command);
    // A bound only, so that a signal not heard fails the test instead of
    // holding it for ever: past it, every dialog shown is accepted.
    bool timedOut = false;
    QTimer bound;
    QObject::connect(&bound, &QTimer::timeout, [&] {
        timedOut = true;
        bound.setInterval(0);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible())
                dialog->done(QDialog::Accepted);
    });
    bound.start(60000);

    QTimer::singleShot(0, &command, [&] {
        // The signal comes once the message box waits.
        QTimer::singleShot(0, &box, [] { std::raise(SIGTERM); });
        question = box.exec();
        // Another one, heard while the next dialog shows.
        std::raise(SIGHUP);
        QDialog next;
        next.setWindowTitle(QStringLiteral("Next"));
        after = next.exec();
    });
    const int answer = command.exec();
    bound.stop();

    EXPECT_FALSE(timedOut);
    EXPECT_NE(question, QMessageBox::Ok);
    EXPECT_EQ(after, QDialog::Rejected);
    EXPECT_EQ(answer, QDialog::Rejected);
    EXPECT_TRUE(host::cancelRequested());
    EXPECT_TRUE(host::stopSignalled());
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(dialogsOpen);
    host::clearCancel();
}

} // namespace
