/*
 * Edits one contents level's format in place. The constructor fills the controls from the format,
 * doUpdate keeps the Embed box and the indent box in step with the font and unit lists, and Save,
 * which the base class calls on OK, writes every control back into the format.
 */
#include "TOC/Ui/CSetFontStyleDlg.h"

#include "ui_CSetFontStyleDlg.h"

#include "TOC/Ui/TocFormatControls.h"
#include "TOC/Engine/UTocUtils.h"

CSetFontStyleDlg::CSetFontStyleDlg(QWidget* parent, Qt::WindowFlags flags, CTextFormatEntry* format)
    : CTocFormatDlg(parent, flags, format), mForm(std::make_unique<Ui_SetFontStyleDlg>()),
      mShownUnits(UTocUtils::ComboIndex2EUnitType(UTocUtils::EUnitType2ComboIndex(format->mUnits)))
{
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    TocFormatControls::FillFonts(mForm->fontComboBox, mpFormatEntry->mFontName);
    mForm->embedCheckBox->setChecked(mpFormatEntry->mEmbed);
    mForm->embedCheckBox->setEnabled(!TocFormatControls::IsStandardFont(mForm->fontComboBox->currentText()));
    SetupColors(mForm->colorComboBox);
    // The range is set before the value, so a stored size outside 6 to 72 is shown clamped to it,
    // and saved that way on OK.
    mForm->sizeSpinBox->setRange(6, 72);
    mForm->sizeSpinBox->setValue(mpFormatEntry->mSize);
    mForm->unitsComboBox->setCurrentIndex(static_cast<int>(UTocUtils::EUnitType2ComboIndex(mpFormatEntry->mUnits)));
    mForm->indentDoubleSpinBox->setValue(UUnitConverter::ConvertFromPoints(mShownUnits, mpFormatEntry->mIndent));
}

CSetFontStyleDlg::~CSetFontStyleDlg() = default;

void CSetFontStyleDlg::doUpdate()
{
    // The same rule as the title's: a standard font is never embedded.
    mForm->embedCheckBox->setEnabled(!TocFormatControls::IsStandardFont(mForm->fontComboBox->currentText()));
    // The box is read in the old unit before mShownUnits changes. Only indices 0 to 2 are units,
    // so with no item chosen (-1) the box is left as it is.
    const int unit = mForm->unitsComboBox->currentIndex();
    if (unit >= 0 && unit <= 2) {
        const float points =
            static_cast<float>(UUnitConverter::ConvertToPoints(mShownUnits, mForm->indentDoubleSpinBox->value()));
        mShownUnits = UTocUtils::ComboIndex2EUnitType(unit);
        mForm->indentDoubleSpinBox->setValue(UUnitConverter::ConvertFromPoints(mShownUnits, points));
    }
}

void CSetFontStyleDlg::Save()
{
    mpFormatEntry->mFontName = CString(mForm->fontComboBox->currentText().toUtf8().constData());
    mpFormatEntry->mEmbed = mForm->embedCheckBox->isChecked();
    TocFormatControls::SaveColor(mForm->colorComboBox, *mpFormatEntry);
    mpFormatEntry->mSize = mForm->sizeSpinBox->value();
    mpFormatEntry->mUnits = UTocUtils::ComboIndex2EUnitType(mForm->unitsComboBox->currentIndex());
    // The box is read in the unit just saved, which matches what it shows only after doUpdate has
    // run for the last unit change. The cast truncates, so 10.8 points are kept as 10.
    const float points = static_cast<float>(
        UUnitConverter::ConvertToPoints(mpFormatEntry->mUnits, mForm->indentDoubleSpinBox->value()));
    mpFormatEntry->mIndent = static_cast<int32_t>(points);
}
