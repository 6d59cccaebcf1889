/*
 * Shows and edits a contents tree. exec builds the tree with a tree-only contents run, and
 * onRefresh writes the tree's preview pages into a private document that the preview widget draws.
 * The edit slots move QStandardItems within the tree's model, finding the entry through
 * CurrentItem and its parent through ParentOf. Save runs the contents again on the edited tree to
 * write the real pages and leaves the written document in mpResultDoc.
 */
#include "TOC/Ui/CTOCPreviewDlg.h"

#include "ui_CTOCPreviewDlg.h"

#include <QItemSelectionModel>
#include <QMessageBox>
#include <exception>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "TOC/Ui/CEditTOCDlg.h"
#include "TOC/Ui/ContentsNotes.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "Services/UserCommand.h"
#include "TOC/Engine/UTocUtils.h"
#include "host/pd.h"
#include "host/view_documents.h"

CTOCPreviewDlg::CTOCPreviewDlg(QWidget* parent, host::ASCab* cabinet, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    mForm = std::make_unique<Ui_TOCPreviewDlg>();
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mpCabinet = cabinet;
    // Without a cabinet the dialog works on an empty one of its own, which is deleted with the
    // dialog.
    if (!mpCabinet) {
        mpCabinet = new host::ASCab();
        mOwnsCabinet = true;
    }
    mPreviewDoc.CreateNewDoc();
    mForm->previewDrawWidget->SetMapParent(this);
}

CTOCPreviewDlg::~CTOCPreviewDlg()
{
    // The widget is given an empty document before the preview closes, and the tree is released
    // before the owned cabinet.
    mForm->previewDrawWidget->mpPreviewDoc = host::PDDoc();
    mPreviewDoc.CloseDoc();
    mTree.reset();
    if (mOwnsCabinet)
        delete mpCabinet;
}

int CTOCPreviewDlg::exec()
{
    // The tree must exist before the preview is drawn and before the buttons are enabled from the
    // view's current index.
    InitTree();
    onRefresh();
    doUpdate();
    return static_cast<signed char>(QDialog::exec());
}

void CTOCPreviewDlg::InitTree()
{
    ContentsOptions options;
    options.settings = mpCabinet;
    options.treeOnly = true;
    const StUserCommand command;
    run::HostJob job;
    ContentsOutcome outcome = toc::RunContents(options, job);
    mTree = std::move(outcome.tree);
    // On failure mTree stays null and the view gets no model, so every edit slot then finds no
    // entry and does nothing.
    if (mTree)
        mForm->tocTreeView->setModel(mTree->Model());
    else
        QMessageBox::critical(this, "Error", QString::fromStdString(outcome.result.Message()), QMessageBox::Ok);
}

QStandardItem* CTOCPreviewDlg::GetRootObject() const { return mTree ? mTree->Root() : nullptr; }

void CTOCPreviewDlg::removeTocData(QStandardItem* item) { UTocUtils::ReleasePayloads(item); }

void CTOCPreviewDlg::doUpdate()
{
    const bool current = mForm->tocTreeView->currentIndex().isValid();
    // The New button is not in this list, so it stays live without a current entry.
    for (QPushButton* button : {mForm->editButton, mForm->deleteButton, mForm->moveUpButton, mForm->moveDownButton,
                                mForm->levelUpButton, mForm->levelDownButton})
        button->setEnabled(current);
}

void CTOCPreviewDlg::onRefresh()
{
    QStandardItem* root = GetRootObject();
    // Each refresh empties the preview document and lays out the edited tree again. The widget is
    // handed the document and repainted only when the run succeeds.
    if (!root || mPreviewDoc.GetPageCount() < 0)
        return;
    mPreviewDoc.DeleteAllPages();
    ContentsOptions options;
    options.settings = mpCabinet;
    options.tree = mTree.get();
    options.into = &mPreviewDoc;
    const StUserCommand command;
    run::HostJob job;
    if (toc::RunContents(options, job).result.Done()) {
        mForm->previewDrawWidget->mpPreviewDoc = mPreviewDoc;
        mForm->previewDrawWidget->repaint();
    }
}

bool CTOCPreviewDlg::RunEntryEditor(QStandardItem* item)
{
    auto editor = std::make_unique<CEditTOCDlg>(this, item);
    StHostModalState modal;
    editor->setModal(true);
    const bool accepted = editor->exec() == QDialog::Accepted;
    modal.Leave();
    return accepted;
}

void CTOCPreviewDlg::onNew()
{
    if (!mTree)
        return;
    QStandardItemModel* model = mTree->Model();
    // The new entry goes right after the current one, at its level.
    QStandardItem* current = CurrentItem();
    QStandardItem* parent = current ? ParentOf(current) : model->invisibleRootItem();
    // Example: with the current entry at row 3, the new one goes in at row 4 of the same parent.
    // With no current entry it goes first, or last when the top level already has rows.
    int row = current ? current->row() : -1;
    auto* item = new QStandardItem;
    UTocUtils::SetData(item, new CTocData);
    // A cancelled entry is never inserted, so its payload is released and the item deleted here.
    if (!RunEntryEditor(item)) {
        UTocUtils::ReleasePayloads(item);
        delete item;
        return;
    }
    if (!CurrentItem() && model->invisibleRootItem()->rowCount() > 0)
        row = parent->rowCount() - 1;
    parent->insertRow(row + 1, item);
}

void CTOCPreviewDlg::onEdit()
{
    if (QStandardItem* item = CurrentItem())
        RunEntryEditor(item);
}

