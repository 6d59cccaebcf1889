// What a person would see wrong in a dialog at its size: the layout check
// the screenshot tests share.
//
// Each problem names the widget (object name, else class):
// - a widget a layout places sticks out of its parent, or overlaps another
//   widget of the same layout;
// - text is cut: a label (a wrapping one at its width), a button, a check
//   box or a radio button narrower or lower than its text needs, or a combo
//   box too narrow for its longest entry;
// - text runs over a picture: over a label's pixmap, or over the picture a
//   frame's style sheet paints as its background (the header art at the
//   right of the information banners); such a picture must also fit its
//   frame.
// Scroll areas place their own insides and are left to scroll.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

std::vector<std::string> layoutProblems(QWidget* dialog);

// The layout check of a shown dialog at its size, then at the smallest size
// a window manager lets a person drag it to (its least size), each problem
// saying at which; the dialog is given its size back. With a `name`, both
// sizes are grabbed (<name>.png, <name>-smallest.png).
std::vector<std::string> layoutProblemsAtEverySize(QWidget* dialog, const QString& name = {});

// Grabs the widget to build/tests/screenshots/<name>.png (left there to
// look at); answers whether it was written.
bool saveScreenshot(QWidget* widget, const QString& name);

} // namespace testsupport
