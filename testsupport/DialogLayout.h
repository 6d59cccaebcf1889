// Checks of a dialog as a person first sees it: shown at its default size,
// no widget that a layout places sticks out of its parent or is squeezed
// below what its content needs, and the picture saved in the build folder
// (tests/screenshots/<name>.png) to look at.
#pragma once

#include <QString>
#include <string>
#include <vector>

class QWidget;

namespace testsupport {

// What is cut off or squeezed below `parent`, one line each. Scroll areas
// place their own insides; a word-wrapped label needs the height of its
// text at its width, a button the width of its text.
std::vector<std::string> LayoutProblems(QWidget* parent);

// Shows the dialog, lets it lay out, and saves its picture; false when the
// picture cannot be written.
bool ShowAndGrab(QWidget& dialog, const QString& name);

} // namespace testsupport
