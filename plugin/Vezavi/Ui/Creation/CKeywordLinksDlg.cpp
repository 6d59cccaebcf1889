/*
 * Runs the Create Keyword Links dialog. The form describes one keyword with its link style,
 * colours, magnification and action, and Save writes it both into the cabinet mASCab and into
 * CKeywordLinks::smASCab. Keywords can be collected into a list, whose list widget rows, mCabList
 * and mOffsetList stay index-aligned. Find Next searches from mLastPage and mLastOffset and keeps
 * the hit in mHit for Create, while Create All hands every keyword to RunKeywordLinks. The
 * mUpdating and mLoadingItem flags stop doUpdate and the action pickers while LoadForm sets the
 * widgets; after exec the dialog becomes a parameter form whose OK only saves.
 */
#include "Vezavi/Ui/Creation/CKeywordLinksDlg.h"

#include "ui_CKeywordLinksDlg.h"

#include <QColorDialog>

#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "Services/UserCommand.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Vezavi/Engine/Creation/CKeywordLinks.h"
#include "Vezavi/Engine/Creation/KeywordSearch.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Creation/LinkCreationRun.h"
#include "Vezavi/Ui/Shared/LinkActionPickers.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

namespace {

constexpr const char* kLogCode = "LnkCreateKeyword";
// Set while a dialog is open and cleared by Finish; IsOpen reports it.
bool sgOpen = false;
// Index of the colour pickers' custom entry; entry 0 stores no colour, and the entries between 0
// and this one store palette colours.
constexpr int kCustomColour = 11;
// The Find text is cut to this many characters when saved.
constexpr int kMaxKeywordChars = 255;

// Red goes in the low byte, then green, then blue: pure blue packs to 16711680 and pure red to
// 255.
int Packed(const QColor& colour) { return (colour.blue() * 256 + colour.green()) * 256 + colour.red(); }

// Inverse of Packed for values 0 to 16777215: 65536 gives blue 1, with red and green 0.
QColor Unpacked(int value) { return QColor(value % 256, (value / 256) % 256, value / 65536); }

// The host's progress and cancel, a cancel confirmed by the user first.
class ConfirmedCancelJob : public run::HostJob {
public:
    bool CancelRequested() override
    {
        // The user is asked only when the host reports a cancel; declining lets the run go on, and
        // a later cancel asks again.
        if (!mCancelled && UCheckForAbort::CheckForAbort())
            mCancelled = UOrvindaleUtils::AlertConfirmWithTitle("Create Keyword Links",
                                                                "Are you sure to cancel current operation?");
        // Once confirmed, the job stays cancelled without asking again.
        return mCancelled;
    }

private:
    bool mCancelled = false;
};

} // namespace

