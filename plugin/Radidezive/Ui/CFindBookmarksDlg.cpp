/*
 * Runs the find-bookmarks dialog over a settings cabinet. The constructor loads the stored
 * cabinet, and SetUserData pours it into the widgets and into a template bookmark kept in a
 * scratch PDF document; GetUserData writes the widgets and the template back. Used modelessly,
 * accept saves the cabinet, runs FindReplaceAPIBookmark on the front document and reports a count.
 * After exec has set mModal, accept only writes the cabinet. The action list either opens a go-to
 * dialog, hands the template's action to the host editor through a copy in the front document, or
 * clears it. CloseScratch disposes of the scratch document before each reload and on destruction.
 */
#include "Radidezive/Ui/CFindBookmarksDlg.h"

#include "Libraries/Corvale/Run/HostJob.h"

#include <QMessageBox>
#include <QStandardItemModel>
#include <string_view>

#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Radidezive/Engine/BookmarkFind.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkLog.h"
#include "Radidezive/Engine/BookmarkPaneAccess.h"
#include "Radidezive/Ui/UDialogUtils.h"
#include "Services/SettingsCabinets.h"
#include "Services/UserCommand.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Corvale/Acrobat/HostActionEditing.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "Libraries/Pdf/Pdf/NewDocument.h"
#include "Libraries/Corvale/CrossPlatform/TempFiles.h"
#include "Radidezive/Ui/CGotoPageDlg.h"
#include "host/actions.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/outlines.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "ui_CFindBookmarksDlg.h"

namespace {
constexpr const char* kLogCode = "BmkFind";
constexpr const char* kSettingsName = "CFindBookmark";
// Shown by accept when FindReplaceAPIBookmark reports that no title matched.
constexpr const char* kNoMatch = "No bookmarks matching the provided text could be found. Please try again.";
// Index of the colour list's custom entry. Entries 1 through this one carry a colour, and entry 0
// means no colour (see GetUserData).
constexpr int kCustomColour = 11;
// The action list's entries that the destination dialogs make.
constexpr int kGoToViewAction = 1;
// Rows after this one are kinds handed to the host's editors: the constructor enables them kind by
// kind, and onAction sends them to EditWithHost.
constexpr int kGoToRemoteViewAction = 2;

// The action subtypes of the action list, by index ("None" has none).
constexpr const char* kActionSubtypes[] = {"",          "GoTo",         "GoToR",     "GoToE",      "Launch",
                                           "Thread",    "Named",        "SetOCGState", "GoTo3DView", "RichMediaExecute",
                                           "ImportData", "ResetForm",   "SubmitForm", "JavaScript", "Movie",
                                           "Sound",     "Rendition",    "URI"};
// What a run did, in a line: "3 bookmarks have been changed."
std::string ChangedMessage(int count, bool deleted)
{
    // Only a count of exactly 1 takes the singular, so 0 reads "0 bookmarks have been deleted.".
    return std::to_string(count) + (count == 1 ? " bookmark has been " : " bookmarks have been ") +
           (deleted ? "deleted." : "changed.");
}
} // namespace

