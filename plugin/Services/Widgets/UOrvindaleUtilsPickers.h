// Picker combo boxes and the font lists. Each picker replaces the combo box's
// model and drop-down view with a one-column table of entries that carry
// small pictures. Dialogs store the chosen entry as its index.
#pragma once

class QColor;
class QComboBox;

namespace host {
struct DocumentFont;
}

namespace UOrvindaleUtils {

// Colours: "(none)" first when `withNone`, then the ten named colours and
// "Custom...". Each colour entry carries its swatch colour under item-data
// role Qt::UserRole + 1; "Custom..." (entry 11) carries the custom colour
// under Qt::UserRole.
void SetupColorPickerComboBox(QComboBox* comboBox, bool withNone);
// Gives the colour picker's "Custom..." entry this colour, and a swatch of
// it, outlined, at the box's icon size as its icon.
void SetColorPickerCustomColor(QComboBox* comboBox, const QColor& color);
void SetupLineWeightPickerComboBox(QComboBox* comboBox);
void SetupLineStylePickerComboBox(QComboBox* comboBox);
void SetupUnderlineStylePickerComboBox(QComboBox* comboBox);
// Appends the 14 standard font names after the items already there.
void SetupStandardFontsComboBox(QComboBox* comboBox);

// Between a colour picker index (with "(none)") and a colour laid out
// 0x00BBGGRR, -1 meaning none.
int GetColorPickerColor(int index);
int GetColorPickerIndex(int color);
int GetLineWeightPickerIndex(double weight);

// The names of the fonts the front document's pages use, in place of the
// box's items (the font lists of the heading-level dialogs); without a
// front document the box keeps its items, and a font list the host cannot
// read leaves it empty.
void FillFrontDocumentFontsComboBox(QComboBox* comboBox);

// Adds the font's name to the combo box given as client data; answers
// true so that the enumeration of a document's fonts goes on.
bool MyFontEnumProc(const host::DocumentFont& font, void* clientData);

} // namespace UOrvindaleUtils