CKeywordLinksDlg::CKeywordLinksDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_KeywordLinksDlg>())
{
    ui->setupUi(this);
    connect(ui->createAllButton, &QPushButton::clicked, this, &CKeywordLinksDlg::doCreateAll);
    connect(ui->createButton, &QPushButton::clicked, this, &CKeywordLinksDlg::doCreate);
    connect(ui->findNextButton, &QPushButton::clicked, this, &CKeywordLinksDlg::doFindNext);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CKeywordLinksDlg::reject);
    // A change to any of these fields reruns doUpdate, which resets the buttons and the
    // destination label.
    for (QComboBox* box : {ui->linkTypeComboBox, ui->styleComboBox, ui->thicknessComboBox, ui->magnificationComboBox})
        connect(box, &QComboBox::currentIndexChanged, this, &CKeywordLinksDlg::doUpdate);
    connect(ui->findLineEdit, &QLineEdit::textChanged, this, &CKeywordLinksDlg::doUpdate);
    connect(ui->exactCheckBox, &QCheckBox::stateChanged, this, &CKeywordLinksDlg::doUpdate);
    connect(ui->magnificationSpinBox, &QSpinBox::valueChanged, this, &CKeywordLinksDlg::doUpdate);
    // Choosing an action opens its picker first, then refreshes the label.
    connect(ui->actionTypeComboBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        doGetLinkAction(index);
        doUpdate();
    });
    connect(ui->lineColorComboBox, &QComboBox::currentIndexChanged, this, &CKeywordLinksDlg::doCheckLineColorCombo);
    connect(ui->fontColorComboBox, &QComboBox::currentIndexChanged, this, &CKeywordLinksDlg::doCheckFontColorCombo);
    connect(ui->addButton, &QPushButton::clicked, this, &CKeywordLinksDlg::doAddToList);
    connect(ui->removeButton, &QPushButton::clicked, this, &CKeywordLinksDlg::doRemoveFromList);
    connect(ui->removeAllButton, &QPushButton::clicked, this, &CKeywordLinksDlg::doRemoveAll);
    connect(ui->replaceButton, &QPushButton::clicked, this, &CKeywordLinksDlg::doSaveToCurrentItem);
    // Clicking a keyword loads its saved settings into the form.
    connect(ui->keywordListWidget, &QListWidget::itemClicked, this, [this] {
        doEnableRemoveButton();
        doLoadItemSettings();
    });

    // The form starts with "No Action": the action choice and the update run.
    ui->actionTypeComboBox->setCurrentIndex(kNoAction);
    ui->findNextButton->setEnabled(false);
    // Starts from the settings the last Save stored in CKeywordLinks::smASCab, if there are any.
    if (CKeywordLinks::smASCab)
        mASCab = CKeywordLinks::smASCab->duplicate();
    for (QComboBox* box : {ui->lineColorComboBox, ui->fontColorComboBox}) {
        // Signals are blocked so that setting the first entry does not run the custom colour
        // check.
        const QSignalBlocker quiet(box);
        UOrvindaleUtils::SetupColorPickerComboBox(box, true);
        box->setCurrentIndex(0);
    }
    sgOpen = true;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ULUtils::Log(kLogCode, "Started");
}

CKeywordLinksDlg::~CKeywordLinksDlg() = default;

bool CKeywordLinksDlg::IsOpen() { return sgOpen; }

// ---- The form and its cabinet -----------------------------------------------

void CKeywordLinksDlg::doUpdate()
{
    // Reentrancy guard: LoadForm holds it while it sets the widgets, whose signals all land here.
    if (mUpdating)
        return;
    mUpdating = true;
    const bool hasInput = !ui->findLineEdit->text().isEmpty() || ui->keywordListWidget->count() > 0;
    ui->findNextButton->setEnabled(hasInput);
    ui->createAllButton->setEnabled(hasInput);
    // Create is enabled only when mHit holds a page from Find Next.
    ui->createButton->setEnabled(mHit.page >= 0);
    // Link type 1 is the visible link; only it takes a style, a thickness and a line colour.
    const bool visible = ui->linkTypeComboBox->currentIndex() == 1;
    ui->styleComboBox->setEnabled(visible);
    ui->thicknessComboBox->setEnabled(visible);
    ui->lineColorComboBox->setEnabled(visible);
    // Magnification choice 1 is the one that takes the spin box value.
    ui->magnificationSpinBox->setEnabled(ui->magnificationComboBox->currentIndex() == 1);

    QString destination = "Not specified";
    const int action = ui->actionTypeComboBox->currentIndex();
    if (action == kNoAction) {
        // Choosing No Action drops the cabinet, so the next Save starts from an empty one.
        mASCab.reset();
    } else if (mASCab) {
        const host::ASCab& cab = *mASCab;
        const bool hasTarget = cab.isKnown(kKWActionPageNum) || cab.isKnown(kKWActionNamedDest);
        // Pages are stored zero-based and shown one-based: a stored 4 reads 'Go to Page 5'.
        const int page = cab.getInteger(kKWActionPageNum, 0) + 1;
        const QString name = QString::fromUtf8(cab.getString(kKWActionNamedDest, ""));
        const QString file = QString::fromUtf8(cab.getString(kKWDocPathName, ""));
        // A named destination wins over a page when both are known.
        if (action == kGoToPage && hasTarget)
            destination = cab.isKnown(kKWActionNamedDest) ? QString("Go to Dest: '%1'").arg(name)
                                                          : QString("Go to Page %1").arg(page);
        else if (action == kGoToRemotePage && hasTarget)
            destination = cab.isKnown(kKWActionNamedDest) ? QString("Open file '%1'; Dest: '%2'").arg(file, name)
                                                          : QString("Open file '%1'; Page: %2").arg(file).arg(page);
        else if (action == kOpenWebLink && cab.isKnown(kKWActionURLPath))
            destination = QString("Open URL '%1'").arg(QString::fromUtf8(cab.getString(kKWActionURLPath, "")));
        else if (action == kGoToNextInstance)
            destination = "Go to Next Instance";
    }
    ui->destinationLabel->setText(destination);
    mUpdating = false;
}