// The connections are made before LoadAsCabFromReg and SetUserData, so the loaded radio state
// reaches the OK label through toggled/onDelete.
CFindBookmarksDlg::CFindBookmarksDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), mCabinet(std::make_unique<host::ASCab>()),
      ui(std::make_unique<Ui_FindBookmarksDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    UOrvindaleUtils::SetupColorPickerComboBox(ui->colorComboBox, true);
    // The other kinds are edited by the host's action editors; a kind it
    // has no editor for is listed but cannot be chosen.
    host::AVDoc* front = host::activeDoc();
    // With no front document, a null PDDoc is what HostCanEdit is asked about.
    const host::PDDoc frontDoc = front ? front->pdDoc() : host::PDDoc();
    // The loop starts after the two go-to rows, which this dialog handles itself. A row past the
    // end of kActionSubtypes has no subtype name and is disabled.
    if (auto* model = qobject_cast<QStandardItemModel*>(ui->actionComboBox->model()))
        for (int row = kGoToRemoteViewAction + 1; row < model->rowCount(); ++row)
            model->item(row)->setEnabled(row < static_cast<int>(std::size(kActionSubtypes)) &&
                                         hostaction::HostCanEdit(kActionSubtypes[row], frontDoc));
    // Picking the custom entry asks for a colour. ShowTemplateColour blocks this signal so it can
    // set the entry without asking.
    connect(ui->colorComboBox, &QComboBox::currentIndexChanged, this, &CFindBookmarksDlg::doCheckColorCombo);
    // activated fires only on a user's choice, not on setCurrentIndex, so SetUserData selecting
    // the loaded action's row opens no editor. Choosing the same row again reopens it.
    connect(ui->actionComboBox, &QComboBox::activated, this, &CFindBookmarksDlg::onAction);
    connect(ui->doDeleteRadioButton, &QRadioButton::toggled, this, &CFindBookmarksDlg::onDelete);
    connect(ui->okButton, &QPushButton::clicked, this, &CFindBookmarksDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CFindBookmarksDlg::reject);
    // clicked is connected rather than toggled, so doUpdate runs only on user clicks, not when
    // SetUserData checks a radio button.
    connect(ui->doReplaceRadioButton, &QRadioButton::clicked, this, &CFindBookmarksDlg::doUpdate);
    connect(ui->doDeleteRadioButton, &QRadioButton::clicked, this, &CFindBookmarksDlg::doUpdate);
    connect(ui->findWhatLineEdit, &QLineEdit::textChanged, this, &CFindBookmarksDlg::doUpdate);
    LoadAsCabFromReg(mCabinet.get(), kSettingsName);
    SetUserData(mCabinet.get());
    // Called directly because SetUserData's radio changes emit no clicked signal.
    doUpdate();
    LogBookmarkLine(kLogCode, "Started");
}

CFindBookmarksDlg::~CFindBookmarksDlg() { CloseScratch(); }

// Returns at once when there is no scratch document, so repeated calls (reload, then destruction)
// close it only once.
void CFindBookmarksDlg::CloseScratch()
{
    if (mScratch.isNull())
        return;
    host::closeDocument(mScratch);
    mScratch = {};
    // Only a document loaded from the cabinet's stored file has a temporary file to delete. One
    // made by CreateNewPDF has none.
    if (mScratchFromFile)
        DeleteTempFile(mScratchFile);
    mScratchFromFile = false;
}

// The first call reloads the widgets from mCabinet, which the caller may have filled, and sets
// mModal. Once mModal is set, accept only writes the cabinet instead of running the search, and
// later calls go straight to QDialog::exec.
int CFindBookmarksDlg::exec()
{
    if (mModal)
        return QDialog::exec();
    SetUserData(mCabinet.get());
    doUpdate();
    mModal = true;
    return ExecModal();
}

void CFindBookmarksDlg::onDelete()
{
    ui->okButton->setText(ui->doDeleteRadioButton->isChecked() ? QStringLiteral("Find/Delete")
                                                                : QStringLiteral("Find/Replace"));
}

void CFindBookmarksDlg::doUpdate()
{
    // Replacing the whole name only applies when replacing, and only when the name is to be
    // changed, that is, when the "don't change name" box is enabled and unchecked.
    ui->doReplaceNameCheckBox->setEnabled(ui->doReplaceRadioButton->isChecked() && ui->dontChangeNameCheckBox->isEnabled()
                                          && !ui->dontChangeNameCheckBox->isChecked());
    // OK needs some text to search for.
    ui->okButton->setEnabled(!ui->findWhatLineEdit->text().isEmpty());
}

void CFindBookmarksDlg::ShowTemplateColour()
{
    // Without a stored colour, the index stays 0, the "(none)" entry.
    int index = 0;
    QColor colour;
    host::PDColorValue stored;
    if (host::bookmarkColor(mTemplate.mBookmark.mPDBookmark, stored)) {
        const BookmarkColor rgb = mTemplate.mBookmark.Get_Color();
        colour = QColor(rgb.red, rgb.green, rgb.blue);
        // The picker index is looked up from the colour packed as 0xBBGGRR, red in the low byte.
        // For example, (255, 128, 0) becomes 0x0080FF.
        index = UOrvindaleUtils::GetColorPickerIndex(rgb.red | rgb.green << 8 | rgb.blue << 16);
    }
    // The stored colour goes into the custom entry without asking.
    const QSignalBlocker quiet(ui->colorComboBox);
    ui->colorComboBox->setCurrentIndex(index);
    // Only the custom entry needs the actual colour; the fixed entries carry their own.
    if (index == kCustomColour)
        UOrvindaleUtils::SetColorPickerCustomColor(ui->colorComboBox, colour);
}

void CFindBookmarksDlg::doCheckColorCombo(int index) { UDialogUtils::AskCustomColour(ui->colorComboBox, index, this); }

