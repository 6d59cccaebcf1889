/*
 * Shows and collects the split settings. The constructor loads the cabinet saved under
 * kSplitSettingsName into mParams, and InitParams copies it into the widgets. GetParams builds a
 * fresh cabinet from the widgets. accept runs doValidate first, then keeps and saves that cabinet.
 * reject saves back mParams, which still holds what the dialog opened with or last accepted, so
 * edits made before a cancel are not persisted. When run unattended, the given values are laid
 * over the current widget values and fed back through InitParams.
 */
#include "SM/Ui/CSplitDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

#include "Services/CReportsSystem.h"
#include "Services/DialogStartFolder.h"
#include "SM/Engine/Split/SplitMessages.h"
#include "SM/Engine/Split/SplitParams.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/SettingsCabinets.h"
#include "ui_CSplitDlg.h"

using namespace SplitParams;

namespace {

// This code prefixes every line this dialog writes to the shared reports log.
constexpr const char* kLogCode = "CASplit";

// Base names may not hold these (tested in this order).
constexpr const char kForbiddenNameCharacters[] = "/\\?%*:|\"<>";

// The text is split on '-', ';', ',' and space, and empty pieces are dropped. Every piece must
// then be "odd", "even" or all digits. "1-3;odd" gives 1, 3 and odd, which passes. "1-x" fails on
// x. "1--3" passes, because the empty piece is skipped.
bool PageRangeTokensMakeSense(const QString& text)
{
    const QStringList tokens = text.split(QRegularExpression("[-;, ]"), Qt::SkipEmptyParts);
    static const QRegularExpression digits("^[0-9]+$");
    for (const QString& token : tokens)
        if (token != "odd" && token != "even" && !digits.match(token).hasMatch())
            return false;
    return true;
}

} // namespace

CSplitDlg::CSplitDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), mParams(std::make_unique<host::ASCab>()), mForm(std::make_unique<Ui_SplitDlg>())
{
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    LoadAsCabFromReg(mParams.get(), kSplitSettingsName);
    // The folder chosen last time comes back while it is still there.
    InitParams(*mParams, QFileInfo(QString::fromStdString(GetString(*mParams, kTargetFolderName))).isDir());
    // Outputs split at page marks take the names of their marks: a number
    // added to them is rarely meant.
    connect(mForm->byPageMarksRadioBtn, &QRadioButton::clicked, this, [this] {
        // kNameNothing is set before doUpdateDlg, so the number spin box and the padding widget
        // are disabled and hidden right away.
        mForm->makeTargetFileByComboBox->setCurrentIndex(kNameNothing);
        doUpdateDlg();
    });
    doUpdateDlg();
    Log("Started");
    // The padding widget starts hidden. doUpdateDlg shows it only for the padded-number naming
    // option.
    mForm->padding_widget->hide();
}

CSplitDlg::~CSplitDlg() = default;

void CSplitDlg::Log(const char* text)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo(kLogCode, text));
}

void CSplitDlg::InitParams(const host::ASCab& params, bool withDestination)
{
    // A cabinet equal to an empty one leaves every widget as it is.
    if (params == host::ASCab())
        return;
    QRadioButton* const methods[] = {mForm->intoFilesOFRadioBtn, mForm->byPageMarksRadioBtn, mForm->byBookmarksRadioBtn,
                                      mForm->byPageRangeRadioBtn};
    const int32_t method = GetInteger(params, kSplitOperation);
    (method >= 0 && method <= 3 ? methods[method] : methods[0])->setChecked(true);
    mForm->pageMarkFullPathAndFilename->setChecked(GetBoolean(params, kPageMarkContainsFullPath));
    mForm->pageRangeEdit->setPlainText(QString::fromStdString(GetString(params, kPageRange)));
    mForm->byBookmarksFromSpinBox->setValue(GetInteger(params, kBookmarkLowerLevel));
    mForm->byBookmarksToSpinBox->setValue(GetInteger(params, kBookmarkUpperLevel));
    mForm->intoFilesOfSpinBox->setValue(GetInteger(params, kPagesPerFile));
    mForm->enableFastWebCheckBox->setChecked(GetBoolean(params, kFastWebView));
    mForm->updateNavElementsCheckBox->setChecked(GetBoolean(params, kUpdateNavigationalElements));
    mForm->updateTitleUsingFilenameCheckBox->setChecked(GetBoolean(params, kUpdateTitle));
    mForm->ShowProgressReportCheckBox->setChecked(GetBoolean(params, kShowProgressReport));
    mForm->supportIdenticalFormFieldsCheckBox->setChecked(GetBoolean(params, kPageByPageCopy));
    mForm->bookmarksStateCombo->setCurrentIndex(GetInteger(params, kBookmarkState));
    mForm->baseFileNameLineEdit->setText(QString::fromStdString(GetString(params, kBaseFileName)));
    const bool besideSource = GetBoolean(params, kSaveAsSource);
    mForm->sameAsSourceRadioBtn->setChecked(besideSource);
    // The folder field is cleared first, so a previous path never remains when the outputs go
    // beside the source or the destination is not restored.
    mForm->destFolderLineEdit->setText(QString());
    if (withDestination && !besideSource) {
        mForm->inRadioBtn->setChecked(true);
        mForm->destFolderLineEdit->setText(QString::fromStdString(GetString(params, kTargetFolderName)));
    }
    mForm->useFilenameCheckox->setChecked(GetBoolean(params, kUseFileNameAsBase));
    mForm->makeTargetFileByComboBox->setCurrentIndex(GetInteger(params, kOutputFilenameOptions));
    mForm->makeTargetFileByNumberSpinBox->setValue(GetInteger(params, kFirstFileNumber));
    mForm->zeroesSpinBox->setValue(GetInteger(params, kZeroesCount));
}

