/*
 * Collects bookmark property choices from the form into a settings cabinet and applies them to
 * every bookmark of the front document through changePropertiesOnLevel. The cabinet is loaded from
 * the registry under kSettingsName when the dialog is built. It is saved back just before each
 * run, after GetUserData has refreshed it. The second page edits an exclude list, kept as a nested
 * cabinet of numbered entries; the same layout is written to and read from .bex list files. Accept
 * runs the change and then schedules the dialog's deletion; reject only schedules the deletion.
 */
#include "Radidezive/Ui/CBookmarkPropertiesDlg.h"

#include <QFileDialog>
#include <QMessageBox>

#include "Platform/TFileSpecifier.h"
#include "Radidezive/Engine/BookmarkLog.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Engine/BookmarkPaneAccess.h"
#include "Radidezive/Engine/BookmarkProperties.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Radidezive/Ui/UDialogUtils.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Services/SettingsCabinets.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "host/view_documents.h"
#include "ui_CBookmarkPropertiesDlg.h"

namespace {
constexpr const char* kLogCode = "BmkProp";
constexpr const char* kSettingsName = "CBookmarkProperties";
constexpr const char* kStyleIndex = "mStyleIndex";
constexpr const char* kExcludeList = "ExcludeList";
constexpr const char* kExcludeCount = "excount";
constexpr int kZoomIndex = 1;
const QString kListFolderKey = QStringLiteral("BmkProperties::ExcludeList");
const QString kListFilter = QStringLiteral("Tolvek PDF Orvindale Bookmark Properties List file (*.bex)");

// Numbered entry key for the exclude list, e.g. index 2 gives "key2"; the writer and both readers
// use it, so entries round-trip in order.
std::string EntryKey(int index) { return "key" + std::to_string(index); }
} // namespace

CBookmarkPropertiesDlg::CBookmarkPropertiesDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_BookmarkPropertiesDlg>()),
      mCabinet(std::make_unique<host::ASCab>())
{
    // setupUi must run first, because every later line reaches its widgets through ui.
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    host::AVDoc* view = host::activeDoc();
    // With no front document, the level combo is filled from an empty PDDoc.
    UDialogUtils::FillLevelComboBox(ui->levelComboBox, view ? view->pdDoc() : host::PDDoc());
    // Settings from earlier runs load into mCabinet here, including the stored exclude list and
    // case-sensitivity flag that OnStart later reads.
    LoadAsCabFromReg(mCabinet.get(), kSettingsName);
    UOrvindaleUtils::SetupColorPickerComboBox(ui->colorComboBox, true);
    connect(ui->colorComboBox, &QComboBox::currentIndexChanged, this, &CBookmarkPropertiesDlg::doCheckColorCombo);
    connect(ui->magnificationComboBox, &QComboBox::activated, this, &CBookmarkPropertiesDlg::doUpdate);
    connect(ui->excludeListWidget, &QListWidget::itemSelectionChanged, this, &CBookmarkPropertiesDlg::doUpdate);
    connect(ui->changeButton, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::reject);
    connect(ui->excludeButton, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::doEnableTab2);
    connect(ui->pushButton_6, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::doEnableTab1);
    connect(ui->okButton_2, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::doSaveList);
    connect(ui->addButton, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::doAdd);
    connect(ui->modifyButton, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::doModify);
    connect(ui->removeButton, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::doRemove);
    connect(ui->saveButton, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::doSaveListToFile);
    connect(ui->browseButton, &QPushButton::clicked, this, &CBookmarkPropertiesDlg::doLoadListFromFile);
    LogBookmarkLine(kLogCode, "Started");
}

CBookmarkPropertiesDlg::~CBookmarkPropertiesDlg() = default;

void CBookmarkPropertiesDlg::doCheckColorCombo(int inIndex) { UDialogUtils::AskCustomColour(ui->colorComboBox, inIndex, this); }

