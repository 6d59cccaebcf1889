/*
 * Small modal pickers that each turn their form into a new action cabinet: a URL, a page or named
 * destination in the given document, or a page or named destination in another PDF file.
 * CActionPickerBase::accept calls the subclass's Save, which starts a fresh cabinet through
 * NewActionCab, and then publishes that cabinet as mActionCab. The two go-to pickers share
 * templated helpers. These keep the page and destination choices exclusive, show a document's page
 * count and destinations, and write the chosen target.
 */
#include "Vezavi/Ui/Shared/LinkActionPickers.h"

#include "ui_CGetActionGotoDlg.h"
#include "ui_CGetActionGotoRDlg.h"
#include "ui_CGetActionUrlDlg.h"

#include <QFileDialog>

#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/Widgets/ElidedLabel.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Ui/Shared/NamedDestinationList.h"
#include "host/core.h"
#include "host/files.h"

namespace {

// Longest stored text, counted by Cut in UTF-16 units before UTF-8 encoding.
constexpr int kMaxStoredChars = 500;
constexpr long kDestinationLimit = 200;
// Key under which the remote picker remembers the last location it opened a file from.
constexpr const char* kRemoteFileKey = "VEZAVI::GoToRAction::Filename";

std::string Cut(const QString& text) { return text.left(kMaxStoredChars).toUtf8().toStdString(); }

// The page-or-destination part both go-to pickers share.
template <class Form>
void KeepChoicesExclusive(Form& ui)
{
    // The page radio button alone drives the state: the destination button and list always take
    // the opposite state.
    const bool byPage = ui.pageNumberRadioButton->isChecked();
    ui.pageNumberSpinBox->setEnabled(byPage);
    ui.destinationRadioButton->setChecked(!byPage);
    ui.destinationComboBox->setEnabled(!byPage);
}

template <class Form>
void ShowDocument(Form& ui, const host::PDDoc& doc)
{
    const int pages = host::pageCount(doc);
    ui.numberOfPagesLabel->setText(QString("of %1").arg(pages));
    // The page spin box is capped at the document's page count.
    ui.pageNumberSpinBox->setMaximum(pages);
    ui.pageNumberSpinBox->selectAll();
    LoadNamedDestToList(ui.destinationComboBox, doc, 0, kDestinationLimit);
}

template <class Form>
void SaveTarget(Form& ui, host::ASCab& cab)
{
    if (ui.pageNumberRadioButton->isChecked()) {
        cab.putBoolean(kKWNamedDest, false);
        // The spin box counts from one and the stored page from zero: page 1 is stored as 0.
        cab.putInteger(kKWActionPageNum, ui.pageNumberSpinBox->value() - 1);
    } else {
        cab.putBoolean(kKWNamedDest, true);
        cab.putString(kKWActionNamedDest, ui.destinationComboBox->currentText().toUtf8().toStdString());
    }
}

template <class Form>
void StartWithPageChoice(Form& ui)
{
    ui.pageNumberRadioButton->setChecked(true);
    ui.pageNumberSpinBox->setEnabled(true);
    ui.destinationRadioButton->setChecked(false);
    ui.destinationComboBox->setEnabled(false);
}

} // namespace

void CActionPickerBase::accept()
{
    // Save must run first, because it creates the cabinet that mActionCab then points at; the
    // pointer refers to the cabinet mNewCab owns.
    Save();
    mActionCab = mNewCab.get();
    CHostModalDlg::accept();
}

host::ASCab& CActionPickerBase::NewActionCab()
{
    // Each call discards the previous cabinet, so only the last Save's keys remain.
    mNewCab = std::make_unique<host::ASCab>();
    return *mNewCab;
}

