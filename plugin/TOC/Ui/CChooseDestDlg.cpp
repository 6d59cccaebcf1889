#include "TOC/Ui/CChooseDestDlg.h"

#include "ui_CChooseDestDlg.h"

#include <QListWidgetItem>
#include <exception>

#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Libraries/Pdf/Pdf/CPDFNameTree.h"
#include "host/view_cursors.h"

namespace {
// Each row keeps the name's own bytes, which its text may not render
// exactly.
constexpr int kNameBytesRole = Qt::UserRole;
} // namespace

CChooseDestDlg::CChooseDestDlg(QWidget* parent, const host::PDDoc& doc, CString name, Qt::WindowFlags flags)
    : QDialog(parent, flags), mForm(std::make_unique<Ui_ChooseDestDlg>()), mPDDoc(doc), mNamedDest(name)
{
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // OK needs a name to pick; a list that is empty or was cut short by an
    // error has no current row.
    connect(mForm->destinationListWidget, &QListWidget::currentRowChanged, this,
            [this](int row) { mForm->okButton->setEnabled(row >= 0); });
    mForm->okButton->setEnabled(false);
    LoadNamedDestToList();
}

CChooseDestDlg::~CChooseDestDlg() = default;

void CChooseDestDlg::LoadNamedDestToList()
{
    QListWidget* list = mForm->destinationListWidget;
    list->clear();
    if (mPDDoc.isNull())
        return;
    // The shared name table is read right after this tree's own load.
    CPDFNameTree tree(mPDDoc);
    if (!tree.IsValid() || !tree.Load())
        return;
    const int32_t count = tree.GetCount();
    UProgressMonitor::StartProcess(host::standardCursor(host::cursors::Busy), count);
    try {
        for (int32_t i = 0; i < count; ++i) {
            UProgressMonitor::UpdateProgress(i);
            const CString name = tree.GetNameByIndex(i);
            const QByteArray bytes(static_cast<const char*>(name), static_cast<qsizetype>(name.GetLength()));
            auto* row = new QListWidgetItem(QString::fromUtf8(bytes));
            row->setData(kNameBytesRole, bytes);
            list->addItem(row);
        }
        if (list->count() > 0)
            list->setCurrentRow(0);
    } catch (const std::exception&) {
    }
    UProgressMonitor::EndProcess();
}

void CChooseDestDlg::Save()
{
    const QListWidgetItem* row = mForm->destinationListWidget->currentItem();
    if (!row)
        return;
    const QByteArray bytes = row->data(kNameBytesRole).toByteArray();
    mNamedDest = CString(bytes.constData());
}

void CChooseDestDlg::doUpdate() {}

void CChooseDestDlg::accept()
{
    Save();
    QDialog::accept();
}

void CChooseDestDlg::reject() { QDialog::reject(); }
