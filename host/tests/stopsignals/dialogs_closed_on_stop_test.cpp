// The programs' stop signals in a process of their own (this test's): a
// stop signal that comes while dialogs stand over each other (a message box
// over a dialog opened beside a manager, whose Cancel waits until the
// dialogs beside it are closed) closes them all with one signal, the
// innermost first, as their Cancel would; a dialog opened after it is
// closed as soon as it shows; cancel is requested of the work; and the
// program is told once, when the dialogs open are closed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <csignal>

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

} // namespace