void CBookmarkPropertiesDlg::GetUserData(host::ASCabinet cabinet)
{
    // A null cabinet gets nothing written.
    if (!cabinet)
        return;
    cabinet->putBoolean(kPropertiesBmkAll, ui->allBookmarksRadioButton->isChecked());
    // The level is taken from the combo's text, not its index; text that is not a number stores 0.
    cabinet->putInteger(kPropertiesBmkLevel, ui->levelComboBox->currentText().toInt());
    const bool appearance = ui->textAppearanceGroupBox->isChecked();
    cabinet->putBoolean(kAppearenceChecked, appearance);
    if (appearance) {
        // "(none)" keeps each bookmark's colour (-1) instead of making every
        // title black.
        const int colour = UDialogUtils::PickedColour(ui->colorComboBox);
        // The style index maps to flags: 0 sets neither, 1 bold, 2 italic and 3 both. The raw
        // index is kept too, under kStyleIndex.
        const int style = ui->styleComboBox->currentIndex();
        cabinet->putInteger(kPropertiesBmkColor, colour);
        cabinet->putInteger(kStyleIndex, style);
        cabinet->putBoolean(kAppearenceBold, style == 1 || style == 3);
        cabinet->putBoolean(kAppearenceItalic, style == 2 || style == 3);
    }
    const bool titleCase = ui->textCaseGroupBox->isChecked();
    cabinet->putBoolean(kCaseChecked, titleCase);
    // An unchecked group writes only its checked flag, so the cabinet keeps whatever values it
    // held before for that group.
    if (titleCase)
        cabinet->putInteger(kCaseIndex, ui->textCaseComboBox->currentIndex());
    const bool actions = ui->actionsGroupBox->isChecked();
    cabinet->putBoolean(kActionChecked, actions);
    if (actions) {
        const int magnification = ui->magnificationComboBox->currentIndex();
        cabinet->putInteger(kMagnificationIndex, magnification);
        // The zoom value is stored only for the zoom entry; going through float rounds it to
        // single precision, e.g. 125.3 becomes about 125.30000305.
        if (magnification == kZoomIndex)
            cabinet->putDouble(kMagnificationValue, double(float(ui->magnificationDoubleSpinBox->value())));
        cabinet->putInteger(kActionIndex, ui->openInComboBox->currentIndex());
    }
}

QStringList CBookmarkPropertiesDlg::ExcludeList(const host::ASCab& settings)
{
    QStringList list;
    // A settings cabinet without a stored list gives an empty list.
    const host::ASCab* stored = settings.getCabinet(kExcludeList);
    if (!stored)
        return list;
    // A missing count reads as 0; entries are read in key order, key0 up to count-1.
    const int count = stored->getInteger(kExcludeCount, 0);
    for (int i = 0; i < count; ++i)
        list << QString::fromUtf8(static_cast<const char*>(PIStringFromASText(stored->getText(EntryKey(i)))));
    return list;
}

void CBookmarkPropertiesDlg::OnStart()
{
    // Without a front document nothing is stored or changed.
    host::AVDoc* view = host::activeDoc();
    if (!view)
        return;
    // Any std::exception is swallowed, so accept still goes on to close the dialog.
    try {
        const host::PDDoc doc = view->pdDoc();
        // Choices are gathered and saved to the registry before the change runs, so they persist
        // even if the walk throws.
        GetUserData(mCabinet.get());
        SaveAsCabToReg(mCabinet.get(), kSettingsName);
        // The walk starts at the outline root with depth 0. It gets the exclude list as last
        // stored in mCabinet, not the rows currently on screen.
        changePropertiesOnLevel(host::outlineRoot(doc), doc, mCabinet.get(), ExcludeList(*mCabinet), 0);
        bookmarkpane::Refresh(doc);
    } catch (const std::exception&) {
    }
}

void CBookmarkPropertiesDlg::accept()
{
    LogBookmarkLine(kLogCode, "Finished with Accept");
    // The change runs before the dialog closes; deleteLater frees the dialog once control returns
    // to the event loop.
    OnStart();
    deleteLater();
    QDialog::accept();
}

void CBookmarkPropertiesDlg::reject()
{
    LogBookmarkLine(kLogCode, "Finished with Reject");
    deleteLater();
    QDialog::reject();
}

void CBookmarkPropertiesDlg::doEnableTab1() { ui->tabWidget->setCurrentIndex(0); }
void CBookmarkPropertiesDlg::doEnableTab2() { ui->tabWidget->setCurrentIndex(1); }

void CBookmarkPropertiesDlg::doAdd()
{
    // Empty titles are ignored, and duplicates are not checked; the edit is cleared either way.
    if (!ui->titleLineEdit->text().isEmpty())
        ui->excludeListWidget->addItem(ui->titleLineEdit->text());
    ui->titleLineEdit->clear();
}

