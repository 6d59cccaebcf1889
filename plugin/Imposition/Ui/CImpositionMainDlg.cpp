#include "Imposition/Ui/CImpositionMainDlg.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QStandardItemModel>

#include "Imposition/Engine/ImpositionKeys.h"
#include "Imposition/Engine/UImpositionData.h"
#include "Imposition/Ui/ImpositionResources.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Services/CReportsSystem.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/files.h"
#include "host/view_alerts.h"
#include "ui_CImpositionMainDlg.h"

namespace {

void Log(const char* detail)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo("Imposition", detail));
}

constexpr const char* kSettingsFilter = "Imposition Data (*.fws)";

} // namespace

CImpositionMainDlg::CImpositionMainDlg(std::unique_ptr<host::ASCab> cabinet, QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_ImpositionMainDlg>())
{
    RegisterImpositionResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mUnits = UUnitsUtils::GetUnits();
    mCab = cabinet ? std::move(cabinet) : std::make_unique<host::ASCab>();

    const QString plain = QString::fromStdString(UUnitsUtils::AbbreviationOf(mUnits, false));
    const QString bracketed = QString::fromStdString(UUnitsUtils::AbbreviationOf(mUnits, true));
    for (QLabel* label : {ui->layoutVerticalStaticUnitsLabel, ui->layoutHorizontalStaticUnitsLabel,
                          ui->layoutCreepStaticUnitsLabel, ui->optionsBleedInfoUnitsStaticLabel})
        label->setText(plain);
    ui->mediaMarginGroupBox->setTitle("Margin " + bracketed);

    mModel = new QStandardItemModel(0, 4, this);
    mModel->setHeaderData(0, Qt::Horizontal, "Name", Qt::EditRole);
    mModel->setHeaderData(1, Qt::Horizontal, "Width " + bracketed, Qt::EditRole);
    mModel->setHeaderData(2, Qt::Horizontal, "Height " + bracketed, Qt::EditRole);
    mModel->setHeaderData(3, Qt::Horizontal, "Custom", Qt::EditRole);
    ui->mediaTableView->setModel(mModel);
    ui->mediaTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    AddPredefinedMedia();
    LoadCustomMedia();

    ui->mediaAutosizeMediaCheckBox->setChecked(true);
    LoadLastUsed();
    doUpdate();
    if (mCab->isKnown(kImpStr_PageOrder))
        SelectPageOrder(mCab->getInteger(kImpStr_PageOrder, 0));
    Log("Started");
}

CImpositionMainDlg::~CImpositionMainDlg() = default;

QString CImpositionMainDlg::LastUsedFile() { return UOrvindaleUtils::GetSettingsFolder() + "/ImpLastUsed.osetf"; }

double CImpositionMainDlg::FromPoints(double points) const
{
    return UUnitConverter::ConvertFromPoints(UUnitConverter::EUnitType(mUnits), points);
}

double CImpositionMainDlg::ToPoints(double value) const
{
    return UUnitConverter::ConvertToPoints(UUnitConverter::EUnitType(mUnits), value);
}

void CImpositionMainDlg::SetExact(QDoubleSpinBox* box, double exact, double shown)
{
    box->setValue(shown);
    mExact[box] = {exact, box->value()};
}

void CImpositionMainDlg::SetExact(QDoubleSpinBox* box, double exact) { SetExact(box, exact, exact); }

void CImpositionMainDlg::SetLength(QDoubleSpinBox* box, double points) { SetExact(box, points, FromPoints(points)); }

double CImpositionMainDlg::ExactOr(const QDoubleSpinBox* box, double fromBox) const
{
    const auto found = mExact.find(box);
    return found != mExact.end() && found->second.shown == box->value() ? found->second.exact : fromBox;
}

double CImpositionMainDlg::LengthOf(const QDoubleSpinBox* box) const { return ExactOr(box, ToPoints(box->value())); }

void CImpositionMainDlg::SelectPageOrder(int pageOrder)
{
    ui->layoutStyleComboBox->setCurrentIndex(pageOrder == kOrderSequential || pageOrder == kOrderWorkAndTurn ? 1 : 0);
}

