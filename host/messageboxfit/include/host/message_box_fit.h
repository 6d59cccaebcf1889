// A message box that fits the screen it shows on, whatever its message
// lists (one line per file of a merge of hundreds of files): when the
// message would make the box taller than the screen leaves room for, it is
// shown whole in a part that scrolls, and the box keeps its buttons below
// it, within the screen. The box is still the same QMessageBox: its text,
// title, icon, buttons, keys and answer do not change. A message that fits
// is shown as before.
#pragma once

namespace host {

// Fits every message box of the application to its screen when it is shown
// (one made by QMessageBox's static functions as well). Once an application
// exists; later calls do nothing.
void fitEveryMessageBoxToScreen();

} // namespace host
