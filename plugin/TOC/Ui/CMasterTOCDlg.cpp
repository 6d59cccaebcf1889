/*
 * Holds the files of a several-files contents as the rows of a list widget. The constructor reads
 * them from the cabinet. The add slots append paths from a file picker, a folder search or a
 * control file, and the move and sort slots reorder rows. Save writes the rows back as a count and
 * indexed path keys. Row order is the only order kept, and duplicate paths are not merged.
 */
#include "TOC/Ui/CMasterTOCDlg.h"

#include "ui_CMasterTOCDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QProgressDialog>

#include "Services/Widgets/CCSVFile.h"
#include "TOC/Engine/CMasterTocComparator.h"
#include "TOC/Ui/CSortOptionsDlg.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Engine/UTocUtils.h"
#include "Services/Widgets/UOrvindaleUtilsFileSearch.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsLastVisited.h"

CMasterTOCDlg::CMasterTOCDlg(QWidget* parent, host::ASCab* cabinet, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), mForm(std::make_unique<Ui_MasterTOCDlg>()), mCabinet(cabinet)
{
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mForm->fileListWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Without a cabinet the list starts empty and Save writes nothing.
    if (!mCabinet)
        return;
    // A missing path key adds no entry and leaves no gap.
    const int count = mCabinet->getInteger(toc::kBuildFilesCount, 0);
    for (int n = 0; n < count; ++n)
        if (const char* path = mCabinet->getString(
                static_cast<const char*>(UTocUtils::GetKeyStr(toc::kBuildFilePath, n))))
            mForm->fileListWidget->addItem(QString::fromUtf8(path));
}

CMasterTOCDlg::~CMasterTOCDlg() = default;

QStringList CMasterTOCDlg::Files() const
{
    QStringList files;
    for (int row = 0; row < mForm->fileListWidget->count(); ++row)
        files.append(mForm->fileListWidget->item(row)->text());
    return files;
}

// Appends after the last row, with no check for paths already listed.
void CMasterTOCDlg::Append(const QStringList& paths) { mForm->fileListWidget->addItems(paths); }

void CMasterTOCDlg::doUpdate()
{
    // The three buttons need a current row; moving an end row past its end is refused by the move
    // slots themselves.
    const bool current = mForm->fileListWidget->currentItem() != nullptr;
    mForm->removeButton->setEnabled(current);
    mForm->moveUpButton->setEnabled(current);
    mForm->moveDownButton->setEnabled(current);
}

void CMasterTOCDlg::onAddFiles()
{
    const QStringList paths = QFileDialog::getOpenFileNames(this, "Select one or more files to open",
                                                            UOrvindaleUtils::GetLastVisitedLocation(kAddFilesKey),
                                                            "PDF files (*.pdf)");
    if (paths.isEmpty())
        return;
    Append(paths);
    // Only the first chosen path is remembered as the next starting location.
    UOrvindaleUtils::SaveLastVisitedLocation(kAddFilesKey, paths.first());
}

void CMasterTOCDlg::onAddFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, "Choose folder", UOrvindaleUtils::GetLastVisitedLocation(kAddFolderKey),
        QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (folder.isEmpty())
        return;
    // The progress dialog has no cancel button, so the search cannot be stopped from it.
    QProgressDialog progress("Looking for Files...", QString(), 0, 100, this, Qt::CustomizeWindowHint);
    progress.setCancelButton(nullptr);
    progress.setValue(1);
    Append(UOrvindaleUtils::SearchFilesInDir(QDir(folder), {"pdf"}, false, &progress));
    UOrvindaleUtils::SaveLastVisitedLocation(kAddFolderKey, folder);
    // Brings the buttons in line with the current row after the additions.
    doUpdate();
}

void CMasterTOCDlg::onControlFile()
{
    const QString path = QFileDialog::getOpenFileName(this, "Select file to open",
                                                      UOrvindaleUtils::GetLastVisitedLocation(kControlFileKey),
                                                      "TXT files (*.txt)");
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kControlFileKey, path);
    AddControlFile(path);
}

void CMasterTOCDlg::AddControlFile(const QString& path)
{
    CCSVFile reader;
    reader.SetSeparator(',');
    reader.SetFile(path);
    // The reader stops at the end of the file and at the first empty line.
    while (reader.ReadLine()) {
        // Only the first comma-separated token of each line is taken. A line with no token, or
        // whose first token cannot be read, adds nothing.
        CString first;
        if (reader.GetTokenCount() > 0 && reader.GetTokenString(0, first))
            mForm->fileListWidget->addItem(QString::fromUtf8(static_cast<const char*>(first)));
    }
    doUpdate();
}

void CMasterTOCDlg::onRemove()
{
    // Deleting a QListWidgetItem removes it from its list, so every selected row goes, whether it
    // is current or not.
    qDeleteAll(mForm->fileListWidget->selectedItems());
    doUpdate();
}

void CMasterTOCDlg::onMoveUp()
{
    QListWidget* list = mForm->fileListWidget;
    const int row = list->currentRow();
    // Row 0 cannot move up, and -1 means there is no current row.
    if (row <= 0)
        return;
    // The row is taken out and put back one place higher, so row 3 becomes row 2. Making it
    // current again keeps the move buttons acting on the same entry.
    list->insertItem(row - 1, list->takeItem(row));
    list->setCurrentRow(row - 1);
}

void CMasterTOCDlg::onMoveDown()
{
    QListWidget* list = mForm->fileListWidget;
    const int row = list->currentRow();
    // The last row cannot move down.
    if (row < 0 || row >= list->count() - 1)
        return;
    list->insertItem(row + 1, list->takeItem(row));
    list->setCurrentRow(row + 1);
}

void CMasterTOCDlg::onSort()
{
    int sortBy = 0;
    int order = 0;
    {
        // The options dialog lives only in this block, so it is gone before the list is sorted.
        CSortOptionsDlg options(this);
        if (options.ExecModal() != QDialog::Accepted)
            return;
        sortBy = options.GetSortBy();
        order = options.GetOrder();
    }
    const QStringList files = Files();
    // An empty list has nothing to sort.
    if (files.isEmpty())
        return;
    // The list is rebuilt from the sorted copy, which drops the selection and the current row.
    mForm->fileListWidget->clear();
    Append(CMasterTocComparator(sortBy, order).Sort(files));
    doUpdate();
}

void CMasterTOCDlg::Save()
{
    if (!mCabinet)
        return;
    // An empty list is written too: the files the user removed must not
    // come back at the next build.
    const QStringList files = Files();
    // Keys are numbered from 0 in row order, and paths are stored with forward slashes and as
    // UTF-8.
    for (int n = 0; n < files.size(); ++n) {
        const CString key = UTocUtils::GetKeyStr(toc::kBuildFilePath, n);
        const QByteArray path = UOrvindaleUtils::ForwardSlashes(files[n]).toUtf8();
        mCabinet->putString(static_cast<const char*>(key), path.toStdString());
    }
    // The count goes last. Keys left above it by an earlier, longer list are not removed, but they
    // are never read, since loading stops at the count.
    mCabinet->putInteger(toc::kBuildFilesCount, static_cast<int32_t>(files.size()));
}

void CMasterTOCDlg::accept()
{
    Save();
    // The cabinet is written before the dialog closes; Cancel skips Save.
    CHostModalDlg::accept();
}
