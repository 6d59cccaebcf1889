/*
 * Drives the bind-documents dialog. The constructor restores the mode and insertion choice from
 * the settings cabinet and the root folder from the last-visited store. The browse buttons fill
 * mRootFolder and mSavePath, and doUpdate mirrors both into the line edits and enables Start. Run
 * collects BindOptions from the widgets and then either adds the folder tree to every file, after
 * a warning, or merges the files into mSavePath. It reports through the shared progress dialog,
 * saves the cabinet and shows a summary. The unattended hooks take values from a cabinet and press
 * Start only when doUpdate enables it.
 */
#include "Radidezive/Ui/CFolderBookmarkDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QProgressDialog>

#include "Radidezive/Engine/BookmarkLog.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "ui_CFolderBookmarkDlg.h"
#include "Services/SettingsCabinets.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsLastVisited.h"

namespace {

constexpr const char* kLogCode = "BmkBind";
constexpr const char* kRootFolderKey = "BMK::folderBMK::Folder";
constexpr const char* kSavePathKey = "BMK::FolderBmks::SavePath";

constexpr const char* kAddWarning =
    "Important warning: all PDF files in the selected folder will be modified. Make sure that you have backup "
    "copies of these files before proceeding if you want to keep original copies that have not been modified. Do "
    "you want to proceed with this action anyway?";

QString WithFinalSlash(QString folder)
{
    // For example, "C:\Docs" becomes "C:/Docs/"; a folder already ending in a slash gets no second
    // one.
    folder.replace('\\', '/');
    if (!folder.endsWith('/'))
        folder += '/';
    return folder;
}

} // namespace

CFolderBookmarkDlg::CFolderBookmarkDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_FolderBookmarkDlg>()),
      mCabinet(std::make_unique<host::ASCab>())
{
    ui->setupUi(this);
    connect(ui->browseButton, &QPushButton::clicked, this, &CFolderBookmarkDlg::doBrowse);
    connect(ui->startButton, &QPushButton::clicked, this, &CFolderBookmarkDlg::doStart);
    connect(ui->chooseSavePathButton, &QPushButton::clicked, this, &CFolderBookmarkDlg::doChooseSavePath);
    connect(ui->addTreeRadioButton, &QRadioButton::clicked, this, &CFolderBookmarkDlg::doUpdate);
    connect(ui->mergeRadioButton, &QRadioButton::clicked, this, &CFolderBookmarkDlg::doUpdate);
    connect(ui->pathLineEdit, &QLineEdit::editingFinished, this, &CFolderBookmarkDlg::doUpdate);
    connect(ui->savePathLineEdit, &QLineEdit::editingFinished, this, &CFolderBookmarkDlg::doUpdate);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mRootFolder = UOrvindaleUtils::GetLastVisitedLocation(kRootFolderKey);
    LoadAsCabFromReg(mCabinet.get(), kBindSettingsName);
    const int insertion = mCabinet->getInteger(kPITreeInsertion, kTreeAfter);
    // A stored insertion outside 0 to 2 falls back to kTreeAfter.
    ui->insertionComboBox->setCurrentIndex(insertion >= 0 && insertion <= 2 ? insertion : kTreeAfter);
    const bool addTree = mCabinet->getBoolean(kPIAddTree, true);
    ui->addTreeRadioButton->setChecked(addTree);
    ui->mergeRadioButton->setChecked(!addTree);
    // The insertion place applies only to adding the tree; the save path applies only to merging.
    ui->insertionComboBox->setEnabled(addTree);
    ui->savePathLineEdit->setEnabled(!addTree);
    ui->chooseSavePathButton->setEnabled(!addTree);
    // The dialog is made once and reused by each run. An empty cancel text hides its Cancel
    // button, and it appears only when a run lasts longer than 500 ms.
    mProgress = new QProgressDialog(this);
    mProgress->setCancelButtonText(QString());
    mProgress->setRange(0, 100);
    mProgress->setMinimumDuration(500);
    mProgress->reset();
    doUpdate();
    LogBookmarkLine(kLogCode, "Started");
}

CFolderBookmarkDlg::~CFolderBookmarkDlg() = default;

void CFolderBookmarkDlg::doUpdate()
{
    // The members hold the paths, and each update writes them back into the line edits.
    ui->pathLineEdit->setText(mRootFolder);
    ui->savePathLineEdit->setText(mSavePath);
    // Start needs a root folder, plus a save path when merging.
    const bool ready = !ui->pathLineEdit->text().isEmpty()
                       && (ui->addTreeRadioButton->isChecked()
                           || (ui->mergeRadioButton->isChecked() && !ui->savePathLineEdit->text().isEmpty()));
    ui->startButton->setEnabled(ready);
}

void CFolderBookmarkDlg::doBrowse()
{
    StHostModalState modal;
    const QString folder = QFileDialog::getExistingDirectory(
        this, "Select root folder", UOrvindaleUtils::GetLastVisitedLocation(kRootFolderKey), QFileDialog::ShowDirsOnly);
    modal.Leave();
    // A cancelled folder choice leaves the previous folder in place.
    if (folder.isEmpty())
        return;
    mRootFolder = WithFinalSlash(folder);
    UOrvindaleUtils::SaveLastVisitedLocation(kRootFolderKey, mRootFolder);
    doUpdate();
}

