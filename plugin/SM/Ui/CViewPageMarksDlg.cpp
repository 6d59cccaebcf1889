/*
 * Lists page-mark entries, one row each, and lets them be edited or deleted in place. The caller
 * owns the PageMarkEntries list. Row n of the model and entry n of the list describe the same
 * mark, and every change is made to both at the same index. An entry holds the mark's kValueCount
 * values, then its page, its page count and the list text; Make builds that layout and RecordOf
 * reads it back. Editing and deleting need the front document to pass the mark permission test.
 * Changes go straight into the caller's list, and accept and reject only log.
 */
#include "SM/Ui/CViewPageMarksDlg.h"
#include "SM/Ui/USMCallbacks.h"

#include <QStandardItemModel>
#include <algorithm>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/Ui/CAddPageMarkDlg.h"
#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/PageMarkLog.h"
#include "host/view_documents.h"
#include "ui_CAddPageMarkDlg.h"
#include "ui_CViewPageMarksDlg.h"

namespace pagemark::entry {

// For ("a.pdf", 3, "Intro") this gives "[a.pdf] Page 3 - [Intro]".
QString ListText(const QString& fileName, int page, const QString& title)
{
    return QStringLiteral("[") + fileName + QStringLiteral("] Page ") + QString::number(page) + QStringLiteral(" - [")
           + title + QStringLiteral("]");
}

// The order appended here, values, page, page count and then list text, is what kPage, kPageCount
// and kListText index into.
PageMarkEntry Make(const Record& mark, int pageCount)
{
    PageMarkEntry entry;
    for (const std::string& value : mark.values)
        entry << QString::fromStdString(value);
    entry << mark.page << pageCount
          << ListText(QString::fromStdString(mark.values[FileName]), mark.page,
                      QString::fromStdString(mark.values[Title]));
    return entry;
}

// Only the page and the first kValueCount values are read back. The page count and the list text
// are not part of a Record.
Record RecordOf(const PageMarkEntry& entry)
{
    Record mark;
    mark.page = entry.value(kPage).toInt();
    for (int i = 0; i < kValueCount; ++i)
        mark.values[i] = entry.value(i).toString().toStdString();
    return mark;
}

} // namespace pagemark::entry

namespace {

QList<QModelIndex> SortedByRow(QList<QModelIndex> rows)
{
    // This sorts the indexes by row in ascending order, which the deleting loop depends on.
    std::sort(rows.begin(), rows.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    return rows;
}

} // namespace

CViewPageMarksDlg::CViewPageMarksDlg(PageMarkEntries* entries, QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_ViewPageMarksDlg>()),
      mModel(new QStandardItemModel(0, 1, this))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mModel->setHorizontalHeaderLabels({QStringLiteral("Page Marks")});
    ui->pageMarksTreeView->setModel(mModel);
    connect(ui->pageMarksTreeView, &QTreeView::clicked, this, &CViewPageMarksDlg::doUpdateDlg);
    connect(ui->okBtn, &QPushButton::clicked, this, &CViewPageMarksDlg::accept);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &CViewPageMarksDlg::reject);
    connect(ui->editBtn, &QPushButton::clicked, this, &CViewPageMarksDlg::doEditPageMark);
    connect(ui->deleteBtn, &QPushButton::clicked, this, &CViewPageMarksDlg::doDeletePageMark);
    AddEntries(entries);
    doUpdateDlg();
    pagemark::log::Write(pagemark::log::kViewer, pagemark::log::kStarted);
}

CViewPageMarksDlg::~CViewPageMarksDlg() = default;

// Rows are appended in list order, so each row number equals its entry's index in the list.
void CViewPageMarksDlg::AddEntries(PageMarkEntries* entries)
{
    mEntries = entries;
    for (const PageMarkEntry& entry : *entries)
        mModel->appendRow(new QStandardItem(entry.value(pagemark::entry::kListText).toString()));
}

