/*
 * Runs the mail-merge settings dialog around one heap cabinet that holds every setting: load shows
 * the cabinet in the controls through ShowSettings, and save writes the controls back through
 * PutControls. The constructor restores the cabinet from the "DataleafOptions" settings, reads the
 * front document's form fields, shows both, and then lets doUpdate set which controls are enabled
 * and read the data file's column names into mpFieldPairs. onStart saves the controls, runs the
 * merge on the cabinet, and stores the cabinet back under the same name unless a failure refused
 * its values. The unattended overrides copy the given values into the cabinet, show them and start
 * the merge without showing the dialog.
 */
#include "COptionsDlg.h"

#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include "CHighlightOptionsDlg.h"
#include "CMapFieldsDlg.h"
#include "Dataleaf/Engine/DataMergeRun.h"
#include "Dataleaf/Engine/CFieldDoubleList.h"
#include "Dataleaf/Engine/CFieldsArray.h"
#include "Dataleaf/Engine/DataRecords.h"
#include "Dataleaf/Engine/DataleafParams.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "Platform/TFileSpecifier.h"
#include "Services/CReportsSystem.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Services/SettingsCabinets.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/UserCommand.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_progress.h"
#include "ui_COptionsDlg.h"

using namespace dataleaf;

namespace {

constexpr const char* kLogCode = "MailMerge";
constexpr const char* kSettingsName = "DataleafOptions";
// The dialog grows by this width when the advanced options are shown; the constructor opens it
// narrowed by the same amount.
constexpr int kAdvancedWidth = 423;
constexpr const char* kSettingsFilter = "Tolvek PDF Orvindale Mail Merge Settings Files (*.dpps)";
constexpr const char* kErrorTitle = "Error";
constexpr const char* kCancelledMessage = "The mail merge was cancelled; no file was written.";

// Adds one entry under the mail-merge code to the shared reports log.
void Log(const char* message)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo(kLogCode, message));
}

} // namespace

COptionsDlg::COptionsDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_OptionsDlg>())
{
    ui->setupUi(this);
    connect(ui->mapFieldsButton, &QPushButton::clicked, this, &COptionsDlg::onMapFields);
    connect(ui->fieldOptionsButton, &QPushButton::clicked, this, &COptionsDlg::onHighlihtFields);
    connect(ui->flattenOutputCheckBox, &QCheckBox::toggled, this, &COptionsDlg::doUpdate);
    connect(ui->loadSettingsButton, &QPushButton::clicked, this, &COptionsDlg::onLoadSettings);
    connect(ui->defaultsButton, &QPushButton::clicked, this, &COptionsDlg::onDefault);
    connect(ui->sourceBrowseButton, &QPushButton::clicked, this, &COptionsDlg::onSourceBrowse);
    connect(ui->advancedButton, &QPushButton::clicked, this, &COptionsDlg::onAdvanced);
    connect(ui->saveBrowseButton, &QPushButton::clicked, this, &COptionsDlg::onOutputBrowse);
    connect(ui->saveSettingsButton, &QPushButton::clicked, this, &COptionsDlg::onSaveSettings);
    connect(ui->startButton, &QPushButton::clicked, this, &COptionsDlg::onStart);
    connect(ui->cancelButton, &QPushButton::clicked, this, &COptionsDlg::reject);
    connect(ui->qualifierComboBox, &QComboBox::activated, this, &COptionsDlg::doUpdate);
    connect(ui->delimiterComboBox, &QComboBox::activated, this, &COptionsDlg::doUpdate);
    connect(ui->filenameComboBox, &QComboBox::activated, this, &COptionsDlg::doUpdate);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    // The form is laid out with the advanced section showing; pinning the minimum and maximum
    // width to the narrowed width hides that section and stops the user from resizing the dialog.
    const int narrow = width() - kAdvancedWidth;
    setMinimumWidth(narrow);
    setMaximumWidth(narrow);
    resize(narrow, height());
    // The info frame is stretched to the dialog's new width.
    ui->infoFrame->resize(width(), ui->infoFrame->height());
    mpCabinet = std::make_unique<host::ASCab>();
    // The dialog is centred on the primary screen; with no screen it stays where it is.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    LoadAsCabFromReg(mpCabinet.get(), kSettingsName);
    mpPDDoc = host::activePDDoc();
    // The field catalogue must exist before load, because ShowSettings writes each field's stored
    // column and date flag into it.
    mpFormFields = std::make_unique<CFieldsArray>(mpPDDoc);
    mpFormFields->FillArray();
    load();
    // Reads the data file's columns quietly.
    doUpdate();
    Log("Started");
}