void CFolderBookmarkDlg::doChooseSavePath()
{
    StHostModalState modal;
    const QString path = QFileDialog::getSaveFileName(
        this, "Select file to save", UOrvindaleUtils::GetLastVisitedLocation(kSavePathKey), "PDF files (*.pdf)");
    modal.Leave();
    if (path.isEmpty())
        return;
    mSavePath = WithPdfExtension(path);
    mSavePath.replace('\\', '/');
    UOrvindaleUtils::SaveLastVisitedLocation(kSavePathKey, mSavePath);
    doUpdate();
}

BindOptions CFolderBookmarkDlg::CurrentOptions() const
{
    BindOptions options;
    options.rootFolder = mRootFolder;
    options.addTree = ui->addTreeRadioButton->isChecked();
    options.insertion = ui->insertionComboBox->currentIndex();
    options.relativePaths = ui->relativePathsCheckBox->isChecked();
    // The extension is applied here as well, so a save path set by any route reaches the run with
    // it.
    options.savePath = WithPdfExtension(mSavePath);
    return options;
}

bool CFolderBookmarkDlg::Run()
{
    const BindOptions options = CurrentOptions();
    // Adding the tree modifies every file, so it needs confirmation. Declining returns false and
    // nothing runs.
    if (options.addTree && !UOrvindaleUtils::AlertConfirmWithTitle("Warning", kAddWarning))
        return false;
    // At least 1, so a folder with no files still gives the progress dialog a valid range.
    mProgress->setMaximum(std::max(1, CountBindFiles(options.rootFolder)));
    mProgress->setLabelText(options.addTree ? "Adding bookmark tree to files, please wait..."
                                            : "Merging files, please wait...");
    // Unattended nobody watches: the progress window stays hidden.
    const BindProgress progress = [this](int files) {
        if (CHostModalDlg::IsUnattended())
            return;
        mProgress->setValue(files);
        // Events are processed so the progress value is painted while the binding runs on this
        // thread.
        QApplication::processEvents();
    };
    // No second Start and no Cancel while files are being changed.
    setEnabled(false);
    if (options.addTree) {
        // The tree-adding run gets the cabinet itself, while a merge's options are put into it
        // afterwards. Both paths are saved to the settings store just below.
        mOutcome = BindAddToFiles(options, mCabinet.get(), progress);
    } else {
        mOutcome = BindMergeFiles(options, progress);
        PutBindSettings(*mCabinet, options);
    }
    SaveAsCabToReg(mCabinet.get(), kBindSettingsName);
    mProgress->reset();
    setEnabled(true);
    // The summary's title differs only for a merge without a failure.
    const QString title = !options.addTree && mOutcome.failure.isEmpty() ? "Bind Bookmarks summary info"
                                                                          : "Summary info";
    UOrvindaleUtils::AlertNoteWithTitle(title, BindSummary(options.addTree, mOutcome));
    // A run that changed no file has its failure (the dialog stays open); one
    // that left files out says how many it did.
    if (mOutcome.failure.isEmpty())
        SayDoneInPart(BindDoneInPart(options.addTree, mOutcome));
    return true;
}

void CFolderBookmarkDlg::doStart()
{
    // The dialog closes only after a run that ran and recorded no failure. A declined warning or a
    // failure keeps it open.
    if (Run() && mOutcome.failure.isEmpty())
        accept();
}

const run::KeyTable* CFolderBookmarkDlg::UnattendedKeys() const { return &BindKeys(); }

bool CFolderBookmarkDlg::TakeUnattendedValues(const host::ASCab& values)
{
    // Only keys present in the cabinet change the check boxes and radios. An empty folder or save
    // path in the values keeps the current one.
    const BindOptions options = BindOptions::FromCabinet(values);
    if (values.isKnown(kPITreeInsertion))
        ui->insertionComboBox->setCurrentIndex(options.insertion);
    if (values.isKnown(kPIAddTree)) {
        ui->addTreeRadioButton->setChecked(options.addTree);
        ui->mergeRadioButton->setChecked(!options.addTree);
    }
    if (values.isKnown(kPIBindRelativePaths))
        ui->relativePathsCheckBox->setChecked(options.relativePaths);
    if (!options.rootFolder.isEmpty())
        mRootFolder = WithFinalSlash(options.rootFolder);
    if (!options.savePath.isEmpty())
        mSavePath = WithPdfExtension(options.savePath);
    doUpdate();
    return true;
}

bool CFolderBookmarkDlg::AcceptUnattended()
{
    // Refreshes Start's state from the values just taken before deciding.
    doUpdate();
    // When Start is disabled, the refusal names whichever path is missing, the root folder first.
    // True is returned in every case.
    if (ui->startButton->isEnabled())
        doStart();
    else if (mRootFolder.isEmpty())
        SayValuesRefused(windowTitle(), "No root folder is chosen (mRootFolder); nothing was bound.");
    else
        SayValuesRefused(windowTitle(), "No file to save the merged document to is chosen (mSavePath); nothing was "
                                        "bound.");
    return true;
}

void CFolderBookmarkDlg::accept()
{
    LogBookmarkLine(kLogCode, "Finished with Accept");
    CHostModalDlg::accept();
}

void CFolderBookmarkDlg::reject()
{
    LogBookmarkLine(kLogCode, "Finished with Reject");
    CHostModalDlg::reject();
}

void RunFolderBookmarkDialog()
{
    // The dialog lives on the stack for a single modal run.
    CFolderBookmarkDlg dialog;
    dialog.ExecModal();
}