bool CKeywordLinksDlg::doGetLinkAction(int index)
{
    // While LoadForm sets the action choice, no picker opens.
    if (mLoadingItem)
        return false;
    std::unique_ptr<CActionPickerBase> picker;
    switch (index) {
    case kGoToPage: {
        host::AVDoc* front = host::activeDoc();
        // The Go To picker is given the front document, or a null one when no document is open.
        picker = std::make_unique<CGetActionGotoDlg>(this, front ? front->pdDoc() : host::PDDoc());
        break;
    }
    case kGoToRemotePage:
        picker = std::make_unique<CGetActionGotoRDlg>(this);
        break;
    case kOpenWebLink:
        picker = std::make_unique<CGetActionUrlDlg>(this);
        break;
    case kGoToNextInstance:
    case kNoAction:
        mASCab = std::make_unique<host::ASCab>();
        // A fresh cabinet without other settings gets -1 for No Action, or kGoToNextInstance for
        // the next-instance choice.
        mASCab->putInteger(kKWActionType, index == kNoAction ? -1 : kGoToNextInstance);
        return true;
    default:
        return false;
    }
    // The picker starts from the current cabinet; the raw pointer is only used while the picker
    // runs.
    picker->mActionCab = mASCab.get();
    if (RunPicker(*picker) == QDialog::Accepted) {
        // Only an accepted picker that yields a cabinet replaces mASCab, which then takes the
        // action type; a cancel keeps the old cabinet.
        if (std::unique_ptr<host::ASCab> chosen = picker->TakeActionCab()) {
            mASCab = std::move(chosen);
            mASCab->putInteger(kKWActionType, index);
        }
    }
    return true;
}

int CKeywordLinksDlg::RunPicker(CActionPickerBase& picker)
{
    const int result = picker.ExecModal();
    picker.raise();
    return result;
}

void CKeywordLinksDlg::SaveColour(host::ASCab& cab, const char* key, QComboBox* box)
{
    const int index = box->currentIndex();
    // Entry 0 removes the key so that no colour is stored, a palette entry stores its colour, and
    // the custom entry stores its own colour packed.
    if (index <= 0)
        cab.remove(key);
    else if (index < kCustomColour)
        cab.putInteger(key, UOrvindaleUtils::GetColorPickerColor(index));
    else
        cab.putInteger(key, Packed(box->itemData(kCustomColour, Qt::UserRole).value<QColor>()));
}