COptionsDlg::~COptionsDlg() = default;

void COptionsDlg::load() { ShowSettings(*mpCabinet); }

void COptionsDlg::save() { PutControls(*mpCabinet); }

void COptionsDlg::ShowSettings(const host::ASCab& cab)
{
    // An absent key shows the key table's default.
    const run::KeyTable& keys = SettingsKeys();
    auto text = [&](const char* key) { return QString::fromStdString(keys.String(cab, key)); };
    auto flag = [&](const char* key) { return keys.Boolean(cab, key); };
    auto integer = [&](const std::string& key) { return keys.Integer(cab, key); };
    ui->sourcePathLineEdit->setText(text(kSourcePath));
    ui->delimiterComboBox->setCurrentIndex(integer(kDelimiter));
    ui->qualifierComboBox->setCurrentIndex(integer(kQualifier));
    ui->savePathLineEdit->setText(text(kOutputPath));
    ui->saveSeparatePdfCheckBox->setChecked(flag(kSaveSeparate));
    ui->filenameComboBox->setCurrentIndex(integer(kFilenameCombo));
    ui->customNameLineEdit->setText(text(kCustomFilename));
    ui->formFieldComboBox->setCurrentIndex(integer(kFormFieldCombo));
    // One stored flag drives both radio buttons, so exactly one of the pair ends up checked.
    const bool recordRange = flag(kPrintRangeRadio);
    ui->rangePrintRadioButton->setChecked(recordRange);
    ui->allPrintRadioButton->setChecked(!recordRange);
    ui->printRangeLineEdit->setText(text(kPrintRangeText));
    ui->recordsLabel->setText(text(kPrintRecords));
    const bool pageRange = flag(kPageRangeRadio);
    ui->rangePageRadioButton->setChecked(pageRange);
    ui->allPageRadioButton->setChecked(!pageRange);
    ui->pageRangeLineEdit->setText(text(kPageRangeText));
    ui->printComboBox->setCurrentIndex(integer(kPrintCombo));
    ui->automapCheckBox->setChecked(flag(kAutoMap));
    ui->highlightCheckBox->setChecked(flag(kHighlight));
    ui->flattenOutputCheckBox->setChecked(flag(kFlattenOutput));
    ui->readOnlyCheckBox->setChecked(flag(kReadOnly));
    ui->removeNumsCheckBox->setChecked(flag(kRemoveNums));
    ui->formatDatesCheckBox->setChecked(flag(kFormatDates));
    ui->datesInComboBox->setCurrentIndex(integer(kDatesInCombo));
    ui->datesOutComboBox->setCurrentIndex(integer(kDatesOutCombo));
    // Fields are restored only up to the smaller of the stored count and the form's count: with 5
    // stored and 3 on the form, fields 0 to 2 get their columns; with 2 stored and 3 on the form,
    // the third field is left as it is.
    const int stored = integer(kNofFormFields);
    for (int i = 0; i < stored && i < mpFormFields->GetCount(); ++i) {
        tagFormField* field = mpFormFields->FetchItemAt(i);
        field->column = integer(FieldColumnKey(i));
        field->isDate = keys.Boolean(cab, FieldDateKey(i));
    }
}