void CFindBookmarksDlg::onAction()
{
    // Nothing is edited until SetUserData has produced a valid template bookmark.
    if (!mTemplate.IsValidBookmark())
        return;
    const int chosen = ui->actionComboBox->currentIndex();
    if (chosen == kGoToViewAction || chosen == kGoToRemoteViewAction) {
        const host::PDBookmark& bookmark = mTemplate.mBookmark.mPDBookmark;
        try {
            const host::PDAction current = host::bookmarkAction(bookmark);
            host::PDAction made;
            if (chosen == kGoToViewAction) {
                CGotoPageDlg dialog(this, current, mTemplate.mBookmark.mDoc);
                // A rejected dialog leaves made null, so the template keeps its current action.
                if (dialog.ExecModal() == QDialog::Accepted)
                    made = dialog.mAction;
            } else {
                CGotoRemoteDlg dialog(this, current, mTemplate.mBookmark.mDoc);
                if (dialog.ExecModal() == QDialog::Accepted)
                    made = dialog.mAction;
            }
            if (!made.isNull())
                host::setBookmarkAction(bookmark, made);
        } catch (const std::exception&) {
        }
        return;
    }
    // Only rows that have a subtype name reach the host editor.
    if (chosen > kGoToRemoteViewAction && chosen < static_cast<int>(std::size(kActionSubtypes))) {
        EditWithHost(host::atomFromString(kActionSubtypes[chosen]));
        return;
    }
    // Row 0 is "None"; any other row does nothing.
    if (chosen != 0)
        return;
    try {
        // The action is only written when there is one, so choosing "None" on a template without
        // an action changes nothing.
        if (!host::bookmarkAction(mTemplate.mBookmark.mPDBookmark).isNull())
            host::setBookmarkAction(mTemplate.mBookmark.mPDBookmark, host::PDAction());
    } catch (const std::exception&) {
    }
}

void CFindBookmarksDlg::EditWithHost(host::ASAtom type)
{
    // The host's editors work in a document shown in a window: the front
    // one. The template's action is edited there as a copy and comes back
    // into the scratch document once the editor was accepted.
    host::AVDoc* view = host::activeDoc();
    if (!view) {
        host::alertNote(hostaction::kNoViewMessage);
        return;
    }
    const host::PDDoc work = view->pdDoc();
    const host::PDBookmark& bookmark = mTemplate.mBookmark.mPDBookmark;
    // Editing in the front document may mark it as needing a save. The flag is cleared afterwards
    // if it was clear before, so editing the template does not dirty the user's document.
    const bool workWasModified = (host::documentFlags(work) & host::docflags::NeedsSave) != 0;
    host::PDAction edited;
    try {
        const host::PDAction current = host::bookmarkAction(bookmark);
        const bool sameKind = host::actionIsValid(current) && host::actionSubtype(current) == type;
        // For the same kind, the current action is copied into the front document so the editor
        // starts from its values. For another kind, a fresh action of that type is made there.
        edited = sameKind ? host::actionFromCosObj(host::cosCopyObject(current.cosObj(), host::cosDocOf(work)))
                          : host::newAction(work, type);
        // A cancelled editor leaves the template as it was: no new action
        // that nobody filled in replaces its action.
        if (hostaction::EditWithHostHandler(type, edited, view)) {
            // The edited action belongs to the front document. Copying it into the template's own
            // document keeps the template's action out of the user's file.
            const host::CosObj back =
                host::cosCopyObject(edited.cosObj(), host::cosDocOf(mTemplate.mBookmark.mDoc));
            host::setBookmarkAction(bookmark, host::actionFromCosObj(back));
        }
    } catch (const std::exception&) {
    }
    try {
        // The working copy in the front document is destroyed whether or not the editor was
        // accepted.
        if (!edited.isNull())
            host::destroyAction(edited);
        if (!workWasModified)
            host::clearDocumentFlags(work, host::docflags::NeedsSave);
    } catch (const std::exception&) {
    }
}

