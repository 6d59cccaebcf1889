// Where the keyboard goes when a dialog closes: back to the window that had
// it when the dialog showed. When that window has closed meanwhile (a
// dialog that closed with the one it opened, as a window closes on its
// action after its preview did), the keyboard goes to the window that one
// took it from, and so on up. Nothing is done when another window holds the
// keyboard by then. Without this the window system may leave no window
// active, and keys go nowhere until a click.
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