void COptionsDlg::PutControls(host::ASCab& cab) const
{
    // Text goes into the cabinet as UTF-8.
    auto text = [&](const char* key, const QString& value) { cab.putString(key, value.toUtf8().toStdString()); };
    text(kSourcePath, ui->sourcePathLineEdit->text());
    cab.putInteger(kDelimiter, ui->delimiterComboBox->currentIndex());
    cab.putInteger(kQualifier, ui->qualifierComboBox->currentIndex());
    text(kOutputPath, ui->savePathLineEdit->text());
    cab.putBoolean(kSaveSeparate, ui->saveSeparatePdfCheckBox->isChecked());
    cab.putInteger(kFilenameCombo, ui->filenameComboBox->currentIndex());
    text(kCustomFilename, ui->customNameLineEdit->text());
    // The naming column as chosen among the data's columns; with no data
    // read (an unattended run) the stored choice stays.
    if (ui->formFieldComboBox->count() > 0) {
        cab.putInteger(kFormFieldCombo, ui->formFieldComboBox->currentIndex());
        text(kFormFieldName, ui->formFieldComboBox->currentText());
    }
    cab.putBoolean(kPrintRangeRadio, ui->rangePrintRadioButton->isChecked());
    text(kPrintRangeText, ui->printRangeLineEdit->text());
    text(kPrintRecords, ui->recordsLabel->text());
    cab.putBoolean(kPageRangeRadio, ui->rangePageRadioButton->isChecked());
    text(kPageRangeText, ui->pageRangeLineEdit->text());
    cab.putInteger(kPrintCombo, ui->printComboBox->currentIndex());
    cab.putBoolean(kAutoMap, ui->automapCheckBox->isChecked());
    cab.putBoolean(kHighlight, ui->highlightCheckBox->isChecked());
    cab.putBoolean(kFlattenOutput, ui->flattenOutputCheckBox->isChecked());
    cab.putBoolean(kReadOnly, ui->readOnlyCheckBox->isChecked());
    cab.putBoolean(kRemoveNums, ui->removeNumsCheckBox->isChecked());
    // Hide-empty is written as true on every save; no control sets it.
    cab.putBoolean(kHideEmpty, true);
    cab.putBoolean(kFormatDates, ui->formatDatesCheckBox->isChecked());
    cab.putInteger(kDatesInCombo, ui->datesInComboBox->currentIndex());
    cab.putInteger(kDatesOutCombo, ui->datesOutComboBox->currentIndex());
    // Each field's column (-1 for none) and date flag go under keys built from its index, and the
    // count under kNofFormFields tells ShowSettings how many to read back.
    for (int i = 0; i < mpFormFields->GetCount(); ++i) {
        const tagFormField* field = mpFormFields->FetchItemAt(i);
        cab.putInteger(FieldColumnKey(i), field->column);
        cab.putBoolean(FieldDateKey(i), field->isDate);
    }
    cab.putInteger(kNofFormFields, mpFormFields->GetCount());
}

QString COptionsDlg::loadFieldData(const QString& path)
{
    mRecordCount = -1;
    // The column names and the count are all the dialog shows: no record is
    // held.
    DataRecordsRead read = ReadDataRecords(path, ui->delimiterComboBox->currentIndex(),
                                           ui->qualifierComboBox->currentIndex(), [](int) { return false; });
    mpFieldPairs = std::move(read.table);
    // The first row holds the column names, so the record count is the row count minus one: 11
    // rows give 10 records, and an empty table gives -1.
    mRecordCount = mpFieldPairs->GetNumRows() > 0 ? mpFieldPairs->GetNumRows() - 1 : -1;
    ui->formFieldComboBox->clear();
    ui->formFieldComboBox->addItems(mpFieldPairs->columnNames());
    // The naming column is selected again by its stored index, not by its name.
    ui->formFieldComboBox->setCurrentIndex(mpCabinet->getInteger(kFormFieldCombo, 0));
    return read.error;
}

void COptionsDlg::ReadSource(bool tellErrors)
{
    // The columns and the count are shown to a person; an unattended run
    // leaves reading the data to the merge, which reads it once.
    const QString path = ui->sourcePathLineEdit->text();
    // With an empty path, or when unattended, nothing is read and mpFieldPairs keeps what it had.
    if (path.isEmpty() || IsUnattended())
        return;
    const QString error = loadFieldData(path);
    if (tellErrors && !error.isEmpty() && !IsUnattended())
        QMessageBox::critical(this, kErrorTitle, error, QMessageBox::Ok);
}

void COptionsDlg::autoMapFields()
{
    // When no data has been read, auto-mapping is given an empty column list.
    AutoMapFields(*mpFormFields, mpFieldPairs ? mpFieldPairs->columnNames() : QStringList());
}

void COptionsDlg::Refuse(const QString& message)
{
    SayValuesRefused(kErrorTitle, message);
}

