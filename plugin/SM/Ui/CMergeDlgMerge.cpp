// The merge button and the control file: merging the list, choosing a
// control file, and running it.
#include <QFileDialog>
#include <QHeaderView>

#include "Services/DialogStartFolder.h"
#include "Platform/CString.h"
#include "SM/Engine/Merge/CControlFileMerge.h"
#include "SM/Ui/CMergeDlg.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeRun.h"
#include "SM/Ui/MergeProgressDialog.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "ui_CMergeDlg.h"

namespace {

// This is the last-visited key of the control-file chooser, kept apart from the keys of the
// add-files and add-folder choosers.
const QString kControlFileKey = QStringLiteral("SM::MergeDialig::AddCF");
// This is the height in pixels of the single summary row shown in control-file mode.
constexpr int kSummaryRowHeight = 50;

} // namespace

// In control-file mode the list is ignored and the control file is run instead. An empty list does
// nothing. Entries are gathered in row order, so the merged pages follow the order shown, and any
// row without an entry is skipped.
void CMergeDlg::doMerge()
{
    if (mControlFileMode) {
        ControlFileMerge();
        return;
    }
    const int rows = mModel->rowCount();
    if (rows == 0)
        return;
    merge::ListMergeOptions options;
    for (int row = 0; row < rows; ++row)
        if (CMergeFile* entry = EntryOfRow(row))
            options.entries.push_back(entry);
    merge::ListResult merged;
    {
        // The progress dialog is scoped so that it closes before the result is looked at.
        MergeProgressDialog job(this);
        merged = merge::RunListMerge(options, job);
    }
    // A stopped run keeps the dialog open with its list, to be mended.
    if (merged.stopped)
        return;
    // The entries' page counts may have changed.
    for (int row = 0; row < rows; ++row)
        if (CMergeFile* entry = EntryOfRow(row))
            mModel->item(row, 1)->setText(QString::fromUtf8(entry->GetDisplayOptions()));
    // After a successful run the merged document is kept for GetDocToOpen, and the dialog closes
    // as accepted.
    mDocToOpen = merged.document;
    accept();
}

// Choosing a control file switches the dialog for good into control-file mode. The list of entries
// gives way to one disabled summary row, and its input and output counts are shown.
void CMergeDlg::doAddCF()
{
    StHostModalState chooserModal;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Open control file"),
                                                      DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation(kControlFileKey)),
                                                      QStringLiteral("Control Files txt(*.txt)"));
    chooserModal.Leave();
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kControlFileKey, path);
    mControlFilePath = path.toUtf8().toStdString();
    // The counts are zeroed before the count is taken, so no figure from an earlier control file
    // is left behind.
    mInputCount = 0;
    mOutputCount = 0;
    const ControlFileCounts counts = CControlFileMerge::CountLines(mControlFilePath);
    mInputCount = counts.inputs;
    mOutputCount = counts.outputs;

    mControlFileMode = true;
    // The entries are freed while the rows that hold them still exist, before clear drops those
    // rows.
    DeleteAllEntries();
    mModel->clear();
    mModel->setColumnCount(1);
    mModel->setHorizontalHeaderItem(0, new QStandardItem(QStringLiteral("Control File")));
    CString summary;
    summary.Format(MergeMessages::kControlFileSummary, mInputCount, mOutputCount);
    mModel->setItem(0, 0, new QStandardItem(QString::fromUtf8(static_cast<const char*>(summary))));
    CTableView* view = mForm->fileListTableView;
    view->setRowHeight(0, kSummaryRowHeight);
    view->verticalHeader()->hide();
    view->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    FitColumns();
    // The view is disabled, so the summary row can be neither selected nor dragged, and it is
    // never taken for a list entry.
    view->setEnabled(false);
    doUpdateDlg();
}

// The run is given the path and the input count taken when the file was chosen. A NothingDone
// outcome leaves everything as it is. Any other outcome stores the input lines actually read. The
// dialog closes only when the last save did not fail.
void CMergeDlg::ControlFileMerge()
{
    merge::ControlFileResult merged;
    {
        MergeProgressDialog job(this);
        merged = merge::RunControlFileMerge({mControlFilePath, mInputCount}, job);
    }
    // Nothing to merge: the dialog stays as it is.
    if (merged.result.outcome == run::Outcome::NothingDone)
        return;
    mInputCount = merged.files.inputLinesRead;
    // A control-file merge never opens a document, so any earlier document is dropped.
    mDocToOpen = {};
    if (!merged.files.lastSaveFailed)
        accept();
}
