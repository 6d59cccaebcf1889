/*
 * Edits one bookmark of mBookmarkDoc, reached through mBookmarkItem: its title, colour, bold and
 * italic style, and its action. The caller sets mBookmarkItem and mBookmarkDoc, then calls
 * initialize, which fills the widgets and copies the bookmark into mWorkBookmark in mWorkDoc.
 * onAction runs the destination dialogs or the host's action editors against that copy, and
 * ReplaceWorkAction swaps actions on it. onOk copies /Dest and /A back through CopyBookmarkCosObj
 * and writes colour, style and title straight to the bookmark. The destructor then closes or
 * un-dirties the working document.
 */
#include "Radidezive/Ui/CBookmarkDlg.h"

#include <QColorDialog>
#include <QStandardItemModel>
#include <iterator>
#include <string>

#include "Libraries/Corvale/Acrobat/HostActionEditing.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Ui/CGotoPageDlg.h"
#include "Radidezive/Ui/UDialogUtils.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "host/actions.h"
#include "host/cos.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "ui_CBookmarkDlg.h"

namespace {

// The action kind of each entry of the action list; "None" has none.
constexpr const char* kActionKinds[] = {
    "",           "GoTo",      "GoToR",      "GoToE",      "Launch",    "Thread",
    "Named",      "SetOCGState", "GoTo3DView", "RichMediaExecute", "ImportData", "ResetForm",
    "SubmitForm", "JavaScript", "Movie",     "Sound",      "Rendition", "URI"};
// Keeps the table as long as the list of ActionEntry; a new list entry needs a kind here and a
// larger kActionEntryCount.
static_assert(std::size(kActionKinds) == CBookmarkDlg::kActionEntryCount);

bool IsValidAction(const host::PDAction& action)
{
    // A null action counts as invalid without asking the host.
    return !action.isNull() && host::actionIsValid(action);
}

// The destination array of a GoTo action or of a /Dest entry, or null.
host::CosObj DestinationArray(const host::CosObj& value)
{
    // A /Dest array such as [page /Fit] comes back as it is, and a GoTo /A dictionary gives its /D
    // array; a named destination, being neither, gives null.
    if (value.isNull())
        return {};
    if (host::cosType(value) == host::CosType::Array)
        return value;
    if (host::cosType(value) == host::CosType::Dictionary) {
        const host::CosObj d = host::cosDictGet(value, "D");
        if (!d.isNull() && host::cosType(d) == host::CosType::Array)
            return d;
    }
    return {};
}

} // namespace

const char* CBookmarkDlg::ActionKindName(int index)
{
    return index >= 0 && index < kActionEntryCount ? kActionKinds[index] : "";
}

CBookmarkDlg::CBookmarkDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_BookmarkDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    UOrvindaleUtils::SetupColorPickerComboBox(ui->colorComboBox, true);
    connect(ui->okButton, &QPushButton::clicked, this, &CBookmarkDlg::onOk);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CBookmarkDlg::reject);
    connect(ui->nameLineEdit, &QLineEdit::textChanged, this, &CBookmarkDlg::doUpdate);
    connect(ui->actionComboBox, &QComboBox::activated, this, &CBookmarkDlg::onAction);
    connect(ui->editActionButton, &QPushButton::clicked, this, &CBookmarkDlg::onAction);
}

CBookmarkDlg::~CBookmarkDlg()
{
    // The working copy is a loose dictionary nothing refers to: it is not
    // saved with the document. A document made only for it is closed, and
    // one that was clean before is clean again unless OK wrote into it.
    try {
        // Example: editing a bookmark of a clean front document and pressing Cancel clears
        // NeedsSave again; pressing OK keeps it, since the bookmark itself changed.
        if (mCreatedWorkDoc && !mWorkDoc.isNull())
            host::closeDocument(mWorkDoc);
        else if (!mWorkDoc.isNull() && !mWorkDocWasDirty && (mWorkDoc != mBookmarkDoc || result() != Accepted))
            host::clearDocumentFlags(mWorkDoc, host::docflags::NeedsSave);
    } catch (const std::exception&) {
    }
}

bool CBookmarkDlg::BookmarkIsValid() const
{
    try {
        // A null item, or one whose check throws, counts as invalid.
        return mBookmarkItem && mBookmarkItem->IsValidBookmark();
    } catch (const std::exception&) {
        return false;
    }
}