void COptionsDlg::onStart()
{
    // The controls go into the cabinet first, because the merge reads only the cabinet.
    save();
    const host::PDDoc doc = host::activePDDoc();
    if (doc.isNull()) {
        Refuse("There is no document to merge into.");
        return;
    }
    MergeResult result;
    // Cleared so that RunFailure stays empty unless this run sets it.
    mRunFailure.clear();
    {
        // The command and job objects end with this block, so they are gone before any alert below
        // is shown.
        const StUserCommand command;
        run::HostJob job;
        job.LetEventsThrough();
        result = RunDataMerge(*mpCabinet, doc, job);
    }
    if (result.outcome == MergeResult::Failed && result.runFailed && IsUnattended()) {
        // The settings were taken: the run failed, not its values.
        SaveAsCabToReg(mpCabinet.get(), kSettingsName);
        mRunFailure = result.message;
        accept();
        return;
    }
    // Any other failure is reported, the settings are not saved and the dialog stays open.
    if (result.outcome == MergeResult::Failed) {
        Refuse(QString::fromStdString(result.message));
        return;
    }
    // Values a run refused are not what the next one starts from.
    SaveAsCabToReg(mpCabinet.get(), kSettingsName);
    if (result.outcome == MergeResult::Cancelled) {
        if (IsUnattended()) {
            // Unattended, a cancelled run ends as cancelled and says why, as
            // the other runs do; its values were not refused.
            host::requestCancel();
            host::alertNote(kCancelledMessage);
            accept();
            return;
        }
        // In an attended run a cancel is reported through Refuse and the dialog is not closed.
        Refuse(kCancelledMessage);
        return;
    }
    // Said in the window and by an unattended run alike.
    host::alertNote(DescribeMergeResult(result));
    // The documents are in place: a stop asked from now on (a signal in the
    // last moments of an unattended run) comes too late to take them back,
    // and the run ends done, as it says.
    host::clearCancel();
    accept();
}

void COptionsDlg::onDefault()
{
    // The controls as they are, with the keys the button resets at its
    // values; the cabinet takes them at the next save.
    host::ASCab shown;
    PutControls(shown);
    for (const char* key : kDefaultsButtonResets)
        run::PutDefault(shown, DefaultsButtonValue(key));
    ShowSettings(shown);
    doUpdate();
}

void COptionsDlg::onSaveSettings()
{
    // The host's modal state is held only while the file chooser is open and is left as soon as it
    // closes.
    StHostModalState modal;
    const QString path = QFileDialog::getSaveFileName(this, "Select file to save",
                                                      UOrvindaleUtils::GetLastVisitedLocation("Dataleaf::SaveSettings"),
                                                      kSettingsFilter);
    modal.Leave();
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation("Dataleaf::SaveSettings", path);
    TFileSpecifier file(path.toUtf8().constData());
    // The controls are saved first, so the file holds the settings exactly as they are shown.
    save();
    SaveAsCabToFile(mpCabinet.get(), file);
}

