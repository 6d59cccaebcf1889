/*
 * Edits one set of imposition settings held in a cabinet. InitFromCab pushes cabinet values into
 * the controls, and SaveToCab reads the controls back into a cabinet under the same keys. Lengths
 * are shown in the preferred unit and stored in points; mExact keeps the exact value behind each
 * rounded spin box, so an unedited value survives the round trip. The media table owns the sheet
 * rows and the user's sizes. The last-used file is read at opening and written through
 * RememberSettings. OK checks the media and the run's refusal, and TakeUnattendedValues lays given
 * values over the current ones without showing the dialog.
 */
#include "Imposition/Ui/CImpositionMainDlg.h"

#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QSpinBox>
#include <algorithm>
#include <optional>

#include "Imposition/Engine/ImpositionKeys.h"
#include "Imposition/Engine/ImpositionMedia.h"
#include "Imposition/Engine/ImpositionRun.h"
#include "Imposition/Engine/UImpositionData.h"
#include "Imposition/Ui/ImpositionMediaTable.h"
#include "Imposition/Ui/ImpositionResources.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "Services/CReportsSystem.h"
#include "Services/SettingsFiles.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/files.h"
#include "host/view_documents.h"
#include "host/view_alerts.h"
#include "ui_CImpositionMainDlg.h"

namespace {

// Tags the entry "Imposition" and appends it through the global reports system.
void Log(const char* detail)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo("Imposition", detail));
}

constexpr const char* kSettingsFilter = "Imposition Data (*.fws)";

// A host error becomes an alert, and the function returns either way, so callers carry on after a
// failed write.
void WriteCabinet(const host::ASCab& cabinet, const QString& path)
{
    try {
        host::cabinetWriteFile(cabinet, host::ASPathName(path.toStdString()));
    } catch (const host::HostError& error) {
        UOrvindaleUtils::AlertNoteWithTitle("Imposition", QString::fromUtf8(error.what()));
    }
}

// The size of the sheet called `name` as the media table offers it when it
// opens: a predefined one, or one of the user's sizes as their file holds
// it. None when no sheet has that name.
std::optional<QSizeF> KeptSizeOf(const QString& name)
{
    // Predefined sizes are searched first, so a user size sharing a predefined name is never the
    // one returned. Each call also reads the user's size file again.
    const auto named = [&](const ImpositionMedia& media) { return media.name == name; };
    const auto predefined = std::find_if(PredefinedMedia().begin(), PredefinedMedia().end(), named);
    if (predefined != PredefinedMedia().end())
        return predefined->points;
    const std::vector<ImpositionMedia> own = LoadCustomMedia(CustomMediaFile(UOrvindaleUtils::GetSettingsFolder()));
    const auto kept = std::find_if(own.begin(), own.end(), named);
    if (kept != own.end())
        return kept->points;
    return std::nullopt;
}

const run::Key& KeyOf(const char* key) { return *ImpositionKeyTable().Find(key); }

// The key's low and high are truncated toward zero: a range of 0.5 to 10.9 would offer 0 to 10.
void OfferRange(QSpinBox* box, const char* key)
{
    const run::Key& entry = KeyOf(key);
    box->setRange(static_cast<int>(entry.low), static_cast<int>(entry.high));
}

void OfferRange(QDoubleSpinBox* box, const char* key)
{
    const run::Key& entry = KeyOf(key);
    box->setRange(entry.low, entry.high);
}

} // namespace

