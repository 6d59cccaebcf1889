/*
 * Runs the chooser for where imported bookmarks come from. The constructor restores the last
 * source and path from the cabinet. doUpdate enables only the widgets the chosen source uses,
 * doBrowse fills in the path, and accept checks the input before writing source and path back.
 * Source() reads the radio buttons each time, so the widgets are the only state besides the
 * cabinet reference. RunImportBookmarkDialog runs the dialog and, only on OK, reads the
 * contents-page options from the widgets, which still exist at that point.
 */
#include "Radidezive/Ui/CImportBookmarkDlg.h"

#include <QFileDialog>

#include "Radidezive/Engine/CBookmarkFromToc.h"
#include "Radidezive/Ui/BookmarkImportKeys.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/view_documents.h"
#include "ui_CImportBookmarkDlg.h"

namespace {
// The file picker and the folder picker remember their last locations under separate keys, so each
// one opens where it was last used.
constexpr const char* kFileKey = "BMK::addBMK::Filename";
constexpr const char* kFolderKey = "BMK::addBMK::Folder";
} // namespace

CImportBookmarkDlg::CImportBookmarkDlg(QWidget* parent, host::ASCab& cabinet)
    : CHostModalDlg(parent), ui(std::make_unique<Ui_ImportBookmarkDlg>()), mCabinet(cabinet)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    QRadioButton* radios[] = {ui->currentRadioButton, ui->fileRadioButton, ui->folderRadioButton, ui->tocRadioButton};
    // The stored state indexes `radios` in the order current, file, folder, contents; a value
    // outside 0 to 3 checks the first button.
    const int state = cabinet.getInteger(kPIIniState, kImportCurrentPdf);
    radios[state >= 0 && state <= 3 ? state : 0]->setChecked(true);
    ui->pathLineEdit->setText(QString::fromUtf8(cabinet.getString(kPIIniFile, "")));
    // The slots are connected only after the initial check, so restoring the state fires none of
    // them; the explicit doUpdate call below sets the enabled states once.
    for (QRadioButton* radio : radios)
        connect(radio, &QRadioButton::toggled, this, &CImportBookmarkDlg::doUpdate);
    connect(ui->browseButton, &QPushButton::clicked, this, &CImportBookmarkDlg::doBrowse);
    connect(ui->okButton, &QPushButton::clicked, this, &CImportBookmarkDlg::accept);
    connect(ui->separatorComboBox, &QComboBox::currentIndexChanged, this, &CImportBookmarkDlg::doUpdate);
    doUpdate();
}

CImportBookmarkDlg::~CImportBookmarkDlg() = default;

int CImportBookmarkDlg::Source() const
{
    // The first checked button wins, and with none checked the source is the current PDF.
    if (ui->fileRadioButton->isChecked())
        return kImportFile;
    if (ui->folderRadioButton->isChecked())
        return kImportFolder;
    if (ui->tocRadioButton->isChecked())
        return kImportContentsPage;
    return kImportCurrentPdf;
}

void CImportBookmarkDlg::doUpdate()
{
    const int source = Source();
    const bool needsPath = source == kImportFile || source == kImportFolder;
    ui->pathLineEdit->setEnabled(needsPath);
    ui->browseButton->setEnabled(needsPath);
    ui->tocGroupBox->setEnabled(source == kImportContentsPage);
    // The user separator text can be edited only while entry 3 of the separator box is chosen.
    ui->userSeparatorLineEdit->setEnabled(ui->separatorComboBox->currentIndex() == 3);
}

void CImportBookmarkDlg::doBrowse()
{
    StHostModalState modal;
    QString path;
    // Any source other than folder uses the file picker; for the current PDF and the contents
    // page, doUpdate has already disabled the button.
    if (Source() == kImportFolder) {
        path = QFileDialog::getExistingDirectory(this, "Select folder", UOrvindaleUtils::GetLastVisitedLocation(kFolderKey));
        modal.Leave();
        if (!path.isEmpty())
            UOrvindaleUtils::SaveLastVisitedLocation(kFolderKey, path + "/");
    } else {
        path = QFileDialog::getOpenFileName(this, "Select file", UOrvindaleUtils::GetLastVisitedLocation(kFileKey),
                                            "Bookmark sources (*.pdf *.csv *.txt *.ina *.inb)");
        modal.Leave();
        if (!path.isEmpty())
            UOrvindaleUtils::SaveLastVisitedLocation(kFileKey, path);
    }
    if (!path.isEmpty())
        ui->pathLineEdit->setText(path);
}

TocImportOptions CImportBookmarkDlg::ContentsOptions() const
{
    host::ASCab values;
    // The predefined range is always false here, so the range comes from the text typed in the
    // dialog; the cabinet exists only to hand the values to TocImportOptions::FromCabinet.
    values.putBoolean(kTocPredefinedRange, false);
    values.putString(kTocUserRange, ui->rangeLineEdit->text().toStdString());
    values.putInteger(kTocSeparatorType, ui->separatorComboBox->currentIndex());
    values.putString(kTocUserSeparator, ui->userSeparatorLineEdit->text().toStdString());
    values.putBoolean(kTocRemoveNumbers, ui->removeNumbersCheckBox->isChecked());
    return TocImportOptions::FromCabinet(values);
}

void CImportBookmarkDlg::accept()
{
    const int source = Source();
    const QString path = ui->pathLineEdit->text().trimmed();
    // Only file and folder sources need a path; a path made only of blanks counts as empty after
    // trimming.
    if ((source == kImportFile || source == kImportFolder) && path.isEmpty()) {
        UOrvindaleUtils::AlertNoteWithTitle("Import Bookmarks", "Choose the file or folder to import from.");
        return;
    }
    if (source == kImportContentsPage) {
        // The pages are those of the front document; without one any page
        // number is taken.
        constexpr int kPagesWithoutDocument = 9999999;
        const host::PDDoc front = host::activePDDoc();
        const QString refusal = CBookmarkFromToc::RangeRefusal(
            ContentsOptions(), front.isNull() ? kPagesWithoutDocument : host::pageCount(front));
        if (!refusal.isEmpty()) {
            SayValuesRefused("Error", refusal);
            return;
        }
    }
    // This is reached only when every check passed, so a refused dialog leaves the cabinet as it
    // was; the trimmed path is stored whichever source was chosen.
    mCabinet.putInteger(kPIIniState, source);
    mCabinet.putString(kPIIniFile, path.toStdString());
    CHostModalDlg::accept();
}

bool RunImportBookmarkDialog(QWidget* parent, host::ASCab& cabinet, TocImportOptions& toc)
{
    CImportBookmarkDlg dialog(parent, cabinet);
    if (dialog.ExecModal() != QDialog::Accepted)
        return false;
    // The options are read after ExecModal returns, while the dialog still exists; on cancel `toc`
    // is left untouched.
    toc = dialog.ContentsOptions();
    return true;
}
