/*
 * Lets the user change the action of the link in mLinkAnnot. A change in the action list runs
 * doGetLinkAction. Choosing none removes the link's action at once. The two go-to types open a
 * picker, whose cabinet becomes mActionCab and is tagged with the type it was picked for. Every
 * other type is edited by the host's own handler: an existing action of the same type is edited in
 * place, otherwise a new action goes into mAction. The Find Next button runs accept, where
 * doChange builds and sets the final action. The dialog is Accepted only when something changed: a
 * change set, a removal or an in-place edit.
 */
#include "Vezavi/Ui/Properties/CLinkEditDlg.h"

#include <QStandardItemModel>

#include "Libraries/Corvale/Acrobat/HostActionEditing.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Ui/Shared/LinkActionPickers.h"
#include "host/core.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "ui_CLinkEditDlg.h"

namespace {

// The magnification entry that uses the typed zoom; the spin box is enabled only for this entry.
constexpr int kZoomIndex = 1;

// The PDF action type of each entry of the action list.
constexpr const char* kActionTypes[CLinkEditDlg::kActionTypeCount] = {
    "",           "GoTo",     "GoToR",      "GoToE", "Launch", "Thread",    "Named",
    "SetOCGState", "GoTo3DView", "RichMediaExecute", "ImportData", "ResetForm", "SubmitForm",
    "JavaScript", "Movie",    "Sound",      "Rendition", "URI",
};

} // namespace

const char* CLinkEditDlg::ActionTypeName(int index)
{
    // An index out of range gives the empty name of entry 0.
    return index >= 0 && index < kActionTypeCount ? kActionTypes[index] : "";
}

bool CLinkEditDlg::ActionTypeIsEditable(int index, const host::PDDoc& doc)
{
    // No action and the two go-to types are handled by the dialog itself; any later type needs the
    // host to have an editor for it in this document.
    if (index == kActionNone || index == kActionGoToView || index == kActionGoToRemoteView)
        return true;
    return index > kActionGoToRemoteView && index < kActionTypeCount &&
           hostaction::HostCanEdit(ActionTypeName(index), doc);
}