// The order matters here. The ranges are set before any value, because SetExact compares a value
// with its box's range. Autosize starts checked as the default, which a last-used file may
// override. The media table must exist before LoadLastUsed, because InitFromCab selects its row.
CImpositionMainDlg::CImpositionMainDlg(std::unique_ptr<host::ASCab> cabinet, QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_ImpositionMainDlg>())
{
    RegisterImpositionResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mUnits = UUnitsUtils::GetUnits();
    // From here on mCab is never null: without a cabinet, an empty one is made.
    mCab = cabinet ? std::move(cabinet) : std::make_unique<host::ASCab>();

    const QString plain = QString::fromStdString(UUnitsUtils::AbbreviationOf(mUnits, false));
    const QString bracketed = QString::fromStdString(UUnitsUtils::AbbreviationOf(mUnits, true));
    for (QLabel* label : {ui->layoutVerticalStaticUnitsLabel, ui->layoutHorizontalStaticUnitsLabel,
                          ui->layoutCreepStaticUnitsLabel, ui->optionsBleedInfoUnitsStaticLabel})
        label->setText(plain);
    ui->mediaMarginGroupBox->setTitle("Margin " + bracketed);

    OfferKeyRanges();
    ui->mediaAutosizeMediaCheckBox->setChecked(true);
    {
        // The user's sizes and the last-used settings as one state: never
        // the settings a run beside this one wrote after its sheet, with the
        // sizes read before it kept that sheet.
        const CustomMediaHold hold(UOrvindaleUtils::GetSettingsFolder());
        mMedia = std::make_unique<ImpositionMediaTable>(ui->mediaTableView, mUnits);
        LoadLastUsed();
    }
    // doUpdate resets the page-order combo to its first entry, so the order is selected again from
    // mCab. mCab is either the cabinet passed in or the last-used one loaded above.
    doUpdate();
    if (mCab->isKnown(kImpStr_PageOrder))
        SelectPageOrder(ImpInteger(*mCab, kImpStr_PageOrder, ImpReader::Dialog));
    Log("Started");
}

CImpositionMainDlg::~CImpositionMainDlg() = default;

QString CImpositionMainDlg::LastUsedFile() { return UOrvindaleUtils::GetSettingsFolder() + "/ImpLastUsed.osetf"; }

void CImpositionMainDlg::OfferKeyRanges()
{
    // The integer and scaling boxes take their limits straight from the key table, so the dialog
    // cannot offer a value the run's range check would refuse.
    OfferRange(ui->layoutColumnsSpinBox, kImpStr_HorCopies);
    OfferRange(ui->layoutRowsSpinBox, kImpStr_VertCopies);
    OfferRange(ui->layoutSheetsPerFoldSpinBox, kImpStr_SheetsPerFold);
    OfferRange(ui->mediaScalingHDoubleSpinBox, kImpStr_HorScaling);
    OfferRange(ui->mediaScalingVDoubleSpinBox, kImpStr_VertScaling);
    // Creep and bleed stop at a number in the unit shown, which the key
    // table converts to points for the run.
    ui->layoutCreepDSpinBox->setMinimum(kLeastCreepShown);
    ui->optionsIncludeBleedDSpinBox->setMaximum(kMostBleedShown);
    // The other length boxes keep the form's ranges, wide in every unit
    // (their width sets the dialog's): a length outside its key's range is
    // refused at OK, naming the key and its range.
}

double CImpositionMainDlg::FromPoints(double points) const
{
    return UUnitConverter::ConvertFromPoints(UUnitConverter::EUnitType(mUnits), points);
}

double CImpositionMainDlg::ToPoints(double value) const
{
    return UUnitConverter::ConvertToPoints(UUnitConverter::EUnitType(mUnits), value);
}

// Stores the box's own value rather than `shown`, because the box rounds to its decimals. Example:
// 10 pt shown in mm is 3.5277…, which a two-decimal box shows as 3.53. Converting 3.53 back gives
// 10.006 pt, but LengthOf returns 10 while the box still reads 3.53.
void CImpositionMainDlg::SetExact(QDoubleSpinBox* box, double exact, double shown)
{
    box->setValue(shown);
    // A value the box had to bring within its range is no longer the one
    // given: the box's own value is stored.
    if (shown < box->minimum() || shown > box->maximum())
        mExact.erase(box);
    else
        mExact[box] = {exact, box->value()};
}

void CImpositionMainDlg::SetExact(QDoubleSpinBox* box, double exact) { SetExact(box, exact, exact); }

void CImpositionMainDlg::SetLength(QDoubleSpinBox* box, double points) { SetExact(box, points, FromPoints(points)); }

// The exact value is used only while the box still shows the value recorded with it; any edit
// changes the value and the box's own reading is used instead.
double CImpositionMainDlg::ExactOr(const QDoubleSpinBox* box, double fromBox) const
{
    const auto found = mExact.find(box);
    return found != mExact.end() && found->second.shown == box->value() ? found->second.exact : fromBox;
}

double CImpositionMainDlg::LengthOf(const QDoubleSpinBox* box) const { return ExactOr(box, ToPoints(box->value())); }