void CKeywordLinksDlg::Save()
{
    if (!mASCab)
        mASCab = std::make_unique<host::ASCab>();
    host::ASCab& cab = *mASCab;
    cab.putString(kPILStrFind, ui->findLineEdit->text().left(kMaxKeywordChars).toUtf8().toStdString());
    cab.putBoolean(kPILMatchAll, ui->exactCheckBox->isChecked());
    const int type = ui->linkTypeComboBox->currentIndex();
    cab.putInteger(kPILStyleType, type);
    // Width and style are written only for a visible link; otherwise values already in the cabinet
    // stay.
    if (type == 1) {
        cab.putInteger(kPILStyleWidth, ui->thicknessComboBox->currentIndex());
        cab.putInteger(kPILStyleStyle, ui->styleComboBox->currentIndex());
    }
    SaveColour(cab, kLineColorC, ui->lineColorComboBox);
    cab.putInteger(kPILLinkZoomType, ui->magnificationComboBox->currentIndex());
    cab.putInteger(kPILPLinkZoom, ui->magnificationSpinBox->value());
    SaveColour(cab, kFontColorC, ui->fontColorComboBox);
    // The shared cabinet gets the same settings, so the next dialog starts from them.
    if (!CKeywordLinks::smASCab)
        CKeywordLinks::smASCab = std::make_unique<host::ASCab>();
    CKeywordLinks::smASCab->copyFrom(cab);
}

bool CKeywordLinksDlg::ValidateAndSave()
{
    // Nothing is saved when Validate fails.
    if (!Validate())
        return false;
    Save();
    return true;
}

void CKeywordLinksDlg::CheckCustomColour(QComboBox* box, int index)
{
    // Only the custom entry opens the colour dialog, which starts at that entry's colour.
    if (index != kCustomColour)
        return;
    const QColor chosen = QColorDialog::getColor(box->itemData(kCustomColour, Qt::UserRole).value<QColor>(), this);
    // A cancelled colour dialog keeps the entry's colour.
    if (chosen.isValid())
        UOrvindaleUtils::SetColorPickerCustomColor(box, chosen);
}

void CKeywordLinksDlg::doCheckLineColorCombo(int index) { CheckCustomColour(ui->lineColorComboBox, index); }

void CKeywordLinksDlg::doCheckFontColorCombo(int index) { CheckCustomColour(ui->fontColorComboBox, index); }

void CKeywordLinksDlg::LoadColour(const host::ASCab& cab, const char* key, QComboBox* box)
{
    // A key that is not there selects entry 0.
    const int index = cab.isKnown(key) ? UOrvindaleUtils::GetColorPickerIndex(cab.getInteger(key, 0)) : 0;
    {
        // A loaded colour goes into the custom entry without asking.
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index);
    }
    if (index == kCustomColour)
        UOrvindaleUtils::SetColorPickerCustomColor(box, Unpacked(cab.getInteger(key, 0)));
}

void CKeywordLinksDlg::LoadForm(const host::ASCab& cab)
{
    // While mUpdating is held, each widget's doUpdate returns at once; a single doUpdate runs at
    // the end.
    mUpdating = true;
    ui->findLineEdit->setText(QString::fromUtf8(cab.getString(kPILStrFind, "")));
    ui->exactCheckBox->setChecked(cab.getBoolean(kPILMatchAll, false));
    const int type = cab.getInteger(kPILStyleType, 0);
    ui->linkTypeComboBox->setCurrentIndex(type);
    if (type == 1) {
        ui->thicknessComboBox->setCurrentIndex(cab.getInteger(kPILStyleWidth, 0));
        ui->styleComboBox->setCurrentIndex(cab.getInteger(kPILStyleStyle, 0));
    }
    LoadColour(cab, kLineColorC, ui->lineColorComboBox);
    ui->magnificationComboBox->setCurrentIndex(cab.getInteger(kPILLinkZoomType, 0));
    ui->magnificationSpinBox->setValue(cab.getInteger(kPILPLinkZoom, 0));
    LoadColour(cab, kFontColorC, ui->fontColorComboBox);
    // Set just before the action choice, so changing it opens no picker.
    mLoadingItem = true;
    const int action = cab.getInteger(kKWActionType, -1);
    // A stored type outside kGoToPage to kGoToNextInstance, including -1, shows No Action.
    ui->actionTypeComboBox->setCurrentIndex(action >= kGoToPage && action <= kGoToNextInstance ? action : kNoAction);
    mUpdating = false;
    mLoadingItem = false;
    doUpdate();
}

// ---- The keyword list ---------------------------------------------------------

