// The level format dialog through its widgets: the indent kept in whole
// points whatever unit it is typed in, the unit switch converting the shown
// value, the colour channels, Cancel leaving the format alone, and the
// title dialog's text, Embed box and OK button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <memory>
#include <vector>

#include "TOC/Ui/CSetFontStyleDlg.h"
#include "TOC/Ui/CSetTOCTitleDlg.h"
#include "TOC/Engine/CTextFormatEntry.h"
#include "DialogDriving.h"

namespace {

using testsupport::Child;

CTextFormatEntry LevelFormat()
{
    CTextFormatEntry format;
    format.mIndex = 2;
    return format;
}

// Opening a format dialog and pressing OK keeps the format's font, also
// one the system does not list, as the standard Helvetica of a new format.
TEST(TocFormats, OkWithoutAFontChoiceKeepsTheFont)
{
    // The inner scope destroys the probe dialog before the cases run; it serves only to read the
    // last entry of the font list, which names a font the combo box is known to list.
    QString listed;
    {
        CTextFormatEntry probe = LevelFormat();
        CSetFontStyleDlg dialog(nullptr, {}, &probe);
        auto* fonts = Child<QComboBox>(dialog, "fontComboBox");
        ASSERT_GT(fonts->count(), 1);
        listed = fonts->itemText(fonts->count() - 1);
    }
    struct Case {
        bool title;
        QString font;
    };
    // The cases cross both dialogs with the standard name and the listed font, so each dialog is
    // checked against a font it lists and against Helvetica.
    const Case cases[] = {{true, "Helvetica"}, {false, "Helvetica"}, {true, listed}, {false, listed}};
    for (const Case& c : cases) {
        SCOPED_TRACE((c.title ? "title " : "level ") + c.font.toStdString());
        CTextFormatEntry format = LevelFormat();
        // Index 0 makes the entry the title format; index 2 keeps it a level format.
        format.mIndex = c.title ? 0 : 2;
        format.mText = "Contents";
        format.mFontName = CString(c.font.toLatin1().constData());
        // Both dialogs are reached through a QDialog pointer so that one body of checks serves
        // both; neither is deleted here.
        QDialog* dialog = c.title ? static_cast<QDialog*>(new CSetTOCTitleDlg(nullptr, {}, &format))
                                  : static_cast<QDialog*>(new CSetFontStyleDlg(nullptr, {}, &format));
        EXPECT_EQ(Child<QComboBox>(*dialog, "fontComboBox")->currentText(), c.font);
        // Changing the size gives OK something to write, so the check below shows that OK did
        // store the format while leaving the font name as it was.
        Child<QSpinBox>(*dialog, "sizeSpinBox")->setValue(14);
        Child<QPushButton>(*dialog, "okButton")->click();
        EXPECT_EQ(QString::fromLatin1(static_cast<const char*>(format.mFontName)), c.font);
        EXPECT_EQ(format.mSize, 14);
        // This flushes any deferred deletion, so a dialog that schedules its own deletion on
        // closing is gone before the next case opens another.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(TocLevelFormat, IndentIsStoredInWholePoints)
{
    struct Case {
        int unit;
        double shown;
        int points;
    };
    // Unit indices map 0 to inch, 1 to cm and 2 to mm. 0.5 in is 0.5 × 72 = 36 points. 1 cm is 72
    // / 2.54 ≈ 28.35 points, stored as 28, and 10 mm gives the same. 2.54 cm and 25.4 mm both come
    // to exactly 72 points.
    const Case cases[] = {{0, 0.5, 36}, {1, 1.0, 28}, {2, 10.0, 28}, {1, 2.54, 72}, {2, 25.4, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        CTextFormatEntry format = LevelFormat();
        auto* dialog = new CSetFontStyleDlg(nullptr, {}, &format);
        Child<QComboBox>(*dialog, "unitsComboBox")->setCurrentIndex(c.unit);
        Child<QDoubleSpinBox>(*dialog, "indentDoubleSpinBox")->setValue(c.shown);
        Child<QPushButton>(*dialog, "okButton")->click();
        EXPECT_EQ(format.mIndent, c.points);
        // The stored unit follows the combo index, so the next dialog opens in the unit last used.
        EXPECT_EQ(format.mUnits, c.unit == 0 ? UUnitConverter::kInch
                                             : (c.unit == 1 ? UUnitConverter::kCentimetre : UUnitConverter::kMillimetre));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(TocLevelFormat, UnitChoiceConvertsAndCancelLeavesTheFormat)
{
    CTextFormatEntry format = LevelFormat();
    // 72 points is one inch, so the spin box opens showing 1.0.
    format.mIndent = 72;
    format.mUnits = UUnitConverter::kInch;
    auto* dialog = new CSetFontStyleDlg(nullptr, {}, &format);
    auto* indent = Child<QDoubleSpinBox>(*dialog, "indentDoubleSpinBox");
    EXPECT_DOUBLE_EQ(indent->value(), 1.0);
    auto* units = Child<QComboBox>(*dialog, "unitsComboBox");
    units->setCurrentIndex(1);
    // setCurrentIndex alone does not emit activated, because Qt emits it only on user interaction.
    // The signal is emitted by hand so the dialog runs its conversion of the shown value.
    emit units->activated(1);
    EXPECT_NEAR(indent->value(), 2.54, 0.005);
    // Back to inches through millimetres: the indent has not moved.
    units->setCurrentIndex(2);
    emit units->activated(2);
    // Going from cm to mm converts 2.54 to 25.4, so the length is still the same 72 points.
    EXPECT_NEAR(indent->value(), 25.4, 0.005);
    Child<QSpinBox>(*dialog, "sizeSpinBox")->setValue(30);
    // Cancel discards the unit change and the size of 30. The format keeps inches, 72 points and
    // the size 10 that a fresh entry carries.
    Child<QPushButton>(*dialog, "cancelButton")->click();
    EXPECT_EQ(format.mUnits, UUnitConverter::kInch);
    EXPECT_EQ(format.mIndent, 72);
    EXPECT_EQ(format.mSize, 10);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // The same choices confirmed are kept.
    dialog = new CSetFontStyleDlg(nullptr, {}, &format);
    units = Child<QComboBox>(*dialog, "unitsComboBox");
    // Only millimetres are chosen, and the indent is left untouched.
    units->setCurrentIndex(2);
    emit units->activated(2);
    Child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_EQ(format.mUnits, UUnitConverter::kMillimetre);
    // The unit switch changes only how the length is shown, so the stored indent stays 72 points.
    EXPECT_EQ(format.mIndent, 72);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TocLevelFormat, ColoursRoundTripThroughTheList)
{
    CTextFormatEntry format = LevelFormat();
    // Each channel is an 8-bit value scaled by 256. OK must write back exactly these values, so
    // passing through the list loses nothing.
    format.mRed = 0x12 * 256;
    format.mGreen = 0x34 * 256;
    format.mBlue = 0x56 * 256;
    auto* dialog = new CSetFontStyleDlg(nullptr, {}, &format);
    auto* colors = Child<QComboBox>(*dialog, "colorComboBox");
    EXPECT_EQ(colors->currentIndex(), 11);
    Child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_EQ(format.mRed, 0x12 * 256);
    EXPECT_EQ(format.mGreen, 0x34 * 256);
    EXPECT_EQ(format.mBlue, 0x56 * 256);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // "(none)" writes black.
    dialog = new CSetFontStyleDlg(nullptr, {}, &format);
    // Entry 0 is "(none)", which stores zero in every channel.
    Child<QComboBox>(*dialog, "colorComboBox")->setCurrentIndex(0);
    Child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_EQ(format.mRed + format.mGreen + format.mBlue, 0);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(TocTitleFormat, EmbedFollowsTheStandardFontsAndCancelKeepsTheTitle)
{
    // The lowercase spelling is also accepted, so the check ignores case.
    for (const char* name : {"Helvetica", "helvetica", "ZapfDingbats"})
        EXPECT_TRUE(CSetTOCTitleDlg::IsStandardFont(name)) << name;
    EXPECT_FALSE(CSetTOCTitleDlg::IsStandardFont("DejaVuSans"));

    CTextFormatEntry format;
    format.mIndex = 0;
    format.mText = "Contents";
    auto* dialog = new CSetTOCTitleDlg(nullptr, {}, &format);
    // The size is changed and then cancelled, so the size 10 of a fresh entry and the title text
    // must both survive.
    Child<QSpinBox>(*dialog, "sizeSpinBox")->setValue(40);
    Child<QPushButton>(*dialog, "cancelButton")->click();
    EXPECT_EQ(format.mSize, 10);
    EXPECT_STREQ(static_cast<const char*>(format.mText), "Contents");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Both format dialogs apply one Embed rule, from the start and on every
// font choice: live for any font but the standard ones.
TEST(TocFormats, EmbedIsLiveExactlyForFontsOutsideTheStandardOnes)
{
    CTextFormatEntry title;
    title.mIndex = 0;
    CTextFormatEntry level = LevelFormat();
    // The vector owns both dialogs and deletes them when the test ends, since neither is closed by
    // a button here.
    std::vector<std::unique_ptr<QDialog>> dialogs;
    dialogs.emplace_back(new CSetTOCTitleDlg(nullptr, {}, &title));
    dialogs.emplace_back(new CSetFontStyleDlg(nullptr, {}, &level));
    for (const auto& dialog : dialogs) {
        SCOPED_TRACE(dialog->objectName().toStdString());
        auto* fonts = Child<QComboBox>(*dialog, "fontComboBox");
        auto* embed = Child<QCheckBox>(*dialog, "embedCheckBox");
        ASSERT_GT(fonts->count(), 0);
        // The Embed rule is checked first on the font the dialog opens with, before any choice is
        // made.
        EXPECT_EQ(embed->isEnabled(), !CSetTOCTitleDlg::IsStandardFont(fonts->currentText()));
        for (int i = 0; i < fonts->count(); ++i) {
            fonts->setCurrentIndex(i);
            // activated is emitted by hand for the same reason as in the unit tests:
            // setCurrentIndex does not emit it.
            emit fonts->activated(i);
            EXPECT_EQ(embed->isEnabled(), !CSetTOCTitleDlg::IsStandardFont(fonts->itemText(i)))
                << fonts->itemText(i).toStdString();
        }
    }
}

// The title keeps every character typed, and OK follows whether there is
// a title at all.
TEST(TocTitleFormat, TheTitleKeepsItsCharactersAndOkNeedsOne)
{
    CTextFormatEntry format;
    format.mIndex = 0;
    // With an empty title, OK starts disabled.
    format.mText = "";
    auto* dialog = new CSetTOCTitleDlg(nullptr, {}, &format);
    auto* ok = Child<QPushButton>(*dialog, "okButton");
    EXPECT_FALSE(ok->isEnabled());
    // Setting the text enables OK without any click, so the dialog reacts to the edit itself. The
    // text mixes accented Latin, Greek and a newline.
    Child<QTextEdit>(*dialog, "textTextEdit")->setPlainText(QString::fromUtf8("Übersicht\nΠεριεχόμενα"));
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    // The stored bytes are compared with a UTF-8 literal, so the dialog stores the title as UTF-8
    // with its newline intact.
    EXPECT_STREQ(static_cast<const char*>(format.mText), "Übersicht\nΠεριεχόμενα");
    // The caption built from the entry contains the new title.
    EXPECT_TRUE(QString::fromUtf8(static_cast<const char*>(format.GetCaption())).contains(QString::fromUtf8("Übersicht")));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Reopening shows the stored text unchanged. Clearing it disables OK again, and the dialog is
    // rejected without storing anything.
    dialog = new CSetTOCTitleDlg(nullptr, {}, &format);
    EXPECT_EQ(Child<QTextEdit>(*dialog, "textTextEdit")->toPlainText(), QString::fromUtf8("Übersicht\nΠεριεχόμενα"));
    Child<QTextEdit>(*dialog, "textTextEdit")->clear();
    EXPECT_FALSE(Child<QPushButton>(*dialog, "okButton")->isEnabled());
    dialog->reject();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A title that looks like markup keeps its characters through the
    // dialog and OK.
    format.mText = "<b>Draft</b> & <i>notes</i>";
    // toPlainText returning the raw tags shows the editor takes the title as plain text, not as
    // rich text.
    dialog = new CSetTOCTitleDlg(nullptr, {}, &format);
    EXPECT_EQ(Child<QTextEdit>(*dialog, "textTextEdit")->toPlainText(), "<b>Draft</b> & <i>notes</i>");
    Child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_STREQ(static_cast<const char*>(format.mText), "<b>Draft</b> & <i>notes</i>");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // So do its no-break spaces, line and paragraph separators and CR LF.
    const char* const separated = "Contents 2\xC2\xA0\x30\xE2\x80\xA8\xD7\xAA\xD7\x95\xD7\x9B\xD7\x9F\xE2\x80\xA9"
                                  "Index\r\nAnnex";
    // The title is a raw byte string, compared byte for byte after OK, so no separator or CR LF is
    // normalised on the way through.
    format.mText = separated;
    dialog = new CSetTOCTitleDlg(nullptr, {}, &format);
    Child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_STREQ(static_cast<const char*>(format.mText), separated);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