void CImpositionMainDlg::InitFromCab(const host::ASCab* cab)
{
    if (!cab)
        return;
    ui->layoutTypeComboBox->setCurrentIndex(cab->getInteger(kImpStr_ImposType, 0));
    ui->layoutColumnsSpinBox->setValue(cab->getInteger(kImpStr_HorCopies, 2));
    ui->layoutRowsSpinBox->setValue(cab->getInteger(kImpStr_VertCopies, 2));
    if (cab->getBoolean(kImpStrDlg_SaddleStiched, true))
        ui->layoutSaddleStitchedRadioBtn->setChecked(true);
    else
        ui->layoutPerfectBoundRadioBtn->setChecked(true);
    ui->layoutSheetsPerFoldSpinBox->setValue(cab->getInteger(kImpStr_SheetsPerFold, 0));
    SetLength(ui->layoutVerticalDSpinBox, cab->getDouble(kImpStr_HorGutter, 0));
    SetLength(ui->layoutHorizontalDSpinBox, cab->getDouble(kImpStr_VertGutter, 0));
    SetLength(ui->layoutCreepDSpinBox, cab->getDouble(kImpStr_Creep, 0));
    ui->layoutPrintingComboBox->setCurrentIndex(cab->getBoolean(kImpStr_DoubleSided, false) ? 1 : 0);
    const char* name = cab->getString(kImpStrDlg_SheetName, "");
    SelectMediaRow(QString::fromUtf8(name ? name : ""), cab->getDouble(kImpStr_HorSheetSize, 0),
                   cab->getDouble(kImpStr_VertSheetSize, 0));
    ui->mediaAutosizeMediaCheckBox->setChecked(cab->getBoolean(kImpStrDlg_AutoSizeMedia, false));
    ui->mediaOrientationComboBox->setCurrentIndex(cab->getInteger(kImpStr_Orientation, 0));
    ui->mediaLockMarginsCheckBox->setChecked(cab->getBoolean(kImpStrDlg_LockMargins, false));
    if (cab->getBoolean(kImpStrDlg_ScaleIsActive, true))
        ui->mediaScalingRadioBtn->setChecked(true);
    else
        ui->mediaFitToMediaSizeRadioBtn->setChecked(true);
    SetExact(ui->mediaScalingHDoubleSpinBox, cab->getDouble(kImpStr_HorScaling, 100));
    SetExact(ui->mediaScalingVDoubleSpinBox, cab->getDouble(kImpStr_VertScaling, 100));
    SetLength(ui->mediaMarginLDSpinBox, cab->getDouble(kImpStr_MarginLeft, 0));
    SetLength(ui->mediaMarginRDSpinBox, cab->getDouble(kImpStr_MarginRight, 0));
    SetLength(ui->mediaMarginTDSpinBox, cab->getDouble(kImpStr_MarginTop, 0));
    SetLength(ui->mediaMarginBDSpinBox, cab->getDouble(kImpStr_MarginBottom, 0));
    ui->optionsCropMarksComboBox->setCurrentIndex(cab->getInteger(kImpStrDlg_CropMarksType, 0));
    ui->optionsRegMarksComboBox->setCurrentIndex(cab->getInteger(kImpStrDlg_RegMarksType, 0));
    SetLength(ui->optionsIncludeBleedDSpinBox, cab->getDouble(kImpStr_Bleed, 0));
    ui->optionsCropMarksCheckBox->setChecked(cab->getBoolean(kImpStr_AddCropMarks, true));
    ui->optionsRegMarksCheckBox->setChecked(cab->getBoolean(kImpStr_AddRegMarks, false));
    ui->optionsInnerMarksCheckBox->setChecked(cab->getBoolean(kImpStr_DrawInnerMarks, true));
    ui->optionsDescCheckBox->setChecked(cab->getBoolean(kImpStr_AddDescription, false));
    ui->optionsScaleLargePagesCheckBox->setChecked(cab->getBoolean(kImpStrDlg_ScaleLargePages, true));
    ui->optionsIncludeBleedCheckBox->setChecked(cab->getBoolean(kImpStrDlg_AddBleed, false));
    ui->optionsAutoAddMissingPagesCheckBox->setChecked(cab->getBoolean(kImpStr_AddMissingPages, true));
    ui->optionsCenterContentCheckBox->setChecked(cab->getBoolean(kImpStr_CenterContent, true));
    ui->optionsFlipBacksCheckBox->setChecked(cab->getBoolean(kImpStr_FlipBacks, false));
    const int sides = cab->getInteger(kImpStr_DoubleSideOrder, 0);
    if (sides == kSidesFrontsThenBacks)
        ui->optionsFrontsBacksRadioBtn->setChecked(true);
    else if (sides == kSidesFrontsThenBacksReversed)
        ui->optionsFrontsBacksRevRadioBtn->setChecked(true);
    else
        ui->optionsInterleaveDocRadioBtn->setChecked(true);
    doUpdate();
    SelectPageOrder(cab->getInteger(kImpStr_PageOrder, 0));
}