void CImpositionMainDlg::SelectPageOrder(int pageOrder)
{
    // Index 1 stands for sequential or work-and-turn, and any other order gives 0, matching the
    // mapping in SaveToCab. It must run after doUpdate, which rebuilds this combo.
    ui->layoutStyleComboBox->setCurrentIndex(pageOrder == kOrderSequential || pageOrder == kOrderWorkAndTurn ? 1 : 0);
}

// A null cabinet changes nothing.
void CImpositionMainDlg::InitFromCab(const host::ASCab* cab)
{
    if (!cab)
        return;
    // An absent key shows the dialog's default of the key table.
    auto integer = [cab](const char* key) { return ImpInteger(*cab, key, ImpReader::Dialog); };
    auto flag = [cab](const char* key) { return ImpBoolean(*cab, key, ImpReader::Dialog); };
    auto real = [cab](const char* key) { return ImpReal(*cab, key, ImpReader::Dialog); };
    ui->layoutTypeComboBox->setCurrentIndex(integer(kImpStr_ImposType));
    ui->layoutColumnsSpinBox->setValue(integer(kImpStr_HorCopies));
    ui->layoutRowsSpinBox->setValue(integer(kImpStr_VertCopies));
    if (flag(kImpStrDlg_SaddleStiched))
        ui->layoutSaddleStitchedRadioBtn->setChecked(true);
    else
        ui->layoutPerfectBoundRadioBtn->setChecked(true);
    ui->layoutSheetsPerFoldSpinBox->setValue(integer(kImpStr_SheetsPerFold));
    // The vertical gutter box holds kImpStr_HorGutter and the horizontal box holds
    // kImpStr_VertGutter; SaveToCab writes each back to the same key.
    SetLength(ui->layoutVerticalDSpinBox, real(kImpStr_HorGutter));
    SetLength(ui->layoutHorizontalDSpinBox, real(kImpStr_VertGutter));
    SetLength(ui->layoutCreepDSpinBox, real(kImpStr_Creep));
    ui->layoutPrintingComboBox->setCurrentIndex(flag(kImpStr_DoubleSided) ? 1 : 0);
    const char* name = cab->getString(kImpStrDlg_SheetName, "");
    // A null name is read as empty; the media table picks the row from the name and the two sizes.
    mMedia->SelectRow(QString::fromUtf8(name ? name : ""), real(kImpStr_HorSheetSize), real(kImpStr_VertSheetSize));
    ui->mediaAutosizeMediaCheckBox->setChecked(flag(kImpStrDlg_AutoSizeMedia));
    ui->mediaOrientationComboBox->setCurrentIndex(integer(kImpStr_Orientation));
    ui->mediaLockMarginsCheckBox->setChecked(flag(kImpStrDlg_LockMargins));
    if (flag(kImpStrDlg_ScaleIsActive))
        ui->mediaScalingRadioBtn->setChecked(true);
    else
        ui->mediaFitToMediaSizeRadioBtn->setChecked(true);
    // Scalings are percent, not lengths, so they are stored without unit conversion.
    SetExact(ui->mediaScalingHDoubleSpinBox, real(kImpStr_HorScaling));
    SetExact(ui->mediaScalingVDoubleSpinBox, real(kImpStr_VertScaling));
    SetLength(ui->mediaMarginLDSpinBox, real(kImpStr_MarginLeft));
    SetLength(ui->mediaMarginRDSpinBox, real(kImpStr_MarginRight));
    SetLength(ui->mediaMarginTDSpinBox, real(kImpStr_MarginTop));
    SetLength(ui->mediaMarginBDSpinBox, real(kImpStr_MarginBottom));
    ui->optionsCropMarksComboBox->setCurrentIndex(integer(kImpStrDlg_CropMarksType));
    ui->optionsRegMarksComboBox->setCurrentIndex(integer(kImpStrDlg_RegMarksType));
    SetLength(ui->optionsIncludeBleedDSpinBox, real(kImpStr_Bleed));
    ui->optionsCropMarksCheckBox->setChecked(flag(kImpStr_AddCropMarks));
    ui->optionsRegMarksCheckBox->setChecked(flag(kImpStr_AddRegMarks));
    ui->optionsInnerMarksCheckBox->setChecked(flag(kImpStr_DrawInnerMarks));
    ui->optionsDescCheckBox->setChecked(flag(kImpStr_AddDescription));
    ui->optionsScaleLargePagesCheckBox->setChecked(flag(kImpStrDlg_ScaleLargePages));
    ui->optionsIncludeBleedCheckBox->setChecked(flag(kImpStrDlg_AddBleed));
    ui->optionsAutoAddMissingPagesCheckBox->setChecked(flag(kImpStr_AddMissingPages));
    ui->optionsCenterContentCheckBox->setChecked(flag(kImpStr_CenterContent));
    ui->optionsFlipBacksCheckBox->setChecked(flag(kImpStr_FlipBacks));
    // Any side order other than the two front-then-back values selects interleaved.
    const int sides = integer(kImpStr_DoubleSideOrder);
    if (sides == kSidesFrontsThenBacks)
        ui->optionsFrontsBacksRadioBtn->setChecked(true);
    else if (sides == kSidesFrontsThenBacksReversed)
        ui->optionsFrontsBacksRevRadioBtn->setChecked(true);
    else
        ui->optionsInterleaveDocRadioBtn->setChecked(true);
    // doUpdate is called again now that the layout type is set. It enables the controls for that
    // type and empties the style combo, so the page order has to be selected after it.
    doUpdate();
    SelectPageOrder(integer(kImpStr_PageOrder));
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
    // An empty style combo gives -1, and then no page order is written.
    const int entry = ui->layoutStyleComboBox->currentIndex();
    if (entry >= 0) {
        // Grid layouts map entries 0 and 1 to cut stacks and sequential, and other types to
        // sheetwise and work-and-turn. For example, a 4-up booklet with entry 1 stores
        // kOrderWorkAndTurn.
        const bool grid = type == kImpNUp || type == kImpStepAndRepeat;
        cab->putInteger(kImpStr_PageOrder, grid ? (entry == 0 ? kOrderCutStacks : kOrderSequential)
                                                : (entry == 0 ? kOrderSheetwise : kOrderWorkAndTurn));
    }
    // The media table writes the sheet keys itself.
    mMedia->PutKeys(*cab);
    cab->putBoolean(kImpStrDlg_AutoSizeMedia, ui->mediaAutosizeMediaCheckBox->isChecked());
    cab->putInteger(kImpStr_Orientation, ui->mediaOrientationComboBox->currentIndex());
    cab->putBoolean(kImpStrDlg_LockMargins, ui->mediaLockMarginsCheckBox->isChecked());
    cab->putBoolean(kImpStrDlg_ScaleIsActive, ui->mediaScalingRadioBtn->isChecked());
    // Scalings go through ExactOr with the box's plain value, since no unit conversion is
    // involved.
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
    // Interleaved is checked first, then fronts-then-backs; with neither checked, the reversed
    // order is stored.
    cab->putInteger(kImpStr_DoubleSideOrder, ui->optionsInterleaveDocRadioBtn->isChecked() ? kSidesInterleaved
                                             : ui->optionsFrontsBacksRadioBtn->isChecked() ? kSidesFrontsThenBacks
                                                                                           : kSidesFrontsThenBacksReversed);
}