std::unique_ptr<host::ASCab> CSplitDlg::GetParams() const
{
    auto params = std::make_unique<host::ASCab>();
    // This stays -1 when no method button is checked. When more than one is checked, the last test
    // wins.
    int32_t method = -1;
    if (mForm->intoFilesOFRadioBtn->isChecked())
        method = kMethodPageGroups;
    if (mForm->byPageMarksRadioBtn->isChecked())
        method = kMethodPageMarks;
    if (mForm->byBookmarksRadioBtn->isChecked())
        method = kMethodBookmarks;
    if (mForm->byPageRangeRadioBtn->isChecked())
        method = kMethodPageRange;
    QString pageRange = mForm->pageRangeEdit->toPlainText();
    // Only the page-range method gets a closing ';': "1-3" is stored as "1-3;", and "1-3;" is left
    // as it is.
    if (method == kMethodPageRange && !pageRange.endsWith(';'))
        pageRange += ';';
    QString folder = mForm->destFolderLineEdit->text();
    // A folder gets a trailing '/': "C:/out" becomes "C:/out/". An empty folder stays empty.
    if (!folder.isEmpty() && !folder.endsWith('/'))
        folder += '/';

    params->putInteger(kSplitOperation, method);
    params->putBoolean(kPageMarkContainsFullPath, mForm->pageMarkFullPathAndFilename->isChecked());
    params->putString(kPageRange, pageRange.toStdString());
    params->putInteger(kBookmarkLowerLevel, mForm->byBookmarksFromSpinBox->value());
    params->putInteger(kBookmarkUpperLevel, mForm->byBookmarksToSpinBox->value());
    params->putInteger(kPagesPerFile, mForm->intoFilesOfSpinBox->value());
    params->putBoolean(kFastWebView, mForm->enableFastWebCheckBox->isChecked());
    params->putBoolean(kUpdateNavigationalElements, mForm->updateNavElementsCheckBox->isChecked());
    params->putBoolean(kUpdateTitle, mForm->updateTitleUsingFilenameCheckBox->isChecked());
    params->putBoolean(kShowProgressReport, mForm->ShowProgressReportCheckBox->isChecked());
    params->putBoolean(kPageByPageCopy, mForm->supportIdenticalFormFieldsCheckBox->isChecked());
    params->putInteger(kBookmarkState, mForm->bookmarksStateCombo->currentIndex());
    params->putString(kBaseFileName, mForm->baseFileNameLineEdit->text().toStdString());
    params->putBoolean(kUseFileNameAsBase, mForm->useFilenameCheckox->isChecked());
    params->putBoolean(kSaveAsSource, mForm->sameAsSourceRadioBtn->isChecked());
    params->putString(kTargetFolderName, folder.toStdString());
    params->putInteger(kOutputFilenameOptions, mForm->makeTargetFileByComboBox->currentIndex());
    params->putInteger(kFirstFileNumber, mForm->makeTargetFileByNumberSpinBox->value());
    params->putInteger(kZeroesCount, mForm->zeroesSpinBox->value());
    return params;
}

void CSplitDlg::Inform(const QString& title, const QString& text)
{
    // The box has no explicit buttons and is fixed to its size hint, so it cannot be resized.
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, this);
    box.setFixedSize(box.sizeHint());
    box.exec();
}