void COptionsDlg::onLoadSettings()
{
    if (QMessageBox::question(this, tr("Load Settings"), tr("Current settings will be replaced. Continue?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::Yes)
        return;
    StHostModalState modal;
    const QString path = QFileDialog::getOpenFileName(this, "Select file to open",
                                                      UOrvindaleUtils::GetLastVisitedLocation("Dataleaf::LoadSettings"),
                                                      kSettingsFilter);
    modal.Leave();
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation("Dataleaf::LoadSettings", path);
    TFileSpecifier file(path.toUtf8().constData());
    // The cabinet is emptied first, so keys absent from the file show the key table's defaults
    // instead of the values that were there before.
    mpCabinet->makeEmpty();
    LoadAsCabFromFile(mpCabinet.get(), file);
    load();
}

void COptionsDlg::onAdvanced()
{
    // Minimum and maximum are pinned together so the user cannot resize. Growing sets the maximum
    // first and shrinking sets the minimum first, so the minimum never exceeds the maximum at any
    // step: from 500 wide, growing sets max 923 and then min 923.
    const int w = width();
    if (!mAdvancedShown) {
        setMaximumWidth(w + kAdvancedWidth);
        setMinimumWidth(w + kAdvancedWidth);
    } else {
        setMinimumWidth(w - kAdvancedWidth);
        setMaximumWidth(w - kAdvancedWidth);
    }
    // The dialog is resized to the new fixed width and then centred again.
    resize(minimumWidth(), height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    ui->infoFrame->resize(width(), ui->infoFrame->height());
    mAdvancedShown = !mAdvancedShown;
    ui->advancedButton->setText(mAdvancedShown ? "Advanced Options <<" : "Advanced Options >>");
    doUpdate();
}

void COptionsDlg::onSourceBrowse()
{
    StHostModalState modal;
    const QString path = QFileDialog::getOpenFileName(
        this, "Select file to open", UOrvindaleUtils::GetLastVisitedLocation("Dataleaf::SourceFile"),
        "All supported files (*.csv *.txt);;CSV files (*.csv);;Tab delimited (*.txt)");
    modal.Leave();
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation("Dataleaf::SourceFile", path);
    ui->sourcePathLineEdit->setText(path);
    // Read errors are shown here because the user has just chosen the file.
    ReadSource(true);
    mpFormFields->FillArray();
}

void COptionsDlg::onOutputBrowse()
{
    StHostModalState modal;
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Select target folder"), UOrvindaleUtils::GetLastVisitedLocation("Dataleaf::OutputLocation"),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    modal.Leave();
    if (folder.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation("Dataleaf::OutputLocation", folder);
    ui->savePathLineEdit->setText(folder);
}

void COptionsDlg::onMapFields()
{
    if (ui->sourcePathLineEdit->text().isEmpty()) {
        QMessageBox::information(this, kErrorTitle,
                                 "No data source has been selected or there are no records in the data source. "
                                 "Please add a valid data source and try again.",
                                 QMessageBox::Ok);
        return;
    }
    // If a path is set but no table has been read, the button does nothing.
    if (!mpFieldPairs)
        return;
    // Auto-mapping runs before the map dialog opens, so the dialog shows its proposals; on OK it
    // writes into mpFormFields.
    autoMapFields();
    CMapFieldsDlg dialog(this, mpFormFields.get(), mpFieldPairs.get());
    dialog.ExecModal();
}

void COptionsDlg::onHighlihtFields()
{
    // On OK the highlight dialog writes straight into mpCabinet, not through the controls, so the
    // next save leaves those keys as it set them.
    CHighlightOptionsDlg dialog(this, mpCabinet.get());
    dialog.ExecModal();
}

void COptionsDlg::doUpdate()
{
    // A naming choice other than these two leaves both controls enabled or disabled as they were.
    const int naming = ui->filenameComboBox->currentIndex();
    if (naming == kNameFromColumn) {
        ui->customNameLineEdit->setEnabled(false);
        ui->formFieldComboBox->setEnabled(true);
    } else if (naming == kCustomName) {
        ui->customNameLineEdit->setEnabled(true);
        ui->formFieldComboBox->setEnabled(false);
    }
    // A new delimiter or qualifier chosen says at once what it makes of the
    // file; other changes read it quietly (the start reports any fault).
    const QObject* from = sender();
    // sender() is null when doUpdate is called directly, as from the constructor or after
    // unattended values, so those reads stay quiet.
    ReadSource(from && (from == ui->delimiterComboBox || from == ui->qualifierComboBox));
    // Read-only is cleared, not only disabled, so a cabinet saved with flattened output never has
    // read-only set as well.
    if (ui->flattenOutputCheckBox->isChecked()) {
        ui->readOnlyCheckBox->setEnabled(false);
        ui->readOnlyCheckBox->setChecked(false);
    } else {
        ui->readOnlyCheckBox->setEnabled(true);
    }
}

void COptionsDlg::accept()
{
    Log("Finished with Accept");
    CHostModalDlg::accept();
}

void COptionsDlg::reject()
{
    Log("Finished with Reject");
    CHostModalDlg::reject();
}

// Unattended values are checked against the same key table the dialog uses for its settings.
const run::KeyTable* COptionsDlg::UnattendedKeys() const { return &SettingsKeys(); }

bool COptionsDlg::TakeUnattendedValues(const host::ASCab& values)
{
    // The given values replace the cabinet and are shown. The old table is dropped, and because
    // ReadSource returns early when unattended, mpFieldPairs stays null and the merge reads the
    // data itself.
    mpCabinet->copyFrom(values);
    load();
    mpFieldPairs.reset();
    doUpdate();
    return true;
}

bool COptionsDlg::AcceptUnattended()
{
    // The merge's outcome is reported through the alerts and RunFailure that onStart sets, so this
    // answers true.
    onStart();
    return true;
}
