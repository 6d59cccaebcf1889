/*
 * Gathers link-property choices into a cabinet and applies them to links of the front document.
 * Save turns the controls into the cabinet, and ValidateRange checks a typed page range against
 * the document's page count. Apply hands the cabinet and the link tool's current selection to
 * CLinkProps::SetLinkPropsInDoc. OK runs validate, save and apply in that order. Unattended runs
 * lay the given values over the form's own cabinet and check the range the same way before
 * applying.
 */
#include "Vezavi/Ui/Properties/CSetLinkPropsDlg.h"

#include <QColorDialog>
#include <QMessageBox>
#include <algorithm>
#include <climits>
#include <cmath>

#include "Services/CPageRange.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Vezavi/Engine/Properties/CSetLinkProps.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "Vezavi/Ui/Tool/UAnnotToolUtils.h"
#include "host/view_documents.h"
#include "ui_CSetLinkPropsDlg.h"

namespace {

constexpr const char* kLogCode = "LnkProp";
// Index of the colour picker's custom entry; the colour chosen for it is kept in that item's
// user-role data.
constexpr int kCustomColor = 11;
// Index of the visible-rectangle entry in the link type list; Save writes the index minus one, so
// this entry is stored as style type 1.
constexpr int kVisibleRectangle = 2;
// The longest page-range text kept.
constexpr int kLongestRange = 255;
// Units list order, and the page-set codes of the "Apply to" list.
constexpr TUnits kUnits[] = {kInch, kCentimetre, kMillimetre};
// Indexed by the position in the "Apply to" list, which Save clamps to 0..5 so it stays inside
// these six entries.
constexpr int kPageSets[] = {CPageRange::kAllPages,  CPageRange::kOddPages, CPageRange::kEvenPages,
                             CPageRange::kFirstPage, CPageRange::kLastPage, CPageRange::kCurrentPage};

// A length in the chosen unit as whole points.
int32_t ToPoints(int value, int unitIndex)
{
    // The unit index is clamped to the three entries of kUnits. The result is rounded to the
    // nearest point and clamped into int32 range; for example, 2 in inches gives 144 points.
    const double points = ConvertUnits(kUnits[std::clamp(unitIndex, 0, 2)], kPoint, value);
    return static_cast<int32_t>(std::clamp<double>(std::lround(points), INT32_MIN, INT32_MAX));
}

} // namespace

CSetLinkPropsDlg::CSetLinkPropsDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_SetLinkPropsDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    {
        // Filling the picker selects "(none)" without asking for a colour.
        const QSignalBlocker quiet(ui->linkColorComboBox);
        UOrvindaleUtils::SetupColorPickerComboBox(ui->linkColorComboBox, true);
        // The blocker's scope ends at the closing brace, so later index changes send signals
        // again.
        ui->linkColorComboBox->setCurrentIndex(0);
    }
    ULUtils::Log(kLogCode, "Started");
}

CSetLinkPropsDlg::~CSetLinkPropsDlg() = default;

void CSetLinkPropsDlg::doUpdate()
{
    const bool visible = ui->linkTypeComboBox->currentIndex() == kVisibleRectangle;
    ui->widthComboBox->setEnabled(visible);
    ui->styleComboBox->setEnabled(visible);
    ui->linkColorComboBox->setEnabled(visible);
}

void CSetLinkPropsDlg::doCheckLineColorCombo(int index)
{
    if (index != kCustomColor)
        return;
    QComboBox* box = ui->linkColorComboBox;
    // The picker keeps the custom colour in the item's user-role data, and Save reads it back from
    // there.
    const QColor before = box->itemData(kCustomColor, Qt::UserRole).value<QColor>();
    const QColor chosen = QColorDialog::getColor(before, this);
    UOrvindaleUtils::SetColorPickerCustomColor(box, chosen.isValid() ? chosen : before);
}

