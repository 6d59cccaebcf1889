/*
 * Implements the merge dialog's file list. It uses a two-column model of path and options, and
 * each first-column item holds a pointer to a heap CMergeFile under kEntryRole. The dialog owns
 * those entries and deletes them when rows are removed, when the list is cleared and when the
 * dialog is destroyed, so code that takes rows out must delete their entries first. While
 * mControlFileMode is set, Merge is enabled whatever the row count, moving is disabled, and Remove
 * clears the whole list and leaves that mode. doUpdateDlg follows changes to the rows so the
 * buttons match the list.
 */
#include "SM/Ui/CMergeDlg.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "Services/CReportsSystem.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Ui/CMergeOptionsDlg.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Ui/MergeResources.h"
#include "ui_CMergeDlg.h"

// Zero rows, two columns and no parent; the destructor deletes the model.
CMergeDlg::Model::Model() : QStandardItemModel(0, 2, nullptr) {}

Qt::ItemFlags CMergeDlg::Model::flags(const QModelIndex& index) const
{
    // Rows can be selected and dragged but not dropped onto. Only an invalid index, the space
    // outside items, accepts drops.
    if (index.isValid())
        return Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled;
    return Qt::ItemIsDropEnabled;
}

CMergeDlg::CMergeDlg(QWidget* parent, Qt::WindowFlags flags) : CHostModalDlg(parent, flags), mModel(new Model), mForm(std::make_unique<Ui_MergeDlg>())
{
    RegisterMergeResources();
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mForm->fileListTableView->setModel(mModel);
    ShowListColumns();

    connect(mForm->mergeBtn, &QPushButton::clicked, this, &CMergeDlg::doMerge);
    connect(mForm->cancelBtn, &QPushButton::clicked, this, &CMergeDlg::reject);
    connect(mForm->addFilesBtn, &QPushButton::clicked, this, &CMergeDlg::doAddFiles);
    connect(mForm->addFolderBtn, &QPushButton::clicked, this, &CMergeDlg::doAddFolder);
    connect(mForm->controlFileBtn, &QPushButton::clicked, this, &CMergeDlg::doAddCF);
    connect(mForm->moveUpBtn, &QPushButton::clicked, this, &CMergeDlg::doMoveUp);
    connect(mForm->moveDownBtn, &QPushButton::clicked, this, &CMergeDlg::doMoveDown);
    connect(mForm->editBtn, &QPushButton::clicked, this, &CMergeDlg::doEdit);
    connect(mForm->removeBtn, &QPushButton::clicked, this, &CMergeDlg::doRemove);

    doUpdateDlg();
    Log("Started");
}

CMergeDlg::~CMergeDlg()
{
    // Entries are deleted before the model, because EntryOfRow reads their pointers from it.
    DeleteAllEntries();
    delete mModel;
}

void CMergeDlg::Log(const char* text)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo(QString::fromUtf8(MergeMessages::kLogCategory), QString::fromUtf8(text)));
}

CMergeFile* CMergeDlg::EntryOfRow(int row) const
{
    const QStandardItem* item = mModel->item(row, 0);
    // The pointer is stored as a quintptr and cast back. A row with no first-column item gives
    // null.
    return item ? reinterpret_cast<CMergeFile*>(item->data(kEntryRole).value<quintptr>()) : nullptr;
}

void CMergeDlg::DeleteAllEntries()
{
    for (int row = 0; row < mModel->rowCount(); ++row)
        delete EntryOfRow(row);
}

void CMergeDlg::ShowListColumns()
{
    mModel->setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("File Path")));
    mModel->setHorizontalHeaderItem(1, new QStandardItem(QStringLiteral("Options")));
    mForm->fileListTableView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
}

void CMergeDlg::FitColumns()
{
    CTableView* view = mForm->fileListTableView;
    view->hide();
    view->resizeColumnsToContents();
    view->show();
}