void CKeywordLinksDlg::StartNextKeyword()
{
    // Only the Find text and the action are reset; style, colours and magnification carry over to
    // the next keyword.
    ui->findLineEdit->clear();
    ui->actionTypeComboBox->setCurrentIndex(kNoAction);
}

void CKeywordLinksDlg::doAddToList()
{
    ui->removeAllButton->setEnabled(true);
    // The list row shows the Find text as typed; Save stores it cut to kMaxKeywordChars.
    ui->keywordListWidget->addItem(ui->findLineEdit->text());
    Save();
    // Each row keeps its own cabinet, and -1 is its starting offset.
    mCabList.push_back(mASCab->duplicate());
    mOffsetList.push_back(-1);
    StartNextKeyword();
}

void CKeywordLinksDlg::doSaveToCurrentItem()
{
    const int row = ui->keywordListWidget->currentRow();
    if (row < 0)
        return;
    Save();
    ui->keywordListWidget->item(row)->setText(ui->findLineEdit->text());
    // Replacing a keyword also resets its offset.
    mCabList[row] = mASCab->duplicate();
    mOffsetList[row] = -1;
    StartNextKeyword();
}

void CKeywordLinksDlg::doRemoveFromList()
{
    QListWidget* list = ui->keywordListWidget;
    const int row = list->currentRow();
    // Needs exactly one selected row; the three parallel lists lose the same index.
    if (list->selectedItems().size() == 1 && row >= 0) {
        mCabList.erase(mCabList.begin() + row);
        mOffsetList.erase(mOffsetList.begin() + row);
        delete list->takeItem(row);
    }
    // Remove stays enabled only while exactly one item is still selected.
    if (list->selectedItems().size() != 1)
        ui->removeButton->setEnabled(false);
}

void CKeywordLinksDlg::doRemoveAll()
{
    ui->removeAllButton->setEnabled(false);
    ui->keywordListWidget->clear();
    mCabList.clear();
    mOffsetList.clear();
}

void CKeywordLinksDlg::doEnableRemoveButton()
{
    const bool one = ui->keywordListWidget->selectedItems().size() == 1;
    ui->removeButton->setEnabled(one);
    ui->replaceButton->setEnabled(one);
}

void CKeywordLinksDlg::doLoadItemSettings()
{
    const int row = ui->keywordListWidget->currentRow();
    if (row < 0 || row >= static_cast<int>(mCabList.size()))
        return;
    // mASCab takes the row's settings, so a following Replace or Find starts from them.
    mASCab = mCabList[row]->duplicate();
    LoadForm(*mASCab);
}

// The pointers stay owned by mCabList and are only good while the list is unchanged.
std::vector<const host::ASCab*> CKeywordLinksDlg::ListCabinets() const
{
    std::vector<const host::ASCab*> cabinets;
    for (const auto& cab : mCabList)
        cabinets.push_back(cab.get());
    return cabinets;
}

// ---- Searching and linking ----------------------------------------------------

void CKeywordLinksDlg::doFindNext()
{
    doFindNextKeyword();
    doUpdate();
}

void CKeywordLinksDlg::doFindNextKeyword()
{
    // In parameter mode the button reads OK: a valid form is saved and the dialog accepted, with
    // no search.
    if (isModal()) {
        if (ValidateAndSave())
            accept();
        return;
    }
    if (!ValidateAndSave())
        return;
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return;
    const QRect geometry = this->geometry();
    // If the view shows a page other than the last search's, the offset restarts at -1.
    if (host::AVPageView* view = front->pageView(); view && view->pageNumber() != mLastPage)
        mLastOffset = -1;
    // The dialog is hidden during the search, then put back with the same place and size.
    hide();
    const host::PDDoc doc = front->pdDoc();
    bool found;
    if (!mCabList.empty()) {
        // With a list, every keyword's cabinet is searched; an index of 0 or more names the
        // keyword found.
        const long index = FindKeywordsInDoc(doc, mLastPage, -1, mLastOffset, 1, 1, ListCabinets(), 0, nullptr, &mHit);
        found = index >= 0;
        if (found) {
            mFoundIndex = index;
            // The hit's offset is stored with its keyword, for doCreate to use.
            mOffsetList[index] = mLastOffset;
        }
    } else {
        // With no list, only the form's cabinet is searched.
        found = FindKeywordInDoc(doc, mLastPage, -1, mLastOffset, 1, 1, *mASCab, 0, nullptr, &mHit) != 0;
    }
    if (!found) {
        // When nothing more is found, the offset returns to -1.
        mLastOffset = -1;
        UOrvindaleUtils::AlertNoteWithTitle("Find Next Keyword",
                                            "Keyword search finished. No more matching results could be found.");
    }
    setGeometry(geometry);
    show();
    doUpdate();
}

