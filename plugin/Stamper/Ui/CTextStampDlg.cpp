/*
 * A text stamp's settings editor built on CStampDlg. The constructor fills the colour, underline
 * and standard font pickers, connects the user-driven signals, then calls Prepare. ReadOwnKeys
 * puts a cabinet's text stamp keys into the controls and WriteOwnKeys writes the controls back.
 * The font type list chooses what the font list holds: standard fonts, or the system fonts the
 * host enumerates. Embedding can be switched on only for system fonts.
 */
#include "Stamper/Ui/CTextStampDlg.h"

#include <iterator>

#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Stamper/Engine/StampParams.h"
#include "host/fonts.h"
#include "host/text_edit_contents.h"
#include "ui_CTextStampDlg.h"

namespace {

// The colour picker entry that opens a custom colour chooser for that combo box.
constexpr int kCustomColorIndex = 11;
// The font type index whose font list holds the standard fonts; any other index lists system
// fonts.
constexpr int kStandardFonts = 0;

} // namespace

CTextStampDlg::CTextStampDlg(host::ASCabinet cabinet, QWidget* parent, Qt::WindowFlags flags, bool edit)
    : CStampDlg(cabinet, parent, flags, edit), ui(std::make_unique<Ui_TextStampDlg>())
{
    ui->setupUi(this);
    UOrvindaleUtils::SetupColorPickerComboBox(ui->fillColorComboBox, true);
    UOrvindaleUtils::SetupColorPickerComboBox(ui->fontColorComboBox, true);
    ui->fontColorComboBox->setCurrentIndex(0);
    UOrvindaleUtils::SetupUnderlineStylePickerComboBox(ui->fontUnderlineComboBox);
    ui->fontStyleComboBox->clear();
    UOrvindaleUtils::SetupStandardFontsComboBox(ui->fontStyleComboBox);
    connect(ui->insertDTComboBox, &QPushButton::clicked, this, &CTextStampDlg::doAddDynamicText);
    // These use activated, which fires only on user choice, so the setCurrentIndex calls in
    // ReadOwnKeys do not trigger them.
    connect(ui->fontTypeComboBox, &QComboBox::activated, this, &CTextStampDlg::doSwitchStandardSystemFonts);
    connect(ui->fontColorComboBox, &QComboBox::activated, this, &CTextStampDlg::doCheckFontCombo);
    connect(ui->fillColorComboBox, &QComboBox::activated, this, &CTextStampDlg::doCheckFillCombo);
    Prepare();
    FitFontLists();
}

// Called after every refill of the font list, because a minimum width set earlier would fit the
// old contents.
void CTextStampDlg::FitFontLists()
{
    // Drawn pickers and font names report their width only once filled.
    for (QComboBox* list : {ui->fontStyleComboBox, ui->fontUnderlineComboBox})
        list->setMinimumWidth(list->sizeHint().width());
}

CTextStampDlg::~CTextStampDlg() = default;

std::vector<QWidget*> CTextStampDlg::OwnBorderControls() const
{
    return {ui->fillColorComboBox, ui->outlineFontCheck};
}

void CTextStampDlg::doCheckFillCombo(int inIndex)
{
    if (inIndex == kCustomColorIndex)
        ChooseCustomColor(ui->fillColorComboBox);
}

void CTextStampDlg::doCheckFontCombo(int inIndex)
{
    if (inIndex == kCustomColorIndex)
        ChooseCustomColor(ui->fontColorComboBox);
}

void CTextStampDlg::ListSystemFonts()
{
    ui->fontStyleComboBox->clear();
    host::enumerateSystemFonts([this](const host::SystemFont& font) {
        ui->fontStyleComboBox->addItem(QString::fromUtf8(host::atomToString(font.attributes.name)));
        return true;
    });
    // With no system fonts, nothing is selected, so WriteOwnKeys would store an empty system font
    // name.
    ui->fontStyleComboBox->setCurrentIndex(ui->fontStyleComboBox->count() > 0 ? 0 : -1);
    FitFontLists();
}

// With an empty name the selection stays where ListSystemFonts put it, on the first font.
void CTextStampDlg::ChooseSystemFont(const QString& stored)
{
    if (stored.isEmpty())
        return;
    QComboBox* list = ui->fontStyleComboBox;
    constexpr Qt::MatchFlags exactly = Qt::MatchExactly | Qt::MatchCaseSensitive;
    int found = list->findText(stored, exactly);
    // The name may be spelt differently from the list. The host lookup maps it to a font, and the
    // list is then searched for that font's listed name.
    if (found < 0)
        if (const std::optional<host::SystemFont> font = host::findSystemFont(stored.toStdString()))
            found = list->findText(QString::fromUtf8(host::atomToString(font->attributes.name)), exactly);
    // Not on this system: the stored name is appended and selected, so WriteOwnKeys stores it
    // unchanged.
    if (found < 0) {
        list->addItem(stored);
        found = list->count() - 1;
        FitFontLists();
    }
    list->setCurrentIndex(found);
}

