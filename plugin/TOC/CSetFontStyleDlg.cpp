/*
 * A modal editor for one CTextFormatEntry. The constructor copies the entry's font, embedding,
 * colour, size, unit and indent into the generated form, and Save copies them back, converting the
 * indent between the shown unit and points. doUpdate re-expresses the indent when the unit changes
 * and then saves. accept saves and asks a parent build dialog to refresh its captions. Both accept
 * and reject schedule the dialog's deletion and show the parent again.
 */
#include "TOC/CSetFontStyleDlg.h"

#include "ui_CSetFontStyleDlg.h"

#include "TOC/CBuildTOCDlg.h"
#include "TOC/TocFormatControls.h"
#include "TOC/UTocUtils.h"

CSetFontStyleDlg::CSetFontStyleDlg(QWidget* parent, Qt::WindowFlags flags, CTextFormatEntry* format)
    : QDialog(parent, flags), mForm(std::make_unique<Ui_SetFontStyleDlg>()), mpFormatEntry(format)
{
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    TocFormatControls::FillFonts(mForm->fontComboBox, mpFormatEntry->mFontName);
    mForm->embedCheckBox->setChecked(mpFormatEntry->mEmbed);
    TocFormatControls::FillColors(mForm->colorComboBox, *mpFormatEntry);
    connect(mForm->colorComboBox, qOverload<int>(&QComboBox::activated), this, &CSetFontStyleDlg::doCheckColorCombo);
    // QSpinBox clamps to this range, so a stored size outside 6 to 72 is shown clamped and is
    // saved clamped on OK.
    mForm->sizeSpinBox->setRange(6, 72);
    mForm->sizeSpinBox->setValue(mpFormatEntry->mSize);
    mForm->unitsComboBox->setCurrentIndex(static_cast<int>(UTocUtils::EUnitType2ComboIndex(mpFormatEntry->mUnits)));
    // The entry keeps the indent in points; the box shows it in the entry's own unit.
    mForm->indentDoubleSpinBox->setValue(UUnitConverter::ConvertFromPoints(mpFormatEntry->mUnits, mpFormatEntry->mIndent));
}

CSetFontStyleDlg::~CSetFontStyleDlg() = default;

void CSetFontStyleDlg::doUpdate()
{
    // No entry of the system-font list is marked as embeddable by choice.
    mForm->embedCheckBox->setEnabled(false);
    // At this point the box value is still in the entry's stored unit, because Save has not yet
    // replaced it. The value goes to points through that unit and then back out in the newly
    // picked one, so the same length is shown in the new unit.
    const int unit = mForm->unitsComboBox->currentIndex();
    if (unit >= 0 && unit <= 2) {
        const float points = static_cast<float>(
            UUnitConverter::ConvertToPoints(mpFormatEntry->mUnits, mForm->indentDoubleSpinBox->value()));
        mForm->indentDoubleSpinBox->setValue(
            UUnitConverter::ConvertFromPoints(UTocUtils::ComboIndex2EUnitType(unit), points));
    }
    Save();
}

void CSetFontStyleDlg::doCheckColorCombo(int index)
{
    if (index == TocFormatControls::kCustomColorIndex)
        TocFormatControls::PickCustomColor(mForm->colorComboBox, this);
}

void CSetFontStyleDlg::Save()
{
    mpFormatEntry->mFontName = CString(mForm->fontComboBox->currentText().toUtf8().constData());
    mpFormatEntry->mEmbed = mForm->embedCheckBox->isChecked();
    TocFormatControls::SaveColor(mForm->colorComboBox, *mpFormatEntry);
    mpFormatEntry->mSize = mForm->sizeSpinBox->value();
    mpFormatEntry->mUnits = UTocUtils::ComboIndex2EUnitType(mForm->unitsComboBox->currentIndex());
    const float points = static_cast<float>(
        UUnitConverter::ConvertToPoints(mpFormatEntry->mUnits, mForm->indentDoubleSpinBox->value()));
    // The indent is stored as whole points, and the cast truncates: 10.9 points is kept as 10.
    mpFormatEntry->mIndent = static_cast<int32_t>(points);
}

void CSetFontStyleDlg::accept()
{
    Save();
    if (auto* build = qobject_cast<CBuildTOCDlg*>(parentWidget()))
        build->TextFormatCaptions();
    // deleteLater takes effect only once control returns to the event loop, so the dialog and its
    // parent can still be used for the rest of this method.
    deleteLater();
    QDialog::accept();
    if (parentWidget())
        parentWidget()->show();
}

void CSetFontStyleDlg::reject()
{
    deleteLater();
    QDialog::reject();
    if (parentWidget())
        parentWidget()->show();
}