void CBookmarkPropertiesDlg::doModify()
{
    const QList<QListWidgetItem*> selected = ui->excludeListWidget->selectedItems();
    // A row is renamed only when exactly one is selected.
    if (selected.size() == 1)
        selected.front()->setText(ui->titleLineEdit->text());
}

void CBookmarkPropertiesDlg::doRemove()
{
    // currentRow is -1 when no row is current. takeItem hands back ownership, so the item is
    // deleted here.
    const int row = ui->excludeListWidget->currentRow();
    if (row >= 0)
        delete ui->excludeListWidget->takeItem(row);
}

void CBookmarkPropertiesDlg::doUpdate()
{
    // The zoom spin box is enabled only for the zoom entry.
    ui->magnificationDoubleSpinBox->setEnabled(ui->magnificationComboBox->currentIndex() == kZoomIndex);
    if (ui->excludeListWidget->count() > 0) {
        const QList<QListWidgetItem*> selected = ui->excludeListWidget->selectedItems();
        // Modify needs exactly one selection. The first selected title is copied into the edit and
        // then selected, so typing replaces it.
        ui->modifyButton->setEnabled(selected.size() == 1);
        if (!selected.isEmpty())
            ui->titleLineEdit->setText(selected.front()->text());
    }
    ui->titleLineEdit->selectAll();
}

std::unique_ptr<host::ASCab> CBookmarkPropertiesDlg::ListCabinet() const
{
    auto list = std::make_unique<host::ASCab>();
    // Each row i is stored under key i and the count is stored last; e.g. rows "a" and "b" give
    // key0, key1 and excount 2.
    const int count = ui->excludeListWidget->count();
    for (int i = 0; i < count; ++i)
        list->putText(EntryKey(i), host::ASText::fromUtf8(ui->excludeListWidget->item(i)->text().toStdString()));
    list->putInteger(kExcludeCount, count);
    return list;
}

void CBookmarkPropertiesDlg::StoreList()
{
    // Writes into mCabinet only; nothing reaches the registry until OnStart saves it.
    mCabinet->putBoolean(kCaseSensitive, ui->caseSensitiveCheckBox->isChecked());
    // Replaces the stored list as a whole with the rows on screen.
    mCabinet->putCabinet(kExcludeList, ListCabinet());
}

void CBookmarkPropertiesDlg::doSaveList()
{
    // The second page's OK button stores the list and flag, then returns to the first page.
    StoreList();
    doEnableTab1();
}

void CBookmarkPropertiesDlg::doSaveListToFile()
{
    // The host's modal state is held only while the file dialog is open; Leave releases it before
    // the file work.
    StHostModalState modal;
    const QString path = QFileDialog::getSaveFileName(
        this, QStringLiteral("Select file to save"), UOrvindaleUtils::GetLastVisitedLocation(kListFolderKey), kListFilter);
    modal.Leave();
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kListFolderKey, path);
    // The list is stored in the settings cabinet too, but the file gets only the entries and
    // count, not the case-sensitivity flag.
    StoreList();
    std::unique_ptr<host::ASCab> list = ListCabinet();
    TFileSpecifier file(path.toUtf8().constData());
    SaveAsCabToFile(list.get(), file);
}

void CBookmarkPropertiesDlg::doLoadListFromFile()
{
    // Asks before replacing; the rows are cleared as soon as the user says yes, before a file is
    // picked.
    if (QMessageBox::question(this, QStringLiteral("Load list"), QStringLiteral("Current list will be replaced. Continue?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
        != QMessageBox::Yes)
        return;
    ui->excludeListWidget->clear();
    StHostModalState modal;
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Select file to open"), UOrvindaleUtils::GetLastVisitedLocation(kListFolderKey), kListFilter);
    modal.Leave();
    if (path.isEmpty())
        return;
    ui->pathLineEdit->setText(path);
    UOrvindaleUtils::SaveLastVisitedLocation(kListFolderKey, path);
    host::ASCab loaded;
    TFileSpecifier file(path.toUtf8().constData());
    LoadAsCabFromFile(&loaded, file);
    // Entries are appended in key order; a file without a count adds none.
    const int count = loaded.getInteger(kExcludeCount, 0);
    for (int i = 0; i < count; ++i)
        ui->excludeListWidget->addItem(
            QString::fromUtf8(static_cast<const char*>(PIStringFromASText(loaded.getText(EntryKey(i))))));
    ui->caseSensitiveCheckBox->setChecked(mCabinet->getBoolean(kCaseSensitive, false));
}