bool CImpositionMainDlg::Validate() const
{
    // Only the media is checked here; value ranges are checked in accept through the run's
    // refusal.
    return ui->mediaAutosizeMediaCheckBox->isChecked() || mMedia->HasCurrentRow();
}

void CImpositionMainDlg::doUpdate()
{
    const int t = ui->layoutTypeComboBox->currentIndex();
    QComboBox* style = ui->layoutStyleComboBox;
    // Clearing and refilling drops the selected page order, and the index goes back to 0. Callers
    // that know the order call SelectPageOrder afterwards.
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

// The value is in the shown unit. Each margin box takes it as it stands, so none of them keeps a
// stored exact value unless it already showed that number.
void CImpositionMainDlg::doCheckLockMargins(double inValue)
{
    if (!ui->mediaLockMarginsCheckBox->isChecked())
        return;
    for (QDoubleSpinBox* box : {ui->mediaMarginLDSpinBox, ui->mediaMarginRDSpinBox, ui->mediaMarginTDSpinBox,
                                ui->mediaMarginBDSpinBox})
        box->setValue(inValue);
}

// mCab is replaced by the written settings before the write, so it holds them even when the write
// fails and only the alert is shown.
void CImpositionMainDlg::WriteSettingsFile(const QString& path)
{
    auto written = std::make_unique<host::ASCab>();
    SaveToCab(written.get());
    mCab = std::move(written);
    WriteCabinet(*mCab, path);
}

// A missing file, an unusable one or a read error leaves mCab and the controls as they were.
void CImpositionMainDlg::LoadLastUsed()
{
    if (!QFile::exists(LastUsedFile()) || !SettingsCabinetUsable(LastUsedFile()))
        return;
    try {
        mCab = host::cabinetReadFile(host::ASPathName(LastUsedFile().toStdString()));
    } catch (const host::HostError&) {
        return; // an unreadable last-used file: the dialog opens as it is
    }
    InitFromCab(mCab.get());
}

// There are three cases. With no sheet name, the settings are written as given. With a known name,
// the sizes are replaced by the sizes kept under that name. With an unknown name, the sheet keys
// are dropped and the earlier remembered sheet is kept.
void CImpositionMainDlg::RememberSettings(const host::ASCab& settings)
{
    if (!SettingsCabinetUsable(LastUsedFile()))
        return;
    // The sizes looked at and the settings written as one state.
    const CustomMediaHold hold(UOrvindaleUtils::GetSettingsFolder());
    const char* name = settings.getString(kImpStrDlg_SheetName, nullptr);
    if (!name || !*name) {
        WriteCabinet(settings, LastUsedFile());
        return;
    }
    if (const std::optional<QSizeF> kept = KeptSizeOf(QString::fromUtf8(name))) {
        // Named with the size its row has: a new size the run used that
        // could not be kept (the file not written) is not what the next run
        // finds under that name.
        host::ASCab remembered;
        remembered.copyFrom(settings);
        remembered.putDouble(kImpStr_HorSheetSize, kept->width());
        remembered.putDouble(kImpStr_VertSheetSize, kept->height());
        WriteCabinet(remembered, LastUsedFile());
        return;
    }
    // A sheet that could not be kept among the user's sizes is not
    // remembered, or the next run would look for it in vain: the media
    // chosen before stays, Autosize Media when nothing was remembered yet.
    host::ASCab remembered;
    remembered.copyFrom(settings);
    for (const char* key : {kImpStrDlg_SheetName, kImpStr_HorSheetSize, kImpStr_VertSheetSize})
        remembered.remove(key);
    // Autosize is the fallback, used when no earlier file can be read.
    remembered.putBoolean(kImpStrDlg_AutoSizeMedia, true);
    std::unique_ptr<host::ASCab> before;
    try {
        if (QFile::exists(LastUsedFile()))
            before = host::cabinetReadFile(host::ASPathName(LastUsedFile().toStdString()));
    } catch (const host::HostError&) {
        // unreadable: as if nothing was remembered
    }
    if (before) {
        // An earlier file without the autosize key counts as autosize.
        remembered.putBoolean(kImpStrDlg_AutoSizeMedia, before->getBoolean(kImpStrDlg_AutoSizeMedia, true));
        if (const char* name = before->getString(kImpStrDlg_SheetName, nullptr))
            remembered.putString(kImpStrDlg_SheetName, name);
        for (const char* key : {kImpStr_HorSheetSize, kImpStr_VertSheetSize})
            if (before->isKnown(key))
                remembered.putDouble(key, before->getDouble(key, 0));
    }
    WriteCabinet(remembered, LastUsedFile());
}

void CImpositionMainDlg::doSaveSettings()
{
    // The modal state is held only while the native file dialog is open. An empty path means the
    // user cancelled.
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
    // The existence check comes after the folder is remembered, so a vanished file still updates
    // the last-visited location.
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
    // The log entry is written before validation, so it appears even when the dialog stays open.
    Log("Finished with Accept");
    if (!Validate()) {
        UOrvindaleUtils::AlertNoteWithTitle("Imposition", "A media size is not currently selected. Please select a "
                                                          "media size or select the Autosize Media option from "
                                                          "the Media tab.");
        return;
    }
    // A layout the run would refuse keeps the dialog open with what was
    // typed (unattended, the run itself says why).
    if (!IsUnattended()) {
        host::ASCab settings;
        SaveToCab(&settings);
        // The check runs on a scratch cabinet, so mCab is unchanged while the dialog stays open.
        if (const std::string refused = imposition::RefusalOf({&settings, host::activePDDoc()}); !refused.empty()) {
            SayValuesRefused("Imposition", QString::fromStdString(refused));
            return;
        }
    }
    // The user's sizes are saved only once every check has passed, and only when attended.
    if (!IsUnattended())
        mMedia->SaveCustomMedia();
    CHostModalDlg::accept();
}

void CImpositionMainDlg::SaveCustomMedia() const { mMedia->SaveCustomMedia(); }

void CImpositionMainDlg::doAddMedia() { mMedia->Add(); }

void CImpositionMainDlg::doEditMedia() { mMedia->EditCurrent(); }

void CImpositionMainDlg::doRemoveMedia() { mMedia->RemoveCurrent(); }

void CImpositionMainDlg::doUpdateButtons(QModelIndex inModelIndex)
{
    // Only rows of the user's own sizes can be edited or removed.
    const bool custom = mMedia->IsCustomRow(inModelIndex.row());
    ui->mediaEditBtn->setEnabled(custom);
    ui->mediaRemoveBtn->setEnabled(custom);
}

void CImpositionMainDlg::doAutoSizeMedia(bool inChecked)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{ui->mediaAddBtn, ui->mediaEditBtn, ui->mediaRemoveBtn,
                                                           ui->mediaTableView, ui->mediaFitToMediaSizeRadioBtn})
        widget->setEnabled(!inChecked);
    // Fit-to-media needs a sheet to fit to, so autosize forces the scaling button on, as
    // LoadFromCab does when it zeroes the scalings.
    if (inChecked)
        ui->mediaScalingRadioBtn->setChecked(true);
}