void CKeywordLinksDlg::doCreate()
{
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return;
    if (!mCabList.empty()) {
        // In list mode the keyword found last is linked with its stored offset; an index outside
        // the list creates nothing.
        if (mFoundIndex >= 0 && mFoundIndex < static_cast<long>(mCabList.size()))
            CreateKeywordLink(front->pdDoc(), mHit, mOffsetList[mFoundIndex], *mCabList[mFoundIndex]);
        return;
    }
    if (ValidateAndSave())
        CreateKeywordLink(front->pdDoc(), mHit, mLastOffset, *mASCab);
}

void CKeywordLinksDlg::doCreateAll()
{
    if (!ValidateAndSave())
        return;
    // Create All needs either a Find text or a list.
    if (ui->findLineEdit->text().isEmpty() && mCabList.empty())
        return;
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return;
    // Every page, for the Find field's keyword or for each of the list.
    linkcreation::KeywordLinkOptions options;
    options.document = front->pdDoc();
    options.pages = linkcreation::EveryPage(options.document);
    // The Find field's keyword is used only when the list is empty; otherwise the list alone is
    // used.
    if (mCabList.empty())
        options.keywords.push_back(mASCab->duplicate());
    for (const auto& cab : mCabList)
        options.keywords.push_back(cab->duplicate());
    // After a run, Find Next starts over from the first page.
    mLastPage = 0;
    mLastOffset = -1;
    // The dialog stays disabled while the run takes place.
    setEnabled(false);
    run::Result result;
    {
        // A new user command, so that an earlier cancel does not stop this run; it ends before the
        // dialog is enabled again.
        const StUserCommand command;
        ConfirmedCancelJob job;
        result = linkcreation::RunKeywordLinks(options, job);
    }
    setEnabled(true);
    // The summary gives the number of links from the result and adds any messages.
    QString summary = QString("%1 keyword links were successfully created.").arg(result.Count(linkcreation::kLinksCount));
    if (!result.messages.empty())
        summary += "\n\n" + QString::fromStdString(result.Message());
    UOrvindaleUtils::AlertNoteWithTitle("Create Keyword Links", summary);
    doUpdate();
}

// ---- Opening and closing ------------------------------------------------------

int CKeywordLinksDlg::exec()
{
    // exec turns the dialog into a parameter form: only the OK button is left, and it saves and
    // accepts.
    ui->createAllButton->hide();
    ui->createButton->hide();
    ui->findNextButton->setText("OK");
    // The form shows the parameters handed in, so that OK keeps them.
    if (mASCab)
        LoadForm(*mASCab);
    return QDialog::exec();
}

void CKeywordLinksDlg::Finish()
{
    // Cleared before deleteLater, so IsOpen is false as soon as the dialog closes.
    sgOpen = false;
    // A modal dialog is left for its caller to free.
    if (!isModal())
        deleteLater();
}

void CKeywordLinksDlg::accept()
{
    ULUtils::Log(kLogCode, "Finished with Accept");
    Finish();
    CHostModalDlg::accept();
}

void CKeywordLinksDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Reject");
    Finish();
    CHostModalDlg::reject();
}
