// Labels that show a text of any length (a path, a heading level's
// description, a destination's name) in the width their layout gives them:
// the text is shortened with an ellipsis where it does not fit and shown
// whole as the label's tool tip. The dialog keeps the size it was given
// whatever the text, and never runs wider than the screen for a long path.
#pragma once

#include <Qt>

class QLabel;
class QString;

namespace UOrvindaleUtils {

// Shows `text` in `label`, shortened to the label's width (again whenever
// the label is resized). The label's least width stays what it was, or a
// few words' width when it had none.
void ShowElided(QLabel* label, const QString& text, Qt::TextElideMode mode = Qt::ElideMiddle);

// The whole text of a label given by ShowElided (else its text).
QString FullText(const QLabel* label);

} // namespace UOrvindaleUtils