void CImpositionMainDlg::reject()
{
    Log("Finished with Reject");
    // Unattended, the table holds no size of the user's making: only a
    // size given to a run that is not going to use it.
    if (!IsUnattended())
        mMedia->SaveCustomMedia();
    CHostModalDlg::reject();
}

const run::KeyTable* CImpositionMainDlg::UnattendedKeys() const { return &ImpositionKeyTable(); }

// The current controls are saved first, then the given values are copied over them, so keys not
// given keep what the dialog showed. A sheet counts as given if it has a non-empty name or either
// size is non-zero.
bool CImpositionMainDlg::TakeUnattendedValues(const host::ASCab& values)
{
    // Over the settings the dialog opened with.
    auto settings = std::make_unique<host::ASCab>();
    SaveToCab(settings.get());
    settings->copyFrom(values);
    mUnattendedNote.clear();
    const char* name = values.getString(kImpStrDlg_SheetName, nullptr);
    const bool sheetGiven = (name && *name) || values.getDouble(kImpStr_HorSheetSize, 0) != 0
                            || values.getDouble(kImpStr_VertSheetSize, 0) != 0;
    const bool autosize = settings->getBoolean(kImpStrDlg_AutoSizeMedia, false);
    // This branch applies only when autosize is explicitly given as true alongside a sheet. The
    // table's keys then overwrite the given sheet keys.
    if (sheetGiven && autosize && values.isKnown(kImpStrDlg_AutoSizeMedia)) {
        // Both asked for: Autosize Media sets the sheet, as in the dialog,
        // and the sheet given is neither used nor kept.
        mMedia->PutKeys(*settings);
        mUnattendedNote = "Autosize Media (kAutoSizeMedia true) sized the sheets to their pages, so the sheet given "
                          "with kSheetName, kHorSheetSize or kVertSheetSize was not used, and not kept. Give "
                          "kAutoSizeMedia:bool=false to impose on that sheet.";
    } else if (sheetGiven || !autosize) {
        // A sheet given is the sheet the user chose, whatever Autosize
        // Media was before.
        if (sheetGiven)
            settings->putBoolean(kImpStrDlg_AutoSizeMedia, false);
        if (const QString refused = mMedia->TakeSheetSizeInPoints(values, *settings); !refused.isEmpty()) {
            SayValuesRefused("Imposition", refused);
            // A refused sheet returns false before mCab is touched, so the dialog keeps its
            // earlier settings.
            return false;
        }
    }
    // The merged settings are committed and pushed into the controls.
    mCab = std::move(settings);
    InitFromCab(mCab.get());
    return true;
}

bool CImpositionMainDlg::AcceptUnattended()
{
    // Runs the same accept as the OK button; unattended, it skips the refusal check and the saving
    // of the user's sizes.
    accept();
    return true;
}