CLinkEditDlg::CLinkEditDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_LinkEditDlg>())
{
    ui->setupUi(this);
    ui->magnificationDoubleSpinBox->setEnabled(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // A type the host has no editor for is listed but cannot be chosen: a
    // link is never given an action nobody can fill in.
    host::AVDoc* front = host::activeDoc();
    const host::PDDoc frontDoc = front ? front->pdDoc() : host::PDDoc();
    // Entries are disabled only when the list uses a standard item model; with any other model,
    // every entry stays selectable.
    if (auto* model = qobject_cast<QStandardItemModel*>(ui->actionComboBox->model()))
        for (int i = 0; i < model->rowCount(); ++i)
            if (QStandardItem* item = model->item(i))
                item->setEnabled(ActionTypeIsEditable(i, frontDoc));
    mAction = std::make_unique<CPDFAction>(front ? front->pdDoc() : host::PDDoc());
    connect(ui->findNextButton, &QPushButton::clicked, this, &CLinkEditDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CLinkEditDlg::reject);
    // Connected after the lists are filled: building the form calls neither.
    connect(ui->actionComboBox, &QComboBox::currentIndexChanged, this, &CLinkEditDlg::doGetLinkAction);
    connect(ui->magnificationComboBox, &QComboBox::currentIndexChanged, this, &CLinkEditDlg::doUpdate);
}

CLinkEditDlg::~CLinkEditDlg() = default;

host::PDDoc CLinkEditDlg::Document() const
{
    // A document set on the dialog wins over the front document.
    if (!mDoc.isNull())
        return mDoc;
    host::AVDoc* front = host::activeDoc();
    return front ? front->pdDoc() : host::PDDoc();
}

void CLinkEditDlg::doUpdate()
{
    ui->magnificationDoubleSpinBox->setEnabled(ui->magnificationComboBox->currentIndex() == kZoomIndex);
}

bool CLinkEditDlg::doGetLinkAction(int)
{
    const host::PDDoc doc = Document();
    if (doc.isNull() || !mLinkAnnot)
        return false;
    const int index = ui->actionComboBox->currentIndex();
    // Removal happens as soon as the entry is chosen, not in accept. A link that already has no
    // action counts as no removal.
    if (index == kActionNone) {
        // The link lets go of its action; the action object itself stays,
        // as other links or bookmarks may share it.
        if (mLinkAnnot->GetAction().isNull())
            return false;
        mActionRemoved = mLinkAnnot->SetAction(host::PDAction());
        return mActionRemoved;
    }
    std::unique_ptr<CActionPickerBase> picker;
    if (index == kActionGoToView)
        picker = std::make_unique<CGetActionGotoDlg>(this, doc);
    else if (index == kActionGoToRemoteView)
        picker = std::make_unique<CGetActionGotoRDlg>(this);
    else
        return EditWithHost(index);
    // The picker opens with the previous pick, if any.
    picker->mActionCab = mActionCab;
    if (picker->ExecModal() != QDialog::Accepted)
        return false;
    // mPickedCab owns the cabinet the picker gave up, and mActionCab points at it.
    mPickedCab = picker->TakeActionCab();
    mActionCab = mPickedCab.get();
    if (mActionCab)
        mActionCab->putInteger(kKWActionType, index == kActionGoToView ? 0 : 1);
    return mActionCab != nullptr;
}

bool CLinkEditDlg::EditWithHost(int index)
{
    const host::PDDoc doc = Document();
    // Reset to a null action first, so a failed or cancelled edit leaves doChange nothing valid to
    // set.
    mAction = std::make_unique<CPDFAction>(host::PDAction());
    host::AVDoc* view = host::docFromPDDoc(doc);
    if (!view) {
        host::alertNote(hostaction::kNoViewMessage);
        return false;
    }
    const host::ASAtom type = host::atomFromString(ActionTypeName(index));
    try {
        const host::PDAction current = mLinkAnnot->GetAction();
        const bool sameType = !current.isNull() && host::actionIsValid(current) && host::actionSubtype(current) == type;
        // An action of the same type is edited where it is, already on the link. Any other type
        // gets a new action in the link's document.
        host::PDAction work = sameType ? current : host::newAction(doc, type);
        const bool accepted = hostaction::EditWithHostHandler(type, work, view);
        if (sameType) {
            // Sticky: an earlier accepted in-place edit still makes accept report a change, even
            // if doChange sets nothing.
            mEditedInPlace = mEditedInPlace || accepted;
            return accepted;
        }
        // A new action the user did not complete is not put on the link.
        if (!accepted) {
            // The new action is destroyed, and mAction keeps the null action set above.
            host::destroyAction(work);
            return false;
        }
        mAction = std::make_unique<CPDFAction>(work);
        return true;
    } catch (const host::HostError&) {
        return false;
    }
}

bool CLinkEditDlg::doChange()
{
    const int index = ui->actionComboBox->currentIndex();
    if (!mLinkAnnot)
        return false;
    try {
        // A target picked for the other go-to type (a page of another
        // file, say) is not this type's target.
        const int pickedFor = mActionCab ? mActionCab->getInteger(kKWActionType, -1) : -1;
        const bool picked = (index == kActionGoToView && pickedFor == 0) ||
                            (index == kActionGoToRemoteView && pickedFor == 1);
        if (picked) {
            // The new destination starts from the current one (its fit and
            // rectangle); it is built in the link's own document, so that a
            // link whose action is missing or broken can be given one.
            const host::PDAction current = mLinkAnnot->GetAction();
            mAction = std::make_unique<CPDFAction>(Document());
            // A missing or broken action, or one that cannot be copied, is replaced by a fresh
            // action in the link's document.
            if (current.isNull() || !host::actionIsValid(current) || !mAction->SetPDAction(current, Document()))
                mAction = std::make_unique<CPDFAction>(Document());
            const int magnification = ui->magnificationComboBox->currentIndex();
            // The spin box holds a percentage, so 150 becomes a zoom of 1.5.
            if (magnification == kZoomIndex)
                mAction->SetZoom(static_cast<float>(ui->magnificationDoubleSpinBox->value() / 100.0));
            // The magnification entry's index is passed as the fit type.
            mAction->SetFitType(magnification);
            const bool named = mActionCab->getBoolean(kKWNamedDest, false);
            const CString name(mActionCab->getString(kKWActionNamedDest, ""));
            const int32_t page = mActionCab->getInteger(kKWActionPageNum, 0);
            bool built = false;
            if (index == kActionGoToView) {
                built = named ? mAction->CreateGoTo(name) : mAction->CreateGoTo(page);
            } else {
                const CString path(mActionCab->getString(kKWDocPathName, ""));
                built = named ? mAction->CreateGoToR(path, name) : mAction->CreateGoToR(path, page);
            }
            if (!built)
                return false;
        } else if (index <= kActionGoToRemoteView || !mAction) {
            return false;
        }
        const host::PDAction prepared = *mAction;
        // Catches the null action left by a failed or cancelled host edit.
        if (prepared.isNull() || !host::actionIsValid(prepared))
            return false;
        return mLinkAnnot->SetAction(prepared);
    } catch (const host::HostError&) {
        return false;
    }
}

void CLinkEditDlg::accept()
{
    // doChange runs first, whatever the other flags say.
    const bool changed = doChange() || mActionRemoved || mEditedInPlace;
    done(changed ? QDialog::Accepted : QDialog::Rejected);
}

void CLinkEditDlg::reject() { done(QDialog::Rejected); }
