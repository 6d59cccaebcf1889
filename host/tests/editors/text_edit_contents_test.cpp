// Text put into a text box and read back: as it was given when nothing was
// changed, and with the no-break spaces, line separators and line breaks
// of the lines left alone kept when the user typed elsewhere.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <functional>

#include "host/text_edit_contents.h"

namespace {

const QString kNoBreakSpace(QChar(0x00A0));
const QString kLineSeparator(QChar(0x2028));
const QString kParagraphSeparator(QChar(0x2029));

// Every break the text box takes as the end of a line, and the characters
// its plain text would change.
const QString kGiven = "15" + kNoBreakSpace + "km" + kLineSeparator + "\u05E9\u05DC\u05D5\u05DD" + kParagraphSeparator +
                       "crlf\r\nlf\ncr\rtab\there" + QChar(0xFDD0) + "mark\n\nlast" + kLineSeparator;

// Moves to `where`, then down `lines` blocks. U+2028 stays inside a block, while U+2029, \r\n, \n
// and \r each end one, so kGiven has seven blocks and Start with 2 lands on "lf".
template <class TextBox>
void MoveTo(TextBox& box, QTextCursor::MoveOperation where, int lines = 0)
{
    QTextCursor cursor = box.textCursor();
    cursor.movePosition(where);
    cursor.movePosition(QTextCursor::NextBlock, QTextCursor::MoveAnchor, lines);
    box.setTextCursor(cursor);
}

// The keys in `type` act on a box that already holds kGiven; expected is what textAsGiven must
// then return.
struct Edit {
    const char* what;
    std::function<void(QWidget&)> type;
    QString expected;
};

template <class TextBox>
void Check(const char* kind)
{
    SCOPED_TRACE(kind);
    {
        TextBox box;
        host::setTextAsGiven(box, kGiven);
        EXPECT_EQ(host::textAsGiven(box), kGiven) << "untouched";
        // If the plain text already kept kGiven, the checks below would pass without the host
        // functions doing anything.
        EXPECT_NE(box.toPlainText(), kGiven) << "the plain text itself no longer changes the text: the test shows nothing";
    }
    const auto at = [](QTextCursor::MoveOperation where, int lines = 0) {
        // Edit takes a QWidget&, so the move casts it back to the box type under test.
        return [where, lines](QWidget& widget) { MoveTo(static_cast<TextBox&>(widget), where, lines); };
    };
    const Edit edits[] = {
        {"a word typed at the end",
         [&](QWidget& w) {
             at(QTextCursor::End)(w);
             QTest::keyClicks(&w, " more");
         },
         kGiven + " more"},
        {"a line begun at the start",
         [&](QWidget& w) {
             at(QTextCursor::Start)(w);
             QTest::keyClicks(&w, "Top");
             // A Return typed by the user comes back as \n, giving "Top\n" ahead of the untouched
             // text.
             QTest::keyClick(&w, Qt::Key_Return);
         },
         "Top\n" + kGiven},
        {"the third line changed",
         [&](QWidget& w) {
             at(QTextCursor::Start, 2)(w);
             // Delete at the start of the third block removes the l of "lf", leaving "crlf\r\nf"
             // while the \r\n before it is kept.
             QTest::keyClick(&w, Qt::Key_Delete);
         },
         "15" + kNoBreakSpace + "km" + kLineSeparator + "\u05E9\u05DC\u05D5\u05DD" + kParagraphSeparator +
             "crlf\r\nf\ncr\rtab\there" + QChar(0xFDD0) + "mark\n\nlast" + kLineSeparator},
        {"a line break typed into the second line",
         [&](QWidget& w) {
             at(QTextCursor::Start, 1)(w);
             QTest::keyClicks(&w, "cr");
             // The new break becomes \n, while the \r\n that ended the second line stays as it
             // was.
             QTest::keyClick(&w, Qt::Key_Return);
         },
         "15" + kNoBreakSpace + "km" + kLineSeparator + "\u05E9\u05DC\u05D5\u05DD" + kParagraphSeparator + "cr\ncrlf\r\nlf\ncr\rtab\there" +
             QChar(0xFDD0) + "mark\n\nlast" + kLineSeparator},
        {"the empty line removed",
         [&](QWidget& w) {
             at(QTextCursor::Start, 6)(w);
             // Backspace at the start of block 6, "last", joins it to the empty block, so
             // "mark\n\nlast" becomes "mark\nlast".
             QTest::keyClick(&w, Qt::Key_Backspace);
         },
         "15" + kNoBreakSpace + "km" + kLineSeparator + "\u05E9\u05DC\u05D5\u05DD" + kParagraphSeparator +
             "crlf\r\nlf\ncr\rtab\there" + QChar(0xFDD0) + "mark\nlast" + kLineSeparator},
    };
    for (const Edit& edit : edits) {
        TextBox box;
        host::setTextAsGiven(box, kGiven);
        edit.type(box);
        EXPECT_EQ(host::textAsGiven(box), edit.expected) << edit.what;
    }

    // A text typed into an empty box is kept as typed, a line separator
    // (Shift+Return) among it.
    TextBox box;
    host::setTextAsGiven(box, QString());
    QTest::keyClicks(&box, "15");
    box.insertPlainText(kNoBreakSpace);
    QTest::keyClicks(&box, "km");
    // Shift+Return inserts a line separator and plain Return a line break, and they come back as
    // U+2028 and \n.
    QTest::keyClick(&box, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&box, "next");
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, "para");
    EXPECT_EQ(host::textAsGiven(box), "15" + kNoBreakSpace + "km" + kLineSeparator + "next\npara");
}

TEST(TextEditContents, TextComesBackAsGivenWhereTheUserLeftItAlone)
{
    // Both Qt text boxes take the same checks.
    Check<QPlainTextEdit>("QPlainTextEdit");
    Check<QTextEdit>("QTextEdit");
}

} // namespace