void CTextStampDlg::doSwitchStandardSystemFonts(int inIndex)
{
    if (inIndex == kStandardFonts) {
        ui->fontStyleComboBox->clear();
        UOrvindaleUtils::SetupStandardFontsComboBox(ui->fontStyleComboBox);
        ui->fontStyleComboBox->setCurrentIndex(0);
        ui->embedFontCheck->setChecked(false);
        // Unchecked before it is disabled, so a standard font is never written with embedding on.
        ui->embedFontCheck->setEnabled(false);
        return;
    }
    ListSystemFonts();
    ui->embedFontCheck->setEnabled(true);
}

void CTextStampDlg::doAddDynamicText()
{
    const int index = ui->dynamicTextComboBox->currentIndex();
    // Index 0 is "(none)". Indices past the table are also ignored, so the list cannot read beyond
    // kDynamicTexts.
    if (index <= 0 || index >= static_cast<int>(std::size(kDynamicTexts)))
        return;
    ui->stampTextEdit->insertPlainText(QString::fromLatin1(kDynamicTexts[index]));
    // Typing goes on in the text, not on the button: a space would press
    // it again.
    ui->stampTextEdit->setFocus(Qt::OtherFocusReason);
}

void CTextStampDlg::ReadOwnKeys(const host::ASCab& cabinet)
{
    host::setTextAsGiven(*ui->stampTextEdit, QString::fromStdString(StampParams::ReadStampText(cabinet)));
    ui->lineSpacingComboBox->setCurrentIndex(cabinet.getInteger(StampParams::kLineSpacing, 0));
    ui->dynamicTextComboBox->setCurrentIndex(cabinet.getInteger(StampParams::kDynamicText, 0));
    ui->wordWrapCheckBox->setChecked(cabinet.getBoolean(StampParams::kWordWrap, false));
    ui->fontUnderlineComboBox->setCurrentIndex(cabinet.getInteger(StampParams::kUnderline, 0));
    ShowColor(ui->fontColorComboBox, cabinet.getInteger(StampParams::kColorFont, -1));
    ShowColor(ui->fillColorComboBox, cabinet.getInteger(StampParams::kFillColor, -1));
    // Setting the index does not emit activated, so the branch below fills the font list itself.
    ui->fontTypeComboBox->setCurrentIndex(cabinet.getInteger(StampParams::kFontType, 0));
    if (ui->fontTypeComboBox->currentIndex() == kStandardFonts) {
        // The standard font is stored by its position in the list. The system font below is stored
        // by name, because the system list varies.
        ui->fontStyleComboBox->setCurrentIndex(cabinet.getInteger(StampParams::kStyleStandard, 0));
    } else {
        ListSystemFonts();
        ChooseSystemFont(QString::fromUtf8(cabinet.getString(StampParams::kStyleSystem, "")));
        ui->embedFontCheck->setEnabled(true);
    }
    ui->fontSizeSpinBox->setValue(cabinet.getInteger(StampParams::kSize, 12));
    // Read after the font type, so the branch above cannot overwrite it.
    ui->embedFontCheck->setChecked(cabinet.getBoolean(StampParams::kEmbed, false));
    ui->outlineFontCheck->setChecked(cabinet.getBoolean(StampParams::kOutline, false));
}

void CTextStampDlg::WriteOwnKeys(host::ASCab& cabinet)
{
    StampParams::WriteStampText(cabinet, host::textAsGiven(*ui->stampTextEdit).toStdString());
    cabinet.putInteger(StampParams::kLineSpacing, ui->lineSpacingComboBox->currentIndex());
    cabinet.putInteger(StampParams::kDynamicText, ui->dynamicTextComboBox->currentIndex());
    cabinet.putBoolean(StampParams::kWordWrap, ui->wordWrapCheckBox->isChecked());
    cabinet.putInteger(StampParams::kUnderline, ui->fontUnderlineComboBox->currentIndex());
    cabinet.putInteger(StampParams::kColorFont, ShownColor(ui->fontColorComboBox));
    cabinet.putInteger(StampParams::kFillColor, ShownColor(ui->fillColorComboBox));
    cabinet.putInteger(StampParams::kFontType, ui->fontTypeComboBox->currentIndex());
    // Both font keys are written whatever the font type. ReadOwnKeys uses only the one that
    // matches kFontType.
    cabinet.putInteger(StampParams::kStyleStandard, ui->fontStyleComboBox->currentIndex());
    cabinet.putString(StampParams::kStyleSystem, ui->fontStyleComboBox->currentText().toUtf8().toStdString());
    cabinet.putInteger(StampParams::kSize, ui->fontSizeSpinBox->value());
    cabinet.putBoolean(StampParams::kEmbed, ui->embedFontCheck->isChecked());
    cabinet.putBoolean(StampParams::kOutline, ui->outlineFontCheck->isChecked());
}