QStandardItem* CTOCPreviewDlg::CurrentItem() const
{
    // Also null when the view shows another model or none, as after a failed tree build.
    if (!mTree || mForm->tocTreeView->model() != mTree->Model())
        return nullptr;
    const QModelIndex index = mForm->tocTreeView->currentIndex();
    return index.isValid() ? mTree->Model()->itemFromIndex(index) : nullptr;
}

QStandardItem* CTOCPreviewDlg::ParentOf(QStandardItem* item) const
{
    return item->parent() ? item->parent() : mTree->Model()->invisibleRootItem();
}

void CTOCPreviewDlg::MakeCurrent(QStandardItem* item) { mForm->tocTreeView->setCurrentIndex(item->index()); }

void CTOCPreviewDlg::GetSelectedChildren(QModelIndex index)
{
    QItemSelectionModel* selection = mForm->tocTreeView->selectionModel();
    const QAbstractItemModel* model = mForm->tocTreeView->model();
    // Walks depth first over column 0, a parent before its children, so mSelection lists the
    // entries in display order.
    for (int row = 0; row < model->rowCount(index); ++row) {
        const QModelIndex child = model->index(row, 0, index);
        if (selection->isSelected(child))
            mSelection.append(child);
        if (model->hasChildren(child))
            GetSelectedChildren(child);
    }
}

QList<QModelIndex> CTOCPreviewDlg::GetEntriesSelection()
{
    mSelection.clear();
    if (mForm->tocTreeView->model() && mForm->tocTreeView->selectionModel())
        GetSelectedChildren(QModelIndex());
    return mSelection;
}

void CTOCPreviewDlg::onDelete()
{
    const QList<QModelIndex> selected = GetEntriesSelection();
    if (selected.isEmpty() || !mTree)
        return;
    QStandardItemModel* model = mTree->Model();
    // The plural question is asked when the first selected entry has children.
    const bool branch = model->itemFromIndex(selected.first())->hasChildren();
    if (QMessageBox::question(this, "Delete Entries", branch ? kDeleteEntries : kDeleteEntry,
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    // From the end, so that the rows still listed stay where they are.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        // Going backwards also removes selected children before their parent. An index that no
        // longer yields an item is skipped.
        QStandardItem* item = model->itemFromIndex(*it);
        if (!item)
            continue;
        // The payloads are released first because removeRow destroys the item.
        removeTocData(item);
        ParentOf(item)->removeRow(item->row());
    }
}

void CTOCPreviewDlg::onMoveUp()
{
    QStandardItem* item = CurrentItem();
    if (!item)
        return;
    QStandardItem* parent = ParentOf(item);
    const int row = item->row();
    if (row > 0)
        parent->insertRow(row - 1, parent->takeRow(row));
    // The item's index has changed, so it is made current again, and a repeated click moves it
    // further.
    MakeCurrent(item);
}

void CTOCPreviewDlg::onMoveDown()
{
    QStandardItem* item = CurrentItem();
    if (!item)
        return;
    QStandardItem* parent = ParentOf(item);
    const int row = item->row();
    // Taking row r leaves its next sibling at r, so inserting at r + 1 puts the item after it: A B
    // C with A moved gives B A C.
    if (row < parent->rowCount() - 1)
        parent->insertRow(row + 1, parent->takeRow(row));
    MakeCurrent(item);
}

void CTOCPreviewDlg::onMoveLevelUp()
{
    QStandardItem* item = CurrentItem();
    if (!item || !item->parent())
        return;
    QStandardItem* parent = item->parent();
    QStandardItem* grand = ParentOf(parent);
    // The item, with its children, leaves its parent and goes in just before it. B under A becomes
    // a sibling at A's former row, and A moves one row lower.
    grand->insertRow(parent->row(), parent->takeRow(item->row()));
    MakeCurrent(item);
}

void CTOCPreviewDlg::onMoveLevelDown()
{
    QStandardItem* item = CurrentItem();
    if (!item)
        return;
    QStandardItem* parent = ParentOf(item);
    const int row = item->row();
    if (row >= parent->rowCount() - 1)
        return;
    QStandardItem* next = parent->child(row + 1);
    // The item becomes the first child of its next sibling, so A B C with A moved gives B, holding
    // A, then C. The last sibling has no next sibling and stays where it is.
    next->insertRow(0, parent->takeRow(row));
    MakeCurrent(item);
}

bool CTOCPreviewDlg::Save()
{
    mpResultDoc = nullptr;
    // With no tree there is nothing to write; returning true lets OK close with mpResultDoc null.
    if (!GetRootObject())
        return true;
    ContentsOptions options;
    options.settings = mpCabinet;
    options.tree = mTree.get();
    const StUserCommand command;
    run::HostJob job;
    ContentsOutcome outcome = toc::RunContents(options, job);
    if (outcome.result.Done()) {
        // The written document is released into mpResultDoc, and this dialog does not delete it.
        mpResultDoc = outcome.document.release();
        toc::ShowContentsNotes(outcome.result);
        return true;
    }
    QMessageBox::critical(this, "Error", QString::fromStdString(outcome.result.Message()), QMessageBox::Ok);
    return false;
}

void CTOCPreviewDlg::accept()
{
    // A build that wrote nothing keeps the preview open with the edited
    // tree, as the build dialog stays open after a failed build.
    if (!Save())
        return;
    QDialog::accept();
}

void CTOCPreviewDlg::reject() { QDialog::reject(); }
