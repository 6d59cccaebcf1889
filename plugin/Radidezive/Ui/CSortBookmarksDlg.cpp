/*
 * Lets the user choose how bookmarks are sorted: by a predefined level, written as "L" plus the
 * level number, or by user-defined text, in ascending or descending order, with or without child
 * nodes. The choices travel through mCabinet: SetUserData fills the widgets from it, GetUserData
 * writes them back, and OnSort saves it under "CSortBookmark" and sorts the front document with
 * it. exec marks the dialog modal, and then OK and Cancel only close it. A modeless dialog sorts
 * on OK and schedules its own deletion on either button.
 */
#include "Radidezive/Ui/CSortBookmarksDlg.h"

#include "Libraries/Corvale/Run/HostJob.h"
#include "Services/UserCommand.h"

#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkLog.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Ui/UDialogUtils.h"
#include "Radidezive/Engine/BookmarkPaneAccess.h"
#include "Radidezive/Engine/BookmarkSort.h"
#include "Services/SettingsCabinets.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "host/view_documents.h"
#include "ui_CSortBookmarksDlg.h"

namespace {
constexpr const char* kLogCode = "BmkSort";
constexpr const char* kSettingsName = "CSortBookmark";

} // namespace

CSortBookmarksDlg::CSortBookmarksDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), mCabinet(std::make_unique<host::ASCab>()), ui(std::make_unique<Ui_SortBookmarksDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The level box is filled before the settings are applied, so SetUserData can select the
    // stored level among its entries.
    UDialogUtils::FillLevelComboBox(ui->levelComboBox, host::activePDDoc());
    LoadAsCabFromReg(mCabinet.get(), kSettingsName);
    SetUserData(mCabinet.get());
    LogBookmarkLine(kLogCode, "Started");
}

CSortBookmarksDlg::~CSortBookmarksDlg() = default;

QRadioButton* CSortBookmarksDlg::predefinedRadioButton() const { return ui->predefinedRadioButton; }
QRadioButton* CSortBookmarksDlg::userDefinedRadioButton() const { return ui->userDefinedRadioButton; }
QComboBox* CSortBookmarksDlg::levelComboBox() const { return ui->levelComboBox; }
QLineEdit* CSortBookmarksDlg::sortThisLineEdit() const { return ui->sortThisLineEdit; }

int CSortBookmarksDlg::exec()
{
    // ExecModal runs the dialog through exec again.
    if (mModal)
        return QDialog::exec();
    SetUserData(mCabinet.get());
    ui->userDefinedRadioButton->setChecked(true);
    mModal = true;
    return ExecModal();
}

void CSortBookmarksDlg::GetUserData(host::ASCabinet cab)
{
    if (!cab)
        return;
    try {
        // Predefined sorting is stored as text too: level entry index 2 gives "L3".
        const QString text = ui->predefinedRadioButton->isChecked()
                                 ? QStringLiteral("L%1").arg(ui->levelComboBox->currentIndex() + 1)
                                 : ui->sortThisLineEdit->text();
        cab->putText(kPIText, host::ASText::fromUtf8(text.toStdString()));
        cab->putBoolean(kPIChildNodes, ui->applyToChildNodesCheckBox->isChecked());
        cab->putBoolean(kPIAscending, ui->ascendingRadioButton->isChecked());
        cab->putBoolean(kPIDefined, ui->userDefinedRadioButton->isChecked());
        cab->putInteger(kPILevel, ui->levelComboBox->currentIndex());
    } catch (const std::exception&) {
    }
}

void CSortBookmarksDlg::SetUserData(host::ASCabinet cab)
{
    if (!cab)
        return;
    try {
        const int level = cab->getInteger(kPILevel, 0);
        // A stored level beyond the entries that the front document has leaves the box at its
        // current entry.
        if (level <= ui->levelComboBox->count() - 1)
            ui->levelComboBox->setCurrentIndex(level);
        const bool defined = cab->getBoolean(kPIDefined, false);
        (defined ? ui->userDefinedRadioButton : ui->predefinedRadioButton)->setChecked(true);
        ui->levelComboBox->setEnabled(!defined);
        ui->sortThisLineEdit->setEnabled(defined);
        QString text = QString::fromStdString(std::string(PIStringFromASText(cab->getText(kPIText))));
        // An empty stored text falls back to "L1".
        if (text.isEmpty())
            text = QStringLiteral("L1");
        ui->sortThisLineEdit->setText(text);
        // When keys are missing, the defaults are: child nodes included, ascending order,
        // predefined sorting and level index 0.
        ui->applyToChildNodesCheckBox->setChecked(cab->getBoolean(kPIChildNodes, true));
        const bool ascending = cab->getBoolean(kPIAscending, true);
        (ascending ? ui->ascendingRadioButton : ui->descendingRadioButton)->setChecked(true);
    } catch (const std::exception&) {
    }
}

void CSortBookmarksDlg::OnSort()
{
    try {
        const host::PDDoc doc = host::activePDDoc();
        // Without a front document nothing is saved or sorted.
        if (doc.isNull())
            return;
        // The widgets are read again so that a direct call sorts with what is shown, and the
        // settings are stored before sorting so they survive a failed sort.
        GetUserData(mCabinet.get());
        SaveAsCabToReg(mCabinet.get(), kSettingsName);
        const StUserCommand command;
        run::HostJob job;
        // Any exception from the sort is swallowed, and the pane refresh is then skipped.
        SortAPIBookmark(mCabinet.get(), doc, &job);
        bookmarkpane::Refresh(doc);
    } catch (const std::exception&) {
    }
}

void CSortBookmarksDlg::accept()
{
    LogBookmarkLine(kLogCode, "Finished with Accept");
    GetUserData(mCabinet.get());
    // A modal dialog only keeps the choices in mCabinet for its caller; a modeless one sorts now
    // and is deleted once control returns to the event loop.
    if (!mModal) {
        OnSort();
        deleteLater();
    }
    QDialog::accept();
}

void CSortBookmarksDlg::reject()
{
    LogBookmarkLine(kLogCode, "Finished with Reject");
    if (mModal) {
        QDialog::accept();
        return;
    }
    deleteLater();
    QDialog::reject();
}
