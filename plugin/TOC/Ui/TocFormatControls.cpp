/*
 * Moves a text format's font and colour between the format and a dialog's combo boxes. Colours
 * travel as an int laid out 0x00BBGGRR, while the format keeps 16-bit channels of which only the
 * high byte is read and written.
 */
#include "TOC/Ui/TocFormatControls.h"

#include <QColorDialog>
#include <QComboBox>

#include "TOC/Engine/UTocUtils.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "host/core.h"
#include "host/fonts.h"

namespace TocFormatControls {

bool IsStandardFont(const QString& name) { return UTocUtils::StandardFontName(name) != nullptr; }

void FillFonts(QComboBox* fonts, const CString& selected)
{
    fonts->clear();
    host::enumerateSystemFonts([fonts](const host::SystemFont& font) {
        fonts->addItem(QString::fromLatin1(host::atomToString(font.attributes.name)));
        return true;
    });
    // A font the system does not list (the standard Helvetica of a new
    // format, say) stays the format's font until the user picks another:
    // it heads the list instead of being replaced by the first listed one.
    const QString name = QString::fromLatin1(static_cast<const char*>(selected));
    // The match is exact and case-sensitive, so "helvetica" is put first rather than selecting
    // "Helvetica".
    int index = fonts->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0 && !name.isEmpty()) {
        fonts->insertItem(0, name);
        index = 0;
    }
    fonts->setCurrentIndex(index >= 0 ? index : 0);
}

int FormatColor(const CTextFormatEntry& format)
{
    // Each channel's high byte goes to its place: red 0xFF00, green 0x8000 and blue 0 give 0xFF +
    // 0x8000 + 0 = 0x0080FF.
    return format.mRed / 256 + (format.mGreen & 0xFF00) + (format.mBlue & 0xFF00) * 256;
}

void FillColors(QComboBox* colors, const CTextFormatEntry& format)
{
    UOrvindaleUtils::SetupColorPickerComboBox(colors, true);
    const int color = FormatColor(format);
    const int index = UOrvindaleUtils::GetColorPickerIndex(color);
    colors->setCurrentIndex(index);
    // Only the custom entry needs the colour itself, split back into its red, green and blue
    // bytes.
    if (index == kCustomColorIndex)
        UOrvindaleUtils::SetColorPickerCustomColor(colors, QColor(color % 256, (color % 65536) / 256, color / 65536));
}

void PickCustomColor(QComboBox* colors, QWidget* parent)
{
    // When no custom colour is held yet, the dialog starts from white.
    const QColor start = colors->itemData(kCustomColorIndex, Qt::UserRole).value<QColor>();
    const QColor chosen = QColorDialog::getColor(start.isValid() ? start : QColor(Qt::white), parent);
    // A cancelled choice keeps the colour held before.
    if (chosen.isValid())
        UOrvindaleUtils::SetColorPickerCustomColor(colors, chosen);
}

void SaveColor(const QComboBox* colors, CTextFormatEntry& format)
{
    const int index = colors->currentIndex();
    int color = 0;
    if (index == kCustomColorIndex) {
        const QColor custom = colors->itemData(kCustomColorIndex, Qt::UserRole).value<QColor>();
        if (custom.isValid())
            color = (custom.blue() * 256 + custom.green()) * 256 + custom.red();
    } else {
        color = UOrvindaleUtils::GetColorPickerColor(index);
        // A negative colour, which the picker uses for none, is stored as black.
        if (color < 0)
            color = 0;
    }
    // Each byte becomes a 16-bit channel with a zero low byte: 0x0080FF gives red 0xFF00, green
    // 0x8000 and blue 0, which FormatColor reads back unchanged.
    format.mRed = (color % 65536 % 256) * 256;
    format.mGreen = ((color % 65536) / 256) * 256;
    format.mBlue = (color / 65536) * 256;
}

} // namespace TocFormatControls