void CImpositionMainDlg::SaveToCab(host::ASCab* cab) const
{
    if (!cab)
        return;
    const int type = ui->layoutTypeComboBox->currentIndex();
    cab->putInteger(kImpStr_ImposType, type);
    cab->putInteger(kImpStr_HorCopies, ui->layoutColumnsSpinBox->value());
    cab->putInteger(kImpStr_VertCopies, ui->layoutRowsSpinBox->value());
    cab->putBoolean(kImpStrDlg_SaddleStiched, ui->layoutSaddleStitchedRadioBtn->isChecked());
    cab->putInteger(kImpStr_SheetsPerFold, ui->layoutSheetsPerFoldSpinBox->value());
    cab->putDouble(kImpStr_HorGutter, LengthOf(ui->layoutVerticalDSpinBox));
    cab->putDouble(kImpStr_VertGutter, LengthOf(ui->layoutHorizontalDSpinBox));
    cab->putDouble(kImpStr_Creep, LengthOf(ui->layoutCreepDSpinBox));
    cab->putBoolean(kImpStr_DoubleSided, ui->layoutPrintingComboBox->currentIndex() != 0);
    const int entry = ui->layoutStyleComboBox->currentIndex();
    if (entry >= 0) {
        const bool grid = type == kImpNUp || type == kImpStepAndRepeat;
        cab->putInteger(kImpStr_PageOrder, grid ? (entry == 0 ? kOrderCutStacks : kOrderSequential)
                                                : (entry == 0 ? kOrderSheetwise : kOrderWorkAndTurn));
    }
    PutMediaKeys(*cab);
    cab->putBoolean(kImpStrDlg_AutoSizeMedia, ui->mediaAutosizeMediaCheckBox->isChecked());
    cab->putInteger(kImpStr_Orientation, ui->mediaOrientationComboBox->currentIndex());
    cab->putBoolean(kImpStrDlg_LockMargins, ui->mediaLockMarginsCheckBox->isChecked());
    cab->putBoolean(kImpStrDlg_ScaleIsActive, ui->mediaScalingRadioBtn->isChecked());
    cab->putDouble(kImpStr_HorScaling, ExactOr(ui->mediaScalingHDoubleSpinBox, ui->mediaScalingHDoubleSpinBox->value()));
    cab->putDouble(kImpStr_VertScaling, ExactOr(ui->mediaScalingVDoubleSpinBox, ui->mediaScalingVDoubleSpinBox->value()));
    cab->putDouble(kImpStr_MarginLeft, LengthOf(ui->mediaMarginLDSpinBox));
    cab->putDouble(kImpStr_MarginRight, LengthOf(ui->mediaMarginRDSpinBox));
    cab->putDouble(kImpStr_MarginTop, LengthOf(ui->mediaMarginTDSpinBox));
    cab->putDouble(kImpStr_MarginBottom, LengthOf(ui->mediaMarginBDSpinBox));
    cab->putInteger(kImpStrDlg_CropMarksType, ui->optionsCropMarksComboBox->currentIndex());
    cab->putInteger(kImpStrDlg_RegMarksType, ui->optionsRegMarksComboBox->currentIndex());
    cab->putDouble(kImpStr_Bleed, LengthOf(ui->optionsIncludeBleedDSpinBox));
    cab->putBoolean(kImpStr_AddCropMarks, ui->optionsCropMarksCheckBox->isChecked());
    cab->putBoolean(kImpStr_AddRegMarks, ui->optionsRegMarksCheckBox->isChecked());
    cab->putBoolean(kImpStr_DrawInnerMarks, ui->optionsInnerMarksCheckBox->isChecked());
    cab->putBoolean(kImpStr_AddDescription, ui->optionsDescCheckBox->isChecked());
    cab->putBoolean(kImpStrDlg_ScaleLargePages, ui->optionsScaleLargePagesCheckBox->isChecked());
    cab->putBoolean(kImpStrDlg_AddBleed, ui->optionsIncludeBleedCheckBox->isChecked());
    cab->putBoolean(kImpStr_AddMissingPages, ui->optionsAutoAddMissingPagesCheckBox->isChecked());
    cab->putBoolean(kImpStr_CenterContent, ui->optionsCenterContentCheckBox->isChecked());
    cab->putBoolean(kImpStr_FlipBacks, ui->optionsFlipBacksCheckBox->isChecked());
    cab->putInteger(kImpStr_DoubleSideOrder, ui->optionsInterleaveDocRadioBtn->isChecked() ? kSidesInterleaved
                                             : ui->optionsFrontsBacksRadioBtn->isChecked() ? kSidesFrontsThenBacks
                                                                                           : kSidesFrontsThenBacksReversed);
}

bool CImpositionMainDlg::Validate() const
{
    return ui->mediaAutosizeMediaCheckBox->isChecked() || ui->mediaTableView->currentIndex().isValid();
}