CGetActionUrlDlg::CGetActionUrlDlg(QWidget* parent, Qt::WindowFlags flags)
    : CActionPickerBase(parent, flags), ui(std::make_unique<Ui_GetActionUrlDlg>())
{
    ui->setupUi(this);
    connect(ui->okButton, &QPushButton::clicked, this, &CGetActionUrlDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CGetActionUrlDlg::reject);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

CGetActionUrlDlg::~CGetActionUrlDlg() = default;

void CGetActionUrlDlg::Save() { NewActionCab().putString(kKWActionURLPath, Cut(ui->enterUrlComboBox->currentText())); }

CGetActionGotoDlg::CGetActionGotoDlg(QWidget* parent, host::PDDoc doc, Qt::WindowFlags flags)
    : CActionPickerBase(parent, flags), ui(std::make_unique<Ui_GetActionGotoDlg>()), mDoc(std::move(doc))
{
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &CGetActionGotoDlg::accept);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &CGetActionGotoDlg::reject);
    connect(ui->pageNumberRadioButton, &QRadioButton::toggled, this, [this] { KeepChoicesExclusive(*ui); });
    StartWithPageChoice(*ui);
    doUpdate();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

CGetActionGotoDlg::~CGetActionGotoDlg() = default;

void CGetActionGotoDlg::doUpdate()
{
    KeepChoicesExclusive(*ui);
    // Without a document the destination list is emptied and the page limit is left as it was.
    if (!mDoc.isNull())
        ShowDocument(*ui, mDoc);
    else
        ui->destinationComboBox->clear();
}

void CGetActionGotoDlg::Save() { SaveTarget(*ui, NewActionCab()); }

CGetActionGotoRDlg::CGetActionGotoRDlg(QWidget* parent, Qt::WindowFlags flags)
    : CActionPickerBase(parent, flags), ui(std::make_unique<Ui_GetActionGotoRDlg>())
{
    ui->setupUi(this);
    connect(ui->pushButton, &QPushButton::clicked, this, &CGetActionGotoRDlg::accept);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &CGetActionGotoRDlg::reject);
    connect(ui->browseButton, &QPushButton::clicked, this, &CGetActionGotoRDlg::doOpenFile);
    connect(ui->pageNumberRadioButton, &QRadioButton::toggled, this, [this] { KeepChoicesExclusive(*ui); });
    StartWithPageChoice(*ui);
    doUpdate();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

CGetActionGotoRDlg::~CGetActionGotoRDlg() = default;

void CGetActionGotoRDlg::doOpenFile()
{
    // The host is kept in its modal state while the file dialog is open, and leaves it before the
    // result is handled.
    StHostModalState modal;
    const QString chosen = QFileDialog::getOpenFileName(
        this, "Select file to open", UOrvindaleUtils::GetLastVisitedLocation(kRemoteFileKey), "PDF files (*.pdf)");
    modal.Leave();
    // A cancelled dialog keeps the previous file and stores no location.
    if (chosen.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kRemoteFileKey, chosen);
    ChooseFile(chosen);
}

void CGetActionGotoRDlg::ChooseFile(const QString& path)
{
    mFilePath = path;
    // A path of any length keeps the picker's width; the tip shows it whole.
    UOrvindaleUtils::ShowElided(ui->fileNameLabel, path, Qt::ElideMiddle);
    doUpdate();
}

void CGetActionGotoRDlg::doUpdate()
{
    // The file is opened anew on every update; the previous copy is released.
    mRemoteDoc = host::PDDoc();
    // An empty path, or a file whose opening throws, leaves no document; that disables OK and
    // empties the destination list.
    if (!mFilePath.isEmpty()) {
        try {
            // The path is converted with the local 8-bit encoding before it becomes a host path.
            mRemoteDoc = host::openDocument(host::pathFromText(mFilePath.toLocal8Bit().toStdString()),
                                            host::OpenOptions{false, {}});
        } catch (const std::exception&) {
            mRemoteDoc = host::PDDoc();
        }
    }
    KeepChoicesExclusive(*ui);
    ui->pushButton->setEnabled(!mRemoteDoc.isNull());
    if (!mRemoteDoc.isNull())
        ShowDocument(*ui, mRemoteDoc);
    else
        ui->destinationComboBox->clear();
}

void CGetActionGotoRDlg::Save()
{
    host::ASCab& cab = NewActionCab();
    // The file path is cut the same way as the URL text, and then the page or destination is
    // added.
    cab.putString(kKWDocPathName, Cut(mFilePath));
    SaveTarget(*ui, cab);
}