void CBookmarkDlg::initialize()
{
    const bool valid = BookmarkIsValid();
    if (valid) {
        try {
            // The buffer is zeroed so that a title shorter than it stays terminated.
            char title[kTitleBufferSize] = {};
            mBookmarkItem->mBookmark.Get_Title(title);
            ui->nameLineEdit->setText(QString::fromUtf8(title));
        } catch (const std::exception&) {
        }
        try {
            CAPIBookmark& bookmark = mBookmarkItem->mBookmark;
            const BookmarkColor color = bookmark.Get_Color();
            // The picker takes colours packed as red + 256·green + 65536·blue, the same packing
            // onOk decodes.
            const int packed = color.red + 256 * color.green + 65536 * color.blue;
            const int entry = UOrvindaleUtils::GetColorPickerIndex(packed);
            if (entry == kCustomColorEntry)
                UOrvindaleUtils::SetColorPickerCustomColor(ui->colorComboBox, QColor(color.red, color.green, color.blue));
            ui->colorComboBox->setCurrentIndex(entry);
            const bool bold = bookmark.Get_FontBold();
            const bool italic = bookmark.Get_FontItalic();
            // Style entries: 0 plain, 1 bold, 2 italic, 3 bold and italic.
            ui->styleComboBox->setCurrentIndex(bold && italic ? 3 : italic ? 2 : bold ? 1 : 0);
            // A kind not in the list leaves it on its last entry.
            const host::PDAction action = host::bookmarkAction(bookmark.mPDBookmark);
            if (IsValidAction(action)) {
                const std::string kind = host::atomToString(host::actionSubtype(action));
                for (int entry = 0; entry < kActionEntryCount; ++entry) {
                    ui->actionComboBox->setCurrentIndex(entry);
                    // Entry None is stepped over, since its kind is empty.
                    if (entry != kActionNone && kind == kActionKinds[entry])
                        break;
                }
            }
        } catch (const std::exception&) {
        }
    }
    if (mEditMode)
        setWindowTitle("Edit bookmark");
    // doUpdate runs after the name is set, so an empty title starts with OK and the other lists
    // disabled.
    doUpdate();
    bool wasDirty = false;
    // The working copy is made after the widgets are loaded, even for an invalid item; wasDirty is
    // kept for the destructor.
    UDialogUtils::CopyBookmark(mBookmarkItem, mWorkBookmark, mWorkDoc, mCreatedWorkDoc, wasDirty);
    mWorkDocWasDirty = wasDirty;
    // A kind the host has no editor for is listed but cannot be chosen: the
    // bookmark never gets an action nobody can fill in.
    if (auto* model = qobject_cast<QStandardItemModel*>(ui->actionComboBox->model()))
        for (int entry = kActionGoToRemoteView + 1; entry < kActionEntryCount; ++entry)
            model->item(entry)->setEnabled(hostaction::HostCanEdit(kActionKinds[entry], mWorkDoc));
    // Connected only now, after the entry was set, so that loading a custom colour does not open
    // the chooser.
    connect(ui->colorComboBox, &QComboBox::currentIndexChanged, this, &CBookmarkDlg::doCheckColorCombo);
}

void CBookmarkDlg::doUpdate()
{
    // An empty name disables OK and every other setting, so the bookmark is never given an empty
    // title.
    const bool named = !ui->nameLineEdit->text().isEmpty();
    ui->actionComboBox->setEnabled(named);
    ui->okButton->setEnabled(named);
    ui->colorComboBox->setEnabled(named);
    ui->styleComboBox->setEnabled(named);
}

void CBookmarkDlg::doCheckColorCombo(int index)
{
    // Only the custom entry opens the chooser; the other entries are read on OK.
    if (index != kCustomColorEntry)
        return;
    const QColor chosen =
        QColorDialog::getColor(ui->colorComboBox->itemData(kCustomColorEntry, Qt::UserRole).value<QColor>(), this);
    // A cancelled chooser keeps the colour the entry had.
    if (chosen.isValid())
        UOrvindaleUtils::SetColorPickerCustomColor(ui->colorComboBox, chosen);
}

void CBookmarkDlg::onAction()
{
    try {
        // Without a working copy or a valid item the choice does nothing.
        if (mWorkDoc.isNull() || !BookmarkIsValid() || mWorkBookmark.isNull() ||
            !host::bookmarkIsValid(mWorkBookmark))
            return;
    } catch (const std::exception&) {
        return;
    }
    const int entry = ui->actionComboBox->currentIndex();
    host::PDAction old;
    try {
        old = host::bookmarkAction(mWorkBookmark);
        if (!IsValidAction(old))
            old = {};
    } catch (const std::exception&) {
        old = {};
    }
    // None detaches and destroys the current action, leaving the working copy without one.
    if (entry == kActionNone) {
        ReplaceWorkAction(old, {});
        return;
    }
    if (entry < 0 || entry >= kActionEntryCount)
        return;
    host::PDAction made;
    try {
        // The two destination entries open their own dialogs on the old action, and their mAction
        // is taken only when accepted.
        if (entry == kActionGoToView) {
            CGotoPageDlg dialog(this, old, mWorkDoc);
            if (dialog.ExecModal() == QDialog::Accepted)
                made = dialog.mAction;
        } else if (entry == kActionGoToRemoteView) {
            CGotoRemoteDlg dialog(this, old, mWorkDoc);
            if (dialog.ExecModal() == QDialog::Accepted)
                made = dialog.mAction;
        } else {
            // Other kinds go to the host's handler, which needs a view of the working document;
            // without one a note is shown and nothing changes.
            host::AVDoc* view = host::docFromPDDoc(mWorkDoc);
            if (!view) {
                host::alertNote(hostaction::kNoViewMessage);
                return;
            }
            const host::ASAtom type = host::atomFromString(kActionKinds[entry]);
            const bool sameKind = !old.isNull() && host::actionSubtype(old) == type;
            host::PDAction edited = sameKind ? old : host::newAction(mWorkDoc, type);
            const bool accepted = hostaction::EditWithHostHandler(type, edited, view);
            // An action of the same kind is edited in place. A new one that
            // was cancelled, or that no editor could fill in, is dropped and
            // the old action stays.
            if (!sameKind) {
                if (accepted)
                    made = edited;
                else
                    host::destroyAction(edited);
            }
        }
    } catch (const std::exception&) {
    }
    // An in-place edit leaves made null, so the action, already on the working copy, is not
    // replaced.
    if (!made.isNull())
        ReplaceWorkAction(old, made);
}

