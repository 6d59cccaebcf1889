/*
 * A modal dialog that edits the action of one link annotation, kept in mLinkAnnot. Choosing an
 * action type in the combo box does one of two things: None strips the link's action at once, and
 * the two go-to types open a picker whose settings cabinet is kept in mActionCab. On accept,
 * doChange builds a go-to or go-to-remote action from that cabinet and the magnification settings,
 * starting from the link's current action, and stores it in the link. The dialog ends Accepted if
 * that worked or an earlier removal did; without mLinkAnnot both steps return false.
 */
#include "Vezavi/CLinkEditDlg.h"

#include <QStandardItemModel>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"
#include "Vezavi/Keywords/LinkCreationKeys.h"
#include "Vezavi/LinkActionPickers.h"
#include "host/core.h"
#include "host/view_documents.h"
#include "ui_CLinkEditDlg.h"

namespace {

// The magnification entry whose zoom comes from the spin box; doChange also passes the combo index
// itself to SetFitType.
constexpr int kZoomIndex = 1;

} // namespace

bool CLinkEditDlg::ActionTypeIsEditable(int index)
{
    // The indexes follow the combo box's row order, so the editable rows are None, Go To View and
    // Go To Remote View.
    return index == kActionNone || index == kActionGoToView || index == kActionGoToRemoteView;
}

CLinkEditDlg::CLinkEditDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_LinkEditDlg>())
{
    ui->setupUi(this);
    // doUpdate runs only when the magnification combo changes, so the spin box stays disabled
    // until kZoomIndex is chosen there.
    ui->magnificationDoubleSpinBox->setEnabled(false);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The other action types would need an action editor of the host's own,
    // and the host offers none: they are listed but cannot be chosen.
    if (auto* model = qobject_cast<QStandardItemModel*>(ui->actionComboBox->model()))
        for (int i = 0; i < model->rowCount(); ++i)
            if (QStandardItem* item = model->item(i))
                item->setEnabled(ActionTypeIsEditable(i));
    host::AVDoc* front = host::activeDoc();
    // Built for the front document, or for a null document when none is open; doChange replaces it
    // before building.
    mAction = std::make_unique<CPDFAction>(front ? front->pdDoc() : host::PDDoc());
    // findNextButton runs accept, which is where doChange builds and stores the action.
    connect(ui->findNextButton, &QPushButton::clicked, this, &CLinkEditDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CLinkEditDlg::reject);
    // Connected after the lists are filled: building the form calls neither.
    connect(ui->actionComboBox, &QComboBox::currentIndexChanged, this, &CLinkEditDlg::doGetLinkAction);
    connect(ui->magnificationComboBox, &QComboBox::currentIndexChanged, this, &CLinkEditDlg::doUpdate);
}

CLinkEditDlg::~CLinkEditDlg() = default;

host::PDDoc CLinkEditDlg::Document() const
{
    // A set mDoc wins over whichever document is active.
    if (!mDoc.isNull())
        return mDoc;
    host::AVDoc* front = host::activeDoc();
    return front ? front->pdDoc() : host::PDDoc();
}

void CLinkEditDlg::doUpdate()
{
    ui->magnificationDoubleSpinBox->setEnabled(ui->magnificationComboBox->currentIndex() == kZoomIndex);
}

// The index argument is ignored in favour of the combo's current index. Answers true when the link
// lost its action or a cabinet was picked.
bool CLinkEditDlg::doGetLinkAction(int)
{
    const host::PDDoc doc = Document();
    if (doc.isNull() || !mLinkAnnot)
        return false;
    const int index = ui->actionComboBox->currentIndex();
    if (index == kActionNone) {
        // The link lets go of its action; the action object itself stays,
        // as other links or bookmarks may share it.
        if (mLinkAnnot->GetAction().isNull())
            return false;
        // mActionRemoved lets accept end Accepted even though doChange returns false for None.
        mActionRemoved = mLinkAnnot->SetAction(host::PDAction());
        return mActionRemoved;
    }
    std::unique_ptr<CActionPickerBase> picker;
    if (index == kActionGoToView)
        picker = std::make_unique<CGetActionGotoDlg>(this, doc);
    else if (index == kActionGoToRemoteView)
        picker = std::make_unique<CGetActionGotoRDlg>(this);
    else
        return false;
    // The picker is handed the cabinet of the previous pick, if there was one.
    picker->mActionCab = mActionCab;
    if (picker->ExecModal() != QDialog::Accepted)
        return false;
    // mPickedCab owns the new cabinet and mActionCab points into it; a picker that yields none
    // leaves mActionCab null, so doChange builds nothing.
    mPickedCab = picker->TakeActionCab();
    mActionCab = mPickedCab.get();
    if (mActionCab)
        mActionCab->putInteger(kKWActionType, index == kActionGoToView ? 0 : 1);
    return mActionCab != nullptr;
}

bool CLinkEditDlg::doChange()
{
    const int index = ui->actionComboBox->currentIndex();
    if (!mLinkAnnot)
        return false;
    try {
        if ((index == kActionGoToView || index == kActionGoToRemoteView) && mActionCab) {
            // The new destination starts from the current one (its fit and
            // rectangle); it is built in the link's own document, so that a
            // link whose action is missing or broken can be given one.
            const host::PDAction current = mLinkAnnot->GetAction();
            mAction = std::make_unique<CPDFAction>(Document());
            // The first construction is kept only when the current action loads; a null, invalid
            // or unloadable action gives a fresh one.
            if (current.isNull() || !host::actionIsValid(current) || !mAction->SetPDAction(current, Document()))
                mAction = std::make_unique<CPDFAction>(Document());
            const int magnification = ui->magnificationComboBox->currentIndex();
            if (magnification == kZoomIndex)
                mAction->SetZoom(static_cast<float>(ui->magnificationDoubleSpinBox->value() / 100.0));
            mAction->SetFitType(magnification);
            const bool named = mActionCab->getBoolean(kKWNamedDest, false);
            const CString name(mActionCab->getString(kKWActionNamedDest, ""));
            // Without the named flag, the cabinet's page number is used, 0 when absent.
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
        } else {
            return false;
        }
        // The built action is checked again before it is set; a HostError anywhere in these steps
        // counts as a failed change.
        const host::PDAction prepared = *mAction;
        if (prepared.isNull() || !host::actionIsValid(prepared))
            return false;
        return mLinkAnnot->SetAction(prepared);
    } catch (const host::HostError&) {
        return false;
    }
}

void CLinkEditDlg::accept()
{
    // doChange runs first, so a removal followed by a new pick still stores the new action.
    const bool changed = doChange() || mActionRemoved;
    done(changed ? QDialog::Accepted : QDialog::Rejected);
}

void CLinkEditDlg::reject() { done(QDialog::Rejected); }