std::unique_ptr<host::ASCab> CSetLinkPropsDlg::Save() const
{
    auto cab = std::make_unique<host::ASCab>();
    // Magnify-from is always written, magnify-to only past its first entry. The four style lists
    // write the index minus one, so their first entry becomes -1.
    cab->putInteger(kPILMagnifFrom, ui->magnifyFromComboBox->currentIndex());
    if (ui->magnifyToComboBox->currentIndex() > 0)
        cab->putInteger(kPILMagnifTo, ui->magnifyToComboBox->currentIndex());
    cab->putInteger(kPILStyleType, ui->linkTypeComboBox->currentIndex() - 1);
    cab->putInteger(kPILStyleHigh, ui->highlightComboBox->currentIndex() - 1);
    cab->putInteger(kPILStyleWidth, ui->widthComboBox->currentIndex() - 1);
    cab->putInteger(kPILStyleStyle, ui->styleComboBox->currentIndex() - 1);
    // Sizes are written only when their box is checked, converted from the chosen unit to points.
    if (ui->heightCheckBox->isChecked())
        cab->putInteger(kPILSizeHeight, ToPoints(ui->heightSpinBox->value(), ui->unitsComboBox->currentIndex()));
    if (ui->widthCheckBox->isChecked())
        cab->putInteger(kPILSizeWidth, ToPoints(ui->widthSpinBox->value(), ui->unitsComboBox->currentIndex()));
    const int colorIndex = ui->linkColorComboBox->currentIndex();
    // Index 0 writes no colour keys at all.
    if (colorIndex > 0) {
        int red = 0, green = 0, blue = 0;
        if (colorIndex == kCustomColor) {
            const QColor custom = ui->linkColorComboBox->itemData(kCustomColor, Qt::UserRole).value<QColor>();
            red = custom.red();
            green = custom.green();
            blue = custom.blue();
        } else {
            // Preset colours come packed with red in the low byte: 0x00FF8040 gives red 0x40,
            // green 0x80 and blue 0xFF.
            const int packed = UOrvindaleUtils::GetColorPickerColor(colorIndex);
            red = packed & 0xFF;
            green = (packed >> 8) & 0xFF;
            blue = (packed >> 16) & 0xFF;
        }
        cab->putInteger(kPILStyleColorSpace, 1);
        cab->putInteger(kPILStyleColorValue0, red);
        cab->putInteger(kPILStyleColorValue1, green);
        cab->putInteger(kPILStyleColorValue2, blue);
    }
    // The selection flag and a page choice are written independently. The range text is cut to
    // kLongestRange characters, the same cut that ValidateRange checks.
    if (ui->selecrionRadioButton->isChecked())
        cab->putBoolean(kPILPagesSelection, true);
    if (ui->applyToRadioButton->isChecked())
        cab->putInteger(kPILPagesDefined, kPageSets[std::clamp(ui->applyToComboBox->currentIndex(), 0, 5)]);
    else if (ui->pagesRadioButton->isChecked())
        cab->putString(kPILPagesRange, ui->pagesLineEdit->text().left(kLongestRange).toUtf8().toStdString());
    // Lock index 0 leaves the lock state out of the cabinet; 1 locks and 2 unlocks.
    if (ui->lockComboBox->currentIndex() == 1)
        cab->putBoolean(kPILLock, true);
    else if (ui->lockComboBox->currentIndex() == 2)
        cab->putBoolean(kPILLock, false);
    cab->putBoolean(kPILVisibleOnly, ui->visibleLinksCheckBox->isChecked());
    return cab;
}

bool CSetLinkPropsDlg::ValidateRange()
{
    if (!ui->pagesRadioButton->isChecked())
        return true;
    const host::PDDoc doc = host::activePDDoc();
    // With no front document the range is checked against a single page.
    CPageRange range(doc.isNull() ? 1 : host::pageCount(doc));
    if (range.SetPageRange(ui->pagesLineEdit->text().left(kLongestRange).toUtf8().constData()))
        return true;
    SayValuesRefused(QStringLiteral("Error"), QString::fromUtf8(range.GetError()));
    return false;
}

void CSetLinkPropsDlg::Apply(const host::ASCab& settings)
{
    const host::PDDoc doc = host::activePDDoc();
    if (doc.isNull())
        return;
    std::vector<host::PDAnnot> selected;
    // Null annotations in the selection are skipped; an empty selection passes an empty list.
    if (const CAnnotSelection* selection = UAnnotToolUtils::GetSelection(host::activeDoc()))
        for (long i = 0; i < selection->GetNofAnnots(); ++i)
            if (const CPDFAnnot* annot = selection->GetAnnotAt(i))
                selected.push_back(static_cast<host::PDAnnot>(*annot));
    CLinkProps::SetLinkPropsInDoc(doc, settings, selected);
}

void CSetLinkPropsDlg::accept()
{
    // A range the page range refuses would change nothing silently.
    if (!ValidateRange())
        return;
    ULUtils::Log(kLogCode, "Finished with Accept");
    // Save builds the cabinet from the controls as they stand at OK, and Apply uses it before the
    // dialog closes.
    Apply(*Save());
    CHostModalDlg::accept();
}

void CSetLinkPropsDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Reject");
    CHostModalDlg::reject();
}

const run::KeyTable* CSetLinkPropsDlg::UnattendedKeys() const { return &LinkPropsKeys(); }

bool CSetLinkPropsDlg::TakeUnattendedValues(const host::ASCab& values)
{
    // The values are only stored here; AcceptUnattended lays them over the form's cabinet.
    mUnattendedValues = values.duplicate();
    return true;
}

bool CSetLinkPropsDlg::AcceptUnattended()
{
    std::unique_ptr<host::ASCab> settings = Save();
    if (mUnattendedValues) {
        // When the given values choose pages by range or by page set, the form's selection flag is
        // dropped first so the two cannot combine. copyFrom then overrides the form's keys with
        // the given ones.
        if (mUnattendedValues->isKnown(kPILPagesRange) || mUnattendedValues->isKnown(kPILPagesDefined))
            settings->remove(kPILPagesSelection);
        settings->copyFrom(*mUnattendedValues);
    }
    // The range, from the form or from the given values, is checked against the front document's
    // page count; a refused range shows the error and nothing is applied.
    if (const char* range = settings->getString(kPILPagesRange, nullptr)) {
        const host::PDDoc doc = host::activePDDoc();
        CPageRange check(doc.isNull() ? 1 : host::pageCount(doc));
        if (!check.SetPageRange(range)) {
            SayValuesRefused(QStringLiteral("Error"), QString::fromUtf8(check.GetError()));
            return true; // refused: not accepted
        }
    }
    ULUtils::Log(kLogCode, "Finished with Accept");
    Apply(*settings);
    CHostModalDlg::accept();
    return true;
}