QList<QModelIndex> CViewPageMarksDlg::GetEntriesSelection() const
{
    QList<QModelIndex> selected;
    const QItemSelectionModel* selection = ui->pageMarksTreeView->selectionModel();
    // Rows are walked from the top, and only column 0 is tested, so each selected row appears
    // once, in row order.
    for (int row = 0; row < mModel->rowCount(); ++row) {
        const QModelIndex index = mModel->index(row, 0);
        if (selection->isSelected(index))
            selected << index;
    }
    return selected;
}

void CViewPageMarksDlg::doUpdateDlg()
{
    const bool selected = ui->pageMarksTreeView->selectionModel()->hasSelection();
    ui->editBtn->setEnabled(selected);
    ui->deleteBtn->setEnabled(selected);
}

bool CViewPageMarksDlg::MayChangeMarks() const
{
    // There is no front document, or it fails the permission test, then the answer is false and
    // edit and delete do nothing.
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    const host::AVDoc* front = host::activeDoc();
    return front && USMCallbacks::PassesMarkPermissionTest(front->pdDoc());
}

void CViewPageMarksDlg::doEditPageMark()
{
    if (!MayChangeMarks())
        return;
    using namespace pagemark::entry;
    // Each selected mark opens its own edit dialog in turn. Cancelling one skips only that mark.
    for (const QModelIndex& index : SortedByRow(GetEntriesSelection())) {
        const int row = index.row();
        PageMarkEntry& entry = (*mEntries)[row];
        CAddPageMarkDlg dialog(this);
        dialog.setWindowTitle(QStringLiteral("Edit Page Mark"));
        // The fields are listed in the order of the mark values, so field i is filled from, and
        // written back to, value i.
        QLineEdit* fields[pagemark::kValueCount] = {dialog.ui->filenameLineEdit, dialog.ui->titleLineEdit,
                                                     dialog.ui->subjectLineEdit, dialog.ui->authorLineEdit,
                                                     dialog.ui->keywordsLineEdit};
        for (int i = 0; i < pagemark::kValueCount; ++i)
            fields[i]->setText(entry.value(i).toString());
        dialog.SetPages(entry.value(kPage).toInt(), entry.value(kPageCount).toInt());
        if (dialog.ExecModal() != QDialog::Accepted)
            continue;
        PageMarkEntry changed;
        for (QLineEdit* field : fields)
            changed << field->text();
        // The page and page count are kept unchanged. The list text is rebuilt from the edited
        // file name and title, so the row's text matches the entry.
        changed << entry.value(kPage) << entry.value(kPageCount)
                << ListText(fields[pagemark::FileName]->text(), entry.value(kPage).toInt(),
                            fields[pagemark::Title]->text());
        entry = changed;
        mModel->item(row)->setText(changed.value(kListText).toString());
    }
}

void CViewPageMarksDlg::doDeletePageMark()
{
    if (!MayChangeMarks())
        return;
    QList<int> rows;
    for (const QModelIndex& index : SortedByRow(GetEntriesSelection()))
        rows << index.row();
    // Each removal moves the rows after it up by one.
    for (int k = 0; k < rows.size(); ++k) {
        // With the selected rows 2, 5 and 7, the removals happen at 2, 4 and 5. The same index is
        // removed from both the model and the list, which keeps them aligned.
        mModel->removeRow(rows[k] - k);
        mEntries->removeAt(rows[k] - k);
    }
}

void CViewPageMarksDlg::accept()
{
    // Any edits and deletions are already in the caller's list by now. Accepting only logs and
    // closes.
    pagemark::log::Write(pagemark::log::kViewer, pagemark::log::kAccepted);
    CHostModalDlg::accept();
}

void CViewPageMarksDlg::reject()
{
    // Cancelling does not undo changes already made to the caller's list. It only logs and closes.
    pagemark::log::Write(pagemark::log::kViewer, pagemark::log::kRejected);
    CHostModalDlg::reject();
}
