// Where the keyboard goes when a dialog closes: back to the window that had
// it when the dialog showed. When that window has closed meanwhile (a
// dialog that closed with the one it opened, as a window closes on its
// action after its preview did), the keyboard goes to the window that one
// took it from, and so on up. Without this the window system may leave no
// window active, and keys go nowhere until a click.
//
// Within one of the user's actions the program, not the window system, says
// where the keyboard is: a run a modeless dialog's button starts shows its
// progress window, a question and its report one after another, and the
// window system hands the keyboard of each that closes to a window of its
// own choice (the main window under it) when it gets to it. So from a
// window showing, or a dialog closing, to the user's next key or click, the
// keyboard is due to that window, or to the one the closed dialog gives it
// back to: a dialog showing meanwhile takes it from there (the report
// gives it back to the dialog whose run showed it), and the keyboard goes
// there once the closing is through, whatever window the window system
// named meanwhile. The window system's choice may also come after that
// (a window manager activates the main window under the progress window
// when it gets to it): the window due the keyboard then has it again, once
// for each window that closed, so that a window the user activates himself
// afterwards keeps it.
//
// One rule for every dialog of the application (QDialog and what derives
// from it, message boxes and file choosers included): it is in force from
// the application's start, whatever library shows the dialog.
#pragma once

class QWidget;

namespace keyboardreturn {

// Puts the rule in force; later calls do nothing. Needs the application
// object; made at its start.
void Install();

// The window a dialog gives the keyboard back to when it closes now; null
// when none is left to take it. For tests.
QWidget* ReturnsTo(const QWidget* dialog);

} // namespace keyboardreturn
