// Adding files to the merge list: chosen files, the PDF files of a folder,
// and the entries and rows made of them.
#include <QCoreApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>

#include "Services/DialogStartFolder.h"
#include "SM/Ui/CMergeDlg.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Ui/CMergeOptionsDlg.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeReports.h"
#include "Services/Widgets/UOrvindaleUtilsFileSearch.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "ui_CMergeDlg.h"

namespace {

// Each chooser keeps its own last-visited key, so the file chooser and the folder chooser each
// reopen where they were last left.
const QString kAddFilesKey = QStringLiteral("SM::MergeDlg::AddFiles");
const QString kAddFolderKey = QStringLiteral("SM::MergeDlg::AddFolder");
// Events are let through on the first path and after every this many.
constexpr int kPathsBetweenEvents = 500;

// The progress of adding: no Cancel button, no title-bar buttons.
class AddingProgress : public QProgressDialog {
public:
    // The range is 0 to 100 and the value starts at 1; AddFilesToList later resets the maximum to
    // the path count and the value to 0.
    AddingProgress(const char* label, QWidget* parent)
        : QProgressDialog(QString::fromUtf8(label), QString(), 0, 100, parent, Qt::CustomizeWindowHint)
    {
        setValue(1);
    }
};

} // namespace

// The host modal state is held only while the chooser is open. A cancelled chooser returns an
// empty list, and then neither the list nor the remembered location changes.
void CMergeDlg::doAddFiles()
{
    StHostModalState chooserModal;
    mFilesToAdd = QFileDialog::getOpenFileNames(this, QStringLiteral("Select files to add"),
                                                DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation(kAddFilesKey)),
                                                QStringLiteral("PDF files (*.pdf)"));
    chooserModal.Leave();
    if (mFilesToAdd.isEmpty())
        return;
    // Only the first chosen file is remembered, and its location is where the next chooser opens.
    UOrvindaleUtils::SaveLastVisitedLocation(kAddFilesKey, mFilesToAdd.first());
    AddingProgress progress(MergeMessages::kAddingFiles, this);
    AddFilesToList(&progress);
    doUpdateDlg();
}

// doUpdateDlg runs even when the chooser was cancelled or the folder held no PDF files, so the
// buttons always match the list afterwards.
void CMergeDlg::doAddFolder()
{
    StHostModalState chooserModal;
    const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("Search folder for files"),
                                                             DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation(kAddFolderKey)),
                                                             QFileDialog::ShowDirsOnly);
    chooserModal.Leave();
    if (!folder.isEmpty()) {
        UOrvindaleUtils::SaveLastVisitedLocation(kAddFolderKey, folder);
        AddingProgress progress(MergeMessages::kLookingForFiles, this);
        mFilesToAdd = UOrvindaleUtils::SearchFilesInDir(QDir(folder), {QStringLiteral("pdf")}, false, &progress);
        if (!mFilesToAdd.isEmpty())
            AddFilesToList(&progress);
    }
    doUpdateDlg();
}

// Each pending path becomes one heap CMergeFile. A file that fails Initialize is collected with
// its reason and its entry is deleted, and the batch goes on. A file that passes gets a row whose
// path item carries the entry pointer. The progress may be null. The refused files are reported
// once, after the loop.
void CMergeDlg::AddFilesToList(QProgressDialog* progress)
{
    if (progress) {
        progress->setMaximum(static_cast<int>(mFilesToAdd.size()));
        progress->setLabelText(QString::fromUtf8(MergeMessages::kAddingFiles));
        progress->setValue(0);
    }
    std::vector<MergeReports::RefusedFile> refused;
    for (int i = 0; i < mFilesToAdd.size(); ++i) {
        if (progress)
            progress->setValue(i);
        // With 1200 paths, events are let through at indices 0, 500 and 1000: three times in all.
        if (i % kPathsBetweenEvents == 0)
            QCoreApplication::processEvents();
        const QString& path = mFilesToAdd[i];
        auto* entry = new CMergeFile;
        if (!entry->Initialize(host::ASPathName(path.toUtf8().toStdString()))) {
            refused.push_back({path.toUtf8().toStdString(), entry->WhyRefused()});
            delete entry;
            continue;
        }
        // Only a batch of exactly one file opens the options dialog. Cancelling it deletes the
        // entry and returns at once, with no row and no report.
        if (mFilesToAdd.size() == 1) {
            CMergeOptionsDlg options(entry, this);
            if (options.ExecModal() != QDialog::Accepted) {
                delete entry;
                return;
            }
        }
        auto* pathItem = new QStandardItem(QString::fromUtf8(entry->GetDisplayPath()));
        // The pointer is stored as an integer under kEntryRole on column 0. The row's items hold
        // it but don't own it.
        pathItem->setData(QVariant::fromValue(reinterpret_cast<quintptr>(entry)), kEntryRole);
        mModel->insertRow(mModel->rowCount(), {pathItem, new QStandardItem(QString::fromUtf8(entry->GetDisplayOptions()))});
    }
    if (!refused.empty()) {
        // Each file refused, with why unless it is its security.
        QString failures;
        for (const MergeReports::RefusedFile& file : refused)
            failures += QString::fromStdString(MergeReports::RefusedFileLine(file))
                        + QString::fromUtf8(MergeMessages::kFailedPathSeparator);
        // OK has the reject role and View the accept role. Only View opens the full list of
        // failures, each followed by the separator.
        QMessageBox warning(QMessageBox::Warning, QString::fromUtf8(MergeMessages::kAddFilesTitle),
                            QString::fromStdString(MergeReports::RefusedFilesHeadline(refused)), QMessageBox::NoButton,
                            this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        warning.addButton(QString::fromUtf8(MergeMessages::kOkButton), QMessageBox::RejectRole);
        QPushButton* view = warning.addButton(QString::fromUtf8(MergeMessages::kViewFilesButton), QMessageBox::AcceptRole);
        warning.exec();
        if (warning.clickedButton() == view)
            QMessageBox::information(this, QString::fromUtf8(MergeMessages::kFilesFailedTitle), failures);
    }
    // The columns are fitted to the new rows, and the pending paths are emptied so the next batch
    // starts fresh.
    FitColumns();
    mFilesToAdd.clear();
}