void CMergeDlg::doUpdateDlg()
{
    const int rows = mModel->rowCount();
    // With one file row, Merge stays disabled with a tooltip. In control-file mode it is enabled
    // even with no rows.
    const bool canMerge = mControlFileMode || rows >= 2;
    mForm->mergeBtn->setEnabled(canMerge);
    // A disabled Merge says what it waits for.
    mForm->mergeBtn->setToolTip(canMerge ? QString() : QString::fromUtf8(MergeMessages::kMergeNeedsTwoFiles));
    mForm->editBtn->setEnabled(rows >= 1);
    mForm->removeBtn->setEnabled(rows >= 1);
    // Moving needs a second row to move past.
    mForm->moveUpBtn->setEnabled(!mControlFileMode && rows >= 2);
    mForm->moveDownBtn->setEnabled(!mControlFileMode && rows >= 2);
}

QList<QModelIndex> CMergeDlg::GetEntriesSelection() const
{
    QList<QModelIndex> selected;
    const QItemSelectionModel* selection = mForm->fileListTableView->selectionModel();
    for (int row = 0; row < mModel->rowCount(); ++row) {
        const QModelIndex index = mModel->index(row, 0);
        if (selection->isSelected(index))
            selected.append(index);
    }
    return selected;
}

void CMergeDlg::MoveCurrentRow(int step)
{
    CTableView* view = mForm->fileListTableView;
    const int row = view->currentIndex().row();
    const int target = row + step;
    // Moving up from row 0 gives a target of -1, and nothing happens; the same holds for moving
    // down past the last row.
    if (row < 0 || target < 0 || target >= mModel->rowCount())
        return;
    // takeRow takes the items of both columns, so the entry pointer moves with its row and is not
    // deleted.
    const QList<QStandardItem*> items = mModel->takeRow(row);
    mModel->insertRow(target, items);
    view->setCurrentIndex(mModel->index(target, 0));
}

void CMergeDlg::doMoveUp() { MoveCurrentRow(-1); }

void CMergeDlg::doMoveDown() { MoveCurrentRow(1); }

void CMergeDlg::doEdit()
{
    const int row = mForm->fileListTableView->currentIndex().row();
    CMergeFile* entry = row < 0 ? nullptr : EntryOfRow(row);
    if (!entry)
        return;
    {
        // The options dialog is scoped so that it is gone before the row's text is refreshed.
        CMergeOptionsDlg options(entry, this);
        options.ExecModal();
    }
    // Column 1 shows the entry's summary of options as changed in the dialog.
    mModel->item(row, 1)->setText(QString::fromUtf8(entry->GetDisplayOptions()));
    FitColumns();
}

void CMergeDlg::doRemove()
{
    CTableView* view = mForm->fileListTableView;
    if (mControlFileMode) {
        // clear() also drops the headers and the column count, so both are restored below.
        DeleteAllEntries();
        mModel->clear();
        mModel->setColumnCount(2);
        ShowListColumns();
        view->verticalHeader()->show();
        view->setEnabled(true);
        mControlFileMode = false;
        doUpdateDlg();
        return;
    }
    const QList<QModelIndex> selected = GetEntriesSelection();
    // Remove is enabled by the row count: with rows but no selection there
    // is nothing to remove.
    if (selected.isEmpty())
        return;
    const int firstRow = selected.first().row();
    for (int i = 0; i < selected.size(); ++i) {
        // Selected rows are gathered in ascending order, and each removal shifts later rows up by
        // one. With rows 1 and 3 selected, the second pass removes 3-1=2.
        const int row = selected[i].row() - i;
        delete EntryOfRow(row);
        mModel->removeRow(row);
    }
    const QModelIndex next = mModel->index(firstRow, 0);
    // The current row becomes the one that took the first removed row's place, or the last row if
    // the removal took the end. An empty model gives an invalid index.
    view->setCurrentIndex(next.isValid() ? next : mModel->index(mModel->rowCount() - 1, 0));
    doUpdateDlg();
}

void CMergeDlg::accept()
{
    Log("Finished with Accept");
    CHostModalDlg::accept();
}

void CMergeDlg::reject()
{
    Log("Finished with Reject");
    CHostModalDlg::reject();
}