void CImpositionMainDlg::doUpdate()
{
    const int t = ui->layoutTypeComboBox->currentIndex();
    QComboBox* style = ui->layoutStyleComboBox;
    style->clear();
    if (t == kImp4UpBooklet)
        style->addItems({"Sheetwise", "Work & Turn"});
    else
        style->addItems({"Cut Stacks", "Sequential"});
    style->setCurrentIndex(0);
    ui->layoutColumnsSpinBox->setEnabled(t == kImpNUp || t == kImpStepAndRepeat);
    ui->layoutRowsSpinBox->setEnabled(t == kImpNUp || t == kImpStepAndRepeat);
    ui->layoutBindingGroupBox->setEnabled(t == kImp2UpBooklet);
    ui->layoutHorizontalDSpinBox->setEnabled(t != kImp2UpBooklet);
    ui->layoutCreepDSpinBox->setEnabled(t == kImp2UpBooklet || t == kImp4UpBooklet);
    style->setEnabled(t == kImpNUp || t == kImp4UpBooklet);
    ui->layoutPrintingComboBox->setEnabled(t == kImpNUp || t == kImpStepAndRepeat);
}

void CImpositionMainDlg::doCheckLockMargins(double inValue)
{
    if (!ui->mediaLockMarginsCheckBox->isChecked())
        return;
    for (QDoubleSpinBox* box : {ui->mediaMarginLDSpinBox, ui->mediaMarginRDSpinBox, ui->mediaMarginTDSpinBox,
                                ui->mediaMarginBDSpinBox})
        box->setValue(inValue);
}

void CImpositionMainDlg::WriteSettingsFile(const QString& path)
{
    auto written = std::make_unique<host::ASCab>();
    SaveToCab(written.get());
    mCab = std::move(written);
    try {
        host::cabinetWriteFile(*mCab, host::ASPathName(path.toStdString()));
    } catch (const host::HostError& error) {
        UOrvindaleUtils::AlertNoteWithTitle("Imposition", QString::fromUtf8(error.what()));
    }
}

void CImpositionMainDlg::LoadLastUsed()
{
    if (!QFile::exists(LastUsedFile()))
        return;
    try {
        mCab = host::cabinetReadFile(host::ASPathName(LastUsedFile().toStdString()));
    } catch (const host::HostError&) {
        return; // an unreadable last-used file: the dialog opens as it is
    }
    InitFromCab(mCab.get());
}

void CImpositionMainDlg::SaveLastUsed() { WriteSettingsFile(LastUsedFile()); }

void CImpositionMainDlg::doSaveSettings()
{
    StHostModalState modal;
    const QString path = QFileDialog::getSaveFileName(
        this, "Save Imposition Settings",
        UOrvindaleUtils::GetLastVisitedLocation("IMP::SaveSettings") + "/Imposition Settings.fws", kSettingsFilter);
    modal.Leave();
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation("IMP::SaveSettings", path);
    WriteSettingsFile(path);
}

void CImpositionMainDlg::doLoadSettings()
{
    StHostModalState modal;
    const QString path = QFileDialog::getOpenFileName(this, "Load Imposition Settings",
                                                      UOrvindaleUtils::GetLastVisitedLocation("IMP::LoadSettings"),
                                                      kSettingsFilter);
    modal.Leave();
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation("IMP::LoadSettings", path);
    if (!QFile::exists(path))
        return;
    // A file that cannot be read is said so, and nothing changes; one that
    // can replaces the settings, so that keys it lacks take their defaults.
    try {
        mCab = host::cabinetReadFile(host::ASPathName(path.toStdString()));
    } catch (const host::HostError& error) {
        UOrvindaleUtils::AlertNoteWithTitle("Imposition", "The settings file could not be read: "
                                                              + QString::fromUtf8(error.what()));
        return;
    }
    InitFromCab(mCab.get());
}

void CImpositionMainDlg::accept()
{
    Log("Finished with Accept");
    if (!Validate()) {
        UOrvindaleUtils::AlertNoteWithTitle("Imposition", "A media size is not currently selected. Please select a "
                                                          "media size or select the Autosize Media option from "
                                                          "the Media tab.");
        return;
    }
    SaveCustomMedia();
    SaveLastUsed();
    CHostModalDlg::accept();
}

void CImpositionMainDlg::reject()
{
    Log("Finished with Reject");
    SaveCustomMedia();
    CHostModalDlg::reject();
}

// The settings the dialog keeps name every key it reads, with its kind.
void CImpositionMainDlg::PutUnattendedKeys(host::ASCab& keys) const { SaveToCab(&keys); }

bool CImpositionMainDlg::TakeUnattendedValues(const host::ASCab& values)
{
    // Over the settings the dialog opened with.
    auto settings = std::make_unique<host::ASCab>();
    SaveToCab(settings.get());
    settings->copyFrom(values);
    if (!TakeSheetSizeInPoints(values, *settings))
        return false;
    mCab = std::move(settings);
    InitFromCab(mCab.get());
    return true;
}

bool CImpositionMainDlg::AcceptUnattended()
{
    accept();
    return true;
}
