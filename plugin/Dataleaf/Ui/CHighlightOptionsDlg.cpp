/*
 * A modal dialog that edits the highlighting settings in a host cabinet. The constructor loads the
 * blank-fields choice, the field text, the colour index and the colour; accept writes them back,
 * and cancel writes nothing. The colour combo's entry at index 11 holds a custom colour that the
 * user picks in a colour dialog, while other entries take their colour from the picker utilities.
 */
#include "CHighlightOptionsDlg.h"

#include <QColorDialog>

#include "Dataleaf/Engine/DataleafParams.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "ui_CHighlightOptionsDlg.h"

using namespace dataleaf;

namespace {

// The index of the custom-colour entry in the colour combo box.
constexpr int kCustomEntry = 11;

QColor FromBgr(int color)
{
    // The stored colour is 0x00BBGGRR, so 0x0000FF is red.
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

int ToBgr(const QColor& color)
{
    return color.blue() * 65536 + color.green() * 256 + color.red();
}

} // namespace

CHighlightOptionsDlg::CHighlightOptionsDlg(QWidget* parent, host::ASCab* cabinet, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_HighlightOptionsDlg>()), mCabinet(cabinet)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->okButton, &QPushButton::clicked, this, &CHighlightOptionsDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CHighlightOptionsDlg::reject);
    const bool blank = SettingsKeys().Boolean(*mCabinet, kNBlankFields);
    ui->blankFieldsRadioButton->setChecked(blank);
    ui->specificFieldRadioButton->setChecked(!blank);
    ui->fieldTextLineEdit->setText(QString::fromUtf8(mCabinet->getString(kFieldText, "")));
    UOrvindaleUtils::SetupColorPickerComboBox(ui->colorComboBox, true);
    mColor = mCabinet->getInteger(kHighlightColor, 0);
    const int index = mCabinet->getInteger(kHighlightColorIndex, 0);
    // The saved custom colour is put into its entry before that entry is selected.
    if (index == kCustomEntry)
        UOrvindaleUtils::SetColorPickerCustomColor(ui->colorComboBox, FromBgr(mColor));
    // activated fires only on the user's choice, not on the setCurrentIndex below.
    connect(ui->colorComboBox, &QComboBox::activated, this, &CHighlightOptionsDlg::doCheckColorCombo);
    // A stored index outside 0 to 11 leaves the combo box with no entry selected.
    ui->colorComboBox->setCurrentIndex(index >= 0 && index <= kCustomEntry ? index : -1);
}

CHighlightOptionsDlg::~CHighlightOptionsDlg() = default;

void CHighlightOptionsDlg::doCheckColorCombo(int index)
{
    if (index != kCustomEntry)
        return;
    const QColor current = ui->colorComboBox->itemData(kCustomEntry, Qt::UserRole).value<QColor>();
    const QColor chosen = QColorDialog::getColor(current, this);
    // A cancelled colour dialog returns an invalid colour, and the entry keeps its earlier custom
    // colour.
    if (chosen.isValid())
        UOrvindaleUtils::SetColorPickerCustomColor(ui->colorComboBox, chosen);
}

void CHighlightOptionsDlg::accept()
{
    mCabinet->putBoolean(kNBlankFields, ui->blankFieldsRadioButton->isChecked());
    mCabinet->putString(kFieldText, ui->fieldTextLineEdit->text().toUtf8().toStdString());
    const int index = ui->colorComboBox->currentIndex();
    mCabinet->putInteger(kHighlightColorIndex, index);
    // The custom entry stores its picked colour; any other entry's colour comes from its index.
    mColor = index == kCustomEntry ? ToBgr(ui->colorComboBox->itemData(kCustomEntry, Qt::UserRole).value<QColor>())
                                   : UOrvindaleUtils::GetColorPickerColor(index);
    mCabinet->putInteger(kHighlightColor, mColor);
    CHostModalDlg::accept();
}
