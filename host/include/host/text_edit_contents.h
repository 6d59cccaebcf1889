// The text of a text box (a QPlainTextEdit, or a QTextEdit holding plain
// text) read back as it was given.
//
// A text box's document ends a line at a line feed, a carriage return, both,
// and the paragraph separator alike, and its toPlainText() turns no-break
// spaces into spaces and line and paragraph separators into line feeds:
// read that way, OK in a dialog where nothing was changed would rewrite the
// text it was given ("15 km" could then break after "15", and a line begun
// by a line separator would become a paragraph of its own). Put in and read
// through these functions, the text comes back as it was given where the
// user left it alone: the document's characters as they stand, no-break
// spaces and line separators among them, and at the end of each line that
// was there before, the break it had. A line break the user makes is a line
// feed.
#pragma once

#include <QString>

class QTextDocument;

namespace host {

// Remembers `given` as the text `document` was just given.
void rememberGivenText(QTextDocument& document, const QString& given);

// The text of `document`: `given` (rememberGivenText) when it is unchanged;
// otherwise its lines, each ended by the break that ended it in `given`
// where the lines around that break are still as they were given.
QString textAsGiven(const QTextDocument& document);

// `edit` (a QPlainTextEdit or a QTextEdit) shows `text` as plain text.
template <class TextBox>
void setTextAsGiven(TextBox& edit, const QString& text)
{
    edit.setPlainText(text);
    rememberGivenText(*edit.document(), text);
}

// The text `edit` holds, read as textAsGiven reads it.
template <class TextBox>
QString textAsGiven(const TextBox& edit)
{
    return textAsGiven(*edit.document());
}

} // namespace host