bool CSplitDlg::doValidate()
{
    // The checks run in order and stop at the first failure, each with its own box. The order is:
    // page-range tokens, the folder being given, the folder existing, then the base name, which is
    // skipped when the file name is used as the base.
    if (mForm->byPageRangeRadioBtn->isChecked() && !PageRangeTokensMakeSense(mForm->pageRangeEdit->toPlainText())) {
        Inform("Tolvek PDF Orvindale", SplitMessages::kPageRangeMessage);
        return false;
    }
    // Without a folder the outputs would go to the file-system root; page
    // marks that hold full paths say themselves where the files go.
    const bool folderNeeded = mForm->inRadioBtn->isChecked() && !(mForm->byPageMarksRadioBtn->isChecked() &&
                                                                   mForm->pageMarkFullPathAndFilename->isChecked());
    // The folder text is trimmed, so a field of only spaces counts as empty.
    if (folderNeeded && mForm->destFolderLineEdit->text().trimmed().isEmpty()) {
        Inform("Missing Folder", "Choose the folder that receives the split files, or select 'Same as source folder'.");
        return false;
    }
    // Checked here, so that the dialog stays open with its settings.
    if (folderNeeded && !QFileInfo(mForm->destFolderLineEdit->text().trimmed()).isDir()) {
        Inform("Missing Folder", "The folder \"" + mForm->destFolderLineEdit->text().trimmed() +
                                     "\" does not exist. Choose an existing folder, or select 'Same as source folder'.");
        return false;
    }
    if (mForm->useFilenameCheckox->isChecked())
        return true;
    const QString baseName = mForm->baseFileNameLineEdit->text();
    if (baseName.isEmpty()) {
        Inform("Missing Filename", "If the 'Use filename' option is not selected then a base filename must be provided "
                                   "before these changes can be saved.");
        return false;
    }
    // The characters are tested in kForbiddenNameCharacters order. The first one found shows the
    // box and stops the test.
    for (const char* c = kForbiddenNameCharacters; *c; ++c) {
        if (baseName.contains(QLatin1Char(*c))) {
            Inform("Invalid Characters", "The filename you specified is not a valid filename, please avoid using "
                                         "these characters: /,\\,?,*,#,|,\",<,>,+");
            return false;
        }
    }
    return true;
}

void CSplitDlg::doUpdateDlg()
{
    // The number spin box is needed by both numbering options, while the padding widget is used
    // only by the padded one.
    const int option = mForm->makeTargetFileByComboBox->currentIndex();
    mForm->makeTargetFileByNumberSpinBox->setEnabled(option == kNameNumber || option == kNamePaddedNumber);
    mForm->padding_widget->setVisible(option == kNamePaddedNumber);
}

void CSplitDlg::doBrowseDestPath()
{
    const QString start = DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation(kSplitBrowseLocationKey));
    // Symlinks are not resolved, so the folder is stored as the path the user picked. Cancelling
    // returns an empty string, and then neither the field nor the remembered location changes.
    const QString folder = QFileDialog::getExistingDirectory(
        this, "Select target folder", start, QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kSplitBrowseLocationKey, folder);
    mForm->destFolderLineEdit->setText(folder);
}

void CSplitDlg::accept()
{
    // A failed validation returns without closing, so the dialog keeps its settings for
    // correction.
    if (!doValidate())
        return;
    // The settings are rebuilt from the widgets and saved only after validation passes, and they
    // become mParams for any later reject.
    mParams = GetParams();
    SaveAsCabToReg(mParams.get(), kSplitSettingsName);
    Log("Finished with Accept");
    CHostModalDlg::accept();
}

// This table gives the keys that unattended values must use; they are the split command's
// parameter keys.
const run::KeyTable* CSplitDlg::UnattendedKeys() const { return &SplitParams::Keys(); }

bool CSplitDlg::TakeUnattendedValues(const host::ASCab& values)
{
    // Over the settings the dialog opened with, as a command's parameters go
    // over its own.
    std::unique_ptr<host::ASCab> params = GetParams();
    // The given values are copied over the current widget values. A key that is not given keeps
    // the value the dialog opened with.
    params->copyFrom(values);
    // Passing true restores the destination folder from the merged values as well.
    InitParams(*params, true);
    return true;
}

bool CSplitDlg::AcceptUnattended()
{
    // This runs the same validation as OK. A failing check shows its box and leaves the dialog
    // open.
    accept();
    return true;
}

void CSplitDlg::reject()
{
    Log("Finished with Reject");
    // What is saved is mParams, not the widgets, so cancelling keeps the stored settings as they
    // were when the dialog opened or was last accepted.
    if (mParams)
        SaveAsCabToReg(mParams.get(), kSplitSettingsName);
    CHostModalDlg::reject();
}