// Name and colour change the template only when it is a valid bookmark. The style and the cabinet
// keys are written regardless. The "don't change" boxes are stored as they stand under the
// kPIReplace keys, which SetUserData reads back into the same boxes.
void CFindBookmarksDlg::GetUserData(host::ASCabinet cab)
{
    if (!cab)
        return;
    try {
        CAPIBookmark& templ = mTemplate.mBookmark;
        if (mTemplate.IsValidBookmark()) {
            if (!ui->dontChangeNameCheckBox->isChecked())
                templ.Set_Title(ui->nameLineEdit->text().toStdString().c_str());
            // The template's colour is the one the list shows; "(none)" is
            // no colour at all, not the colour of an earlier run.
            const int index = ui->colorComboBox->currentIndex();
            // PickedColour's value is unpacked as 0xBBGGRR. For example, 0x00FF80 gives red 0x80,
            // green 0xFF and blue 0. An index outside 0 to kCustomColour leaves the colour as it
            // is.
            if (index >= 1 && index <= kCustomColour) {
                const int value = UDialogUtils::PickedColour(ui->colorComboBox);
                templ.Set_Color(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
            } else if (index == 0) {
                // Removing the outline item's C entry leaves the template with no colour.
                host::cosDictRemove(host::bookmarkCosObj(templ.mPDBookmark), "C");
            }
        }
        if (!ui->dontChangeStyleCheckBox->isChecked()) {
            const int style = ui->styleComboBox->currentIndex();
            // Style rows are 0 plain, 1 bold, 2 italic and 3 bold italic. The flags are cleared
            // first, so a bold template switched to italic loses its bold.
            templ.ClearFlags();
            if (style == 1 || style == 3)
                templ.Set_FontBold();
            if (style == 2 || style == 3)
                templ.Set_FontItalic();
        }
        PutFindTemplate(cab, mScratch, mTemplate.mBookmark.mPDBookmark);
        cab->putText(kPIText, host::ASText::fromUtf8(ui->findWhatLineEdit->text().toStdString()));
        cab->putBoolean(kPIComplete, ui->isCompleteBmkNameCheckBox->isChecked());
        cab->putBoolean(kPICaseSensitive, ui->setCaseSensitiveCheckBox->isChecked());
        cab->putBoolean(kPIReplaceWholeName, ui->doReplaceNameCheckBox->isChecked());
        // SetUserData checks the replace radio for any nonzero stored state, and the delete radio
        // for zero or a missing key.
        cab->putInteger(kPIState, ui->doDeleteRadioButton->isChecked() ? kFindDelete : kFindReplace);
        cab->putBoolean(kPIReplaceName, ui->dontChangeNameCheckBox->isChecked());
        cab->putBoolean(kPIReplaceColor, ui->dontChangeColorCheckBox->isChecked());
        cab->putBoolean(kPIReplaceStyle, ui->dontChangeStyleCheckBox->isChecked());
        cab->putBoolean(kPIReplaceAction, ui->dontChangeActionCheckBox->isChecked());
    } catch (const std::exception&) {
    }
}

// Rebuilds the widgets and the template from a cabinet. The template comes from the cabinet's
// stored PDF or, failing that, from a new document with a new untitled bookmark.
void CFindBookmarksDlg::SetUserData(host::ASCabinet cab)
{
    if (!cab)
        return;
    try {
        // The previous scratch document is closed first, since mScratch is about to be replaced.
        CloseScratch();
        (cab->getInteger(kPIState, 0) != 0 ? ui->doReplaceRadioButton : ui->doDeleteRadioButton)->setChecked(true);
        // What no stored setting names stays as it is: a replacement
        // changes only what the user chose to change.
        ui->dontChangeNameCheckBox->setChecked(cab->getBoolean(kPIReplaceName, true));
        ui->dontChangeColorCheckBox->setChecked(cab->getBoolean(kPIReplaceColor, true));
        ui->dontChangeStyleCheckBox->setChecked(cab->getBoolean(kPIReplaceStyle, true));
        ui->dontChangeActionCheckBox->setChecked(cab->getBoolean(kPIReplaceAction, true));
        // A load error is reported but does not stop the reload: the dialog goes on with a new
        // document.
        try {
            mScratch = ASCabGetPDF(cab, kPIFindPDF, mScratchFile);
        } catch (const host::HostError& error) {
            host::alertNote(std::string("The stored replacement bookmark could not be loaded: ") + error.what());
        }
        // Set before the fallback, so only a document loaded from the stored file is later deleted
        // along with its file.
        mScratchFromFile = !mScratch.isNull();
        if (mScratch.isNull())
            mScratch = CreateNewPDF(nullptr);
        // Without any scratch document, the find text, template, colour and action widgets are
        // left as they were.
        if (mScratch.isNull())
            return;
        ui->findWhatLineEdit->setText(
            QString::fromUtf8(static_cast<const char*>(PIStringFromASText(cab->getText(kPIText)))));
        // The template is looked up in the scratch document by the object number stored in the
        // cabinet.
        mTemplate.Load(kPIItemObject, cab);
        mTemplate.LoadBookmark(mTemplate.mCosID, mScratch);
        // A missing, invalid or root bookmark is replaced by a new untitled child of the outline
        // root, and its object number becomes the template's id. In that case the name and style
        // widgets keep their current values.
        if (!mTemplate.IsValidBookmark() || mTemplate.mBookmark.mPDBookmark.isRoot()) {
            mTemplate.mBookmark.mPDBookmark = host::addNewChild(host::outlineRoot(mScratch), "");
            mTemplate.mCosID =
                static_cast<uint32_t>(host::cosObjectNumber(host::bookmarkCosObj(mTemplate.mBookmark.mPDBookmark)));
        } else {
            CAPIBookmark& templ = mTemplate.mBookmark;
            ui->nameLineEdit->setText(QString::fromStdString(host::bookmarkTitle(templ.mPDBookmark)));
            const bool bold = templ.Get_FontBold();
            const bool italic = templ.Get_FontItalic();
            // Both flags give 3, italic only 2, bold only 1 and neither 0, matching how
            // GetUserData reads the style rows.
            ui->styleComboBox->setCurrentIndex(bold && italic ? 3 : italic ? 2 : bold ? 1 : 0);
        }
        ShowTemplateColour();
        try {
            const host::PDAction action = host::bookmarkAction(mTemplate.mBookmark.mPDBookmark);
            if (!action.isNull() && host::actionIsValid(action)) {
                const std::string_view subtype = host::atomToString(host::actionSubtype(action));
                // The row whose name equals the action's subtype is selected. An unlisted subtype
                // leaves the current selection.
                for (int index = 0; index < int(std::size(kActionSubtypes)); ++index)
                    if (subtype == kActionSubtypes[index])
                        ui->actionComboBox->setCurrentIndex(index);
            }
        } catch (const std::exception&) {
        }
    } catch (const std::exception&) {
    }
}

void CFindBookmarksDlg::accept()
{
    LogBookmarkLine(kLogCode, "Finished with Accept");
    // Modal use: the choices go into mCabinet for the caller, and nothing is searched.
    if (mModal) {
        GetUserData(mCabinet.get());
        QDialog::accept();
        return;
    }
    // Declining the deletion question leaves the dialog open with its choices.
    if (ui->doDeleteRadioButton->isChecked()
        && QMessageBox::question(this, QStringLiteral("Delete Bookmarks"), QStringLiteral("Do you wish to delete bookmarks?"),
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
               != QMessageBox::Yes)
        return;
    try {
        // With no front document nothing is searched, and the dialog still closes below.
        if (host::AVDoc* view = host::activeDoc()) {
            const host::PDDoc doc = view->pdDoc();
            GetUserData(mCabinet.get());
            SaveAsCabToReg(mCabinet.get(), kSettingsName);
            int count = 0;
            run::HostJob job;
            bool found = false;
            {
                // The StUserCommand lives only for the duration of the search call.
                const StUserCommand command;
                found = FindReplaceAPIBookmark(mCabinet.get(), doc, &count, &job);
            }
            // Stopped as the bookmarks were looked at: nothing was changed,
            // and the dialog stays with what was chosen in it.
            if (job.CancelRequested())
                return;
            // The pane is refreshed before the outcome is reported, including when nothing
            // matched.
            bookmarkpane::Refresh(doc);
            if (!found) {
                host::alertNote(kNoMatch);
                return;
            }
            // The verb follows the delete radio: with 3 deletions, this reads "3 bookmarks have
            // been deleted.".
            host::alertNote(ChangedMessage(count, ui->doDeleteRadioButton->isChecked()));
        }
    } catch (const std::exception& error) {
        // Said, and the dialog stays with what was chosen in it.
        host::alertNote(std::string("The bookmarks could not be changed: ") + host::exceptionMessage(error));
        return;
    }
    // A modeless dialog disposes of itself after accepting; the modal path returned earlier
    // without this.
    deleteLater();
    QDialog::accept();
}

void CFindBookmarksDlg::reject()
{
    LogBookmarkLine(kLogCode, "Finished with Reject");
    // Only the modeless dialog deletes itself; a modal one belongs to the code that ran exec.
    if (!mModal)
        deleteLater();
    QDialog::reject();
}