void CBookmarkDlg::ReplaceWorkAction(const host::PDAction& old, const host::PDAction& made)
{
    try {
        if (!old.isNull()) {
            // The old action is detached before it is destroyed, and it is not destroyed when it
            // is the very action being put back.
            host::setBookmarkAction(mWorkBookmark, {});
            if (!(old == made))
                host::destroyAction(old);
        }
        // A null or invalid new action leaves the working copy without any action.
        if (!made.isNull() && host::actionIsValid(made))
            host::setBookmarkAction(mWorkBookmark, made);
    } catch (const std::exception&) {
    }
}

void CBookmarkDlg::KeepPagesAsNumbers()
{
    // Nothing to do when the working copy lives in the bookmark's own document, where every page
    // exists.
    if (mWorkDoc == mBookmarkDoc || mWorkBookmark.isNull())
        return;
    const host::CosObj work = host::bookmarkCosObj(mWorkBookmark);
    const int targetPages = host::pageCount(mBookmarkDoc);
    // Both /Dest and the destination of /A are checked; a /Dest that is a name has no array and is
    // skipped.
    for (const char* key : {"Dest", "A"}) {
        const host::CosObj array = DestinationArray(host::cosDictGet(work, key));
        if (array.isNull() || host::cosArrayLength(array) == 0)
            continue;
        const host::CosObj page = host::cosArrayGet(array, 0);
        if (page.isNull() || host::cosType(page) != host::CosType::Dictionary)
            continue;
        const int number = host::pageNumberOfDict(mWorkDoc, page);
        // Example: with 3 pages in the bookmark's document, a page numbered 3 or higher in the
        // working document becomes that integer; lower numbers keep their page dictionary.
        if (number >= targetPages)
            host::cosArrayPut(array, 0, host::cosNewInteger(host::cosDocOf(mWorkDoc), false, number));
    }
}

void CBookmarkDlg::onOk()
{
    // An invalid bookmark cannot take anything: the dialog closes as
    // cancelled, so that no caller counts it as edited.
    bool written = false;
    try {
        if (BookmarkIsValid()) {
            CAPIBookmark& bookmark = mBookmarkItem->mBookmark;
            if (!mWorkBookmark.isNull()) {
                // Pages are turned into numbers first, so that CopyBookmarkCosObj carries the
                // integers into the bookmark.
                KeepPagesAsNumbers();
                CopyBookmarkCosObj(mWorkBookmark, bookmark.mPDBookmark, mBookmarkDoc, false, true, true, false, false);
            }
            const int entry = ui->colorComboBox->currentIndex();
            int value = UOrvindaleUtils::GetColorPickerColor(entry);
            if (entry == kCustomColorEntry) {
                const QColor custom = ui->colorComboBox->itemData(kCustomColorEntry, Qt::UserRole).value<QColor>();
                value = custom.red() + 256 * custom.green() + 65536 * custom.blue();
            }
            // A negative value is taken as black.
            if (value < 0)
                value = 0;
            // Example: 1193046 gives red 1193046 % 65536 % 256 = 86, green 13398 / 256 = 52 and
            // blue 1193046 / 65536 = 18.
            bookmark.Set_Color(value % 65536 % 256, value % 65536 / 256, value / 65536);
            const int style = ui->styleComboBox->currentIndex();
            // Flags are cleared first, so that choosing plain removes bold and italic.
            bookmark.ClearFlags();
            if (style == 1 || style == 3)
                bookmark.Set_FontBold();
            if (style == 2 || style == 3)
                bookmark.Set_FontItalic();
            host::setBookmarkTitle(bookmark.mPDBookmark, ui->nameLineEdit->text().toStdString());
            written = true;
        }
    } catch (const std::exception&) {
    }
    // Accepted only when every step down to the title ran; an exception part-way closes the dialog
    // as cancelled.
    if (written)
        accept();
    else
        reject();
}
