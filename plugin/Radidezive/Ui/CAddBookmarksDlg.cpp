/*
 * Edits a tree of new bookmarks in a dialog and adds it to the document in front. The bookmarks
 * live in the outline of a scratch document, which is either loaded from the cabinet's stored PDF
 * or made new and empty. Each model item keeps only its bookmark's COS object number, and
 * BookmarkOf turns that number back into a bookmark. Because rows can be dragged,
 * GetEntriesSelection re-links the scratch outline into the model's order before any step reads
 * it. GetUserData then stores the tree, its count, placement and collapse state in the cabinet,
 * and UpdateAVDoc applies that cabinet to the front document.
 */
#include "Radidezive/Ui/CAddBookmarksDlg.h"

#include <QFileDialog>
#include <QStandardItemModel>
#include <algorithm>
#include <vector>

#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Corvale/CrossPlatform/TempFiles.h"
#include "Libraries/Pdf/Pdf/NewDocument.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkLog.h"
#include "Radidezive/Engine/BookmarkPaneAccess.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Radidezive/Ui/CBookmarkDlg.h"
#include "Radidezive/Engine/CBookmarkFromToc.h"
#include "Radidezive/Ui/CImportBookmarkDlg.h"
#include "Radidezive/Engine/FolderTree.h"
#include "Radidezive/Engine/ImportBookmarks.h"
#include "Services/SettingsCabinets.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/outline_depth.h"
#include "host/outlines.h"
#include "host/view_documents.h"
#include "ui_CAddBookmarksDlg.h"

namespace {

constexpr const char* kLogCode = "BmkAdd";
// The key under which the export chooser remembers its last location.
constexpr const char* kExportKey = "BMK::AddBmks::Export";
// The name under which UpdateAVDoc saves the settings by SaveAsCabToReg before each apply.
constexpr const char* kAddSettingsName = "CAddBookmarks";

// The notes of an import as the text of an alert: at most `limit` lines
// (0: all), then how many more there are.
QString NotesText(const QStringList& notes, qsizetype limit)
{
    // For example, 45 notes with a limit of 30 give the first 30 lines plus "... and 15 more". 45
    // notes with a limit of 0, or 20 notes with a limit of 30, are joined whole.
    if (limit <= 0 || notes.size() <= limit)
        return notes.join('\n');
    return QStringList(notes.mid(0, limit)).join('\n')
           + QString("\n... and %1 more (all are in the application log).").arg(notes.size() - limit);
}

// Takes a bookmark out of the scratch outline for good.
void Discard(const host::PDBookmark& bookmark)
{
    // The bookmark is unlinked from its parent before it is destroyed. Exceptions from either call
    // are swallowed, so the caller carries on whatever happened.
    try {
        host::unlinkBookmark(bookmark);
        host::destroyBookmark(bookmark);
    } catch (const std::exception&) {
    }
}

} // namespace

// Without a cabinet, the dialog makes and owns one in mOwnCabinet; a cabinet that is passed in is
// only borrowed, and its lifetime stays with the caller.
CAddBookmarksDlg::CAddBookmarksDlg(QWidget* parent, Qt::WindowFlags flags, bool batch, host::ASCab* cabinet)
    : CHostModalDlg(parent, flags),
      ui(std::make_unique<Ui_AddBookmarksDlg>()),
      mBookmarkIcon(":/Radidezive/Resources/Radidezive/bookmark.png"),
      mIsBatch(batch)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (cabinet) {
        mpCabinet = cabinet;
    } else {
        mOwnCabinet = std::make_unique<host::ASCab>();
        mpCabinet = mOwnCabinet.get();
    }
    // The tree view is the model's Qt parent and deletes it.
    mpModel = new QStandardItemModel(0, 0, ui->bmkTreeView);
    ui->bmkTreeView->setModel(mpModel);
    connect(ui->addButton, &QPushButton::clicked, this, &CAddBookmarksDlg::doAddBmk);
    connect(ui->editButton, &QPushButton::clicked, this, &CAddBookmarksDlg::doEditBmk);
    connect(ui->removeButton, &QPushButton::clicked, this, &CAddBookmarksDlg::doRemoveBmk);
    connect(ui->collapseBmkCheckBox, &QCheckBox::toggled, this, &CAddBookmarksDlg::onCollapse);
    connect(ui->bmkTreeView, &QTreeView::clicked, this, &CAddBookmarksDlg::doUpdate);
    connect(ui->insertionComboBox, &QComboBox::activated, this, &CAddBookmarksDlg::doUpdate);
    connect(ui->okButton, &QPushButton::clicked, this, &CAddBookmarksDlg::onOk);
    connect(ui->importButton, &QPushButton::clicked, this, &CAddBookmarksDlg::doImport);
    connect(ui->exportButton, &QPushButton::clicked, this, &CAddBookmarksDlg::doExport);
    // This is connected after setModel because setModel installs the selection model that
    // selectionModel() returns.
    connect(ui->bmkTreeView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CAddBookmarksDlg::doUpdate);
    // An interactive dialog loads its tree here, from an empty own cabinet, which gives a new
    // empty scratch document. exec() loads from the cabinet again in any case.
    if (!mIsBatch)
        SetUserData(mpCabinet);
    LogBookmarkLine(kLogCode, "Started");
}

CAddBookmarksDlg::~CAddBookmarksDlg() { CloseScratch(); }

void CAddBookmarksDlg::CloseScratch()
{
    // Close errors are ignored. The temp file is deleted only when the document came from the
    // cabinet's stored PDF; a document from CreateNewPDF leaves mScratchFromFile false.
    if (!mpScratchDoc.isNull()) {
        try {
            host::closeDocument(mpScratchDoc);
        } catch (const std::exception&) {
        }
        mpScratchDoc = {};
    }
    if (mScratchFromFile)
        DeleteTempFile(mScratchPath);
    mScratchFromFile = false;
}

// Resolves an item's stored object number in the scratch document. The result is null when there
// is no item, no document or no number, when the object is not a dictionary, when the host no
// longer counts it as a valid bookmark, or when a host call throws.
host::PDBookmark CAddBookmarksDlg::BookmarkOf(const QStandardItem* item) const
{
    if (!item || mpScratchDoc.isNull())
        return {};
    const int number = item->data(kBookmarkNodeRole).toInt();
    // Zero or a negative value means no number. An item without the role also reads as 0 through
    // toInt().
    if (number <= 0)
        return {};
    try {
        const host::CosObj object = host::cosObjectByNumber(host::cosDocOf(mpScratchDoc), number);
        if (object.isNull() || host::cosType(object) != host::CosType::Dictionary)
            return {};
        const host::PDBookmark bookmark = host::bookmarkFromCosObj(object);
        return host::bookmarkIsValid(bookmark) ? bookmark : host::PDBookmark();
    } catch (const std::exception&) {
        return {};
    }
}

// Copies the bookmark's title, colour, bold and italic onto the item. The title is read into a
// fixed buffer of kTitleBufferSize.
void CAddBookmarksDlg::ShowBookmark(QStandardItem* item, const host::PDBookmark& bookmark) const
{
    CAPIBookmark wrapper(bookmark);
    char title[kTitleBufferSize];
    wrapper.Get_Title(title);
    item->setText(QString::fromUtf8(title));
    const BookmarkColor color = wrapper.Get_Color();
    item->setForeground(QBrush(QColor(color.red, color.green, color.blue)));
    QFont font = item->font();
    font.setBold(wrapper.Get_FontBold());
    font.setItalic(wrapper.Get_FontItalic());
    item->setFont(font);
}

QStandardItem* CAddBookmarksDlg::NewEntry(const host::PDBookmark& bookmark) const
{
    auto* item = new QStandardItem(mBookmarkIcon, QString());
    // Only the object number is kept. Drag and drop may move the item, and LinkChildren later
    // writes its new place back into the outline.
    item->setData(host::cosObjectNumber(host::bookmarkCosObj(bookmark)), kBookmarkNodeRole);
    item->setEditable(false);
    item->setDragEnabled(true);
    item->setDropEnabled(true);
    ShowBookmark(item, bookmark);
    return item;
}

QStandardItem* CAddBookmarksDlg::AppendEntry(QStandardItem* parent, const host::PDBookmark& bookmark)
{
    QStandardItem* item = NewEntry(bookmark);
    (parent ? parent : mpModel->invisibleRootItem())->appendRow(item);
    return item;
}

// CBookmarkDlg edits the bookmark in place through a local CItemObject, with the scratch document
// as its document. The result is true only when the dialog is accepted.
bool CAddBookmarksDlg::RunBookmarkDialog(const host::PDBookmark& bookmark, bool edit)
{
    CItemObject node;
    node.mBookmark = CAPIBookmark(bookmark);
    node.mBookmark.mDoc = mpScratchDoc;
    CBookmarkDlg dialog(this);
    dialog.mBookmarkItem = &node;
    dialog.mBookmarkDoc = mpScratchDoc;
    dialog.mEditMode = edit;
    dialog.initialize();
    return dialog.ExecModal() == QDialog::Accepted;
}

// The placement is taken only when the cabinet has it and it is an index of the combo box. A
// negative value or one equal to the item count leaves the current choice unchanged.
void CAddBookmarksDlg::SetInsertion(const host::ASCab& cabinet)
{
    if (!cabinet.isKnown(kPITreeInsertion))
        return;
    const int insertion = cabinet.getInteger(kPITreeInsertion, kTreeAfter);
    if (insertion >= 0 && insertion < ui->insertionComboBox->count())
        ui->insertionComboBox->setCurrentIndex(insertion);
}

bool CAddBookmarksDlg::LoadTreeFromDoc(const host::PDBookmark& bookmark, QStandardItem* parent)
{
    if (mpScratchDoc.isNull())
        return false;
    try {
        // A level at a time from a list of the host's: the entries down to
        // the levels a walk reads; the bookmarks below stay with theirs.
        std::vector<QStandardItem*> parents{parent};
        host::forEachBookmark(bookmark, [&](const host::PDBookmark& child, int depth) {
            // parents[d] is the item that takes a child reported at depth d. After depths 0, 1, 0
            // the list runs [parent], then [parent, A], then [parent, A, B], then [parent, C]. The
            // min() keeps a depth that jumps more than one level deeper attached to the deepest
            // item so far.
            parents.resize(std::min(static_cast<size_t>(depth) + 1, parents.size()));
            parents.push_back(AppendEntry(parents.back(), child));
            return true;
        });
        // The depth note is shown only when the whole outline is loaded, not for a subtree.
        if (bookmark == host::outlineRoot(mpScratchDoc) && host::outlineDeeperThanWalks(mpScratchDoc))
            UOrvindaleUtils::AlertNoteWithTitle(
                windowTitle(), QString("The stored bookmarks are more than %1 levels deep: only %1 levels are shown, "
                                       "and the bookmarks below them move with the ones they belong to.")
                                   .arg(host::BookmarkWalkLevels));
    } catch (const std::exception&) {
    }
    // An exception ends the walk and leaves the entries appended so far. The result is false only
    // when there is no scratch document.
    return true;
}

void CAddBookmarksDlg::clearTree() { mpModel->clear(); }

// Rebuilds the view entirely from the scratch outline. It then applies the collapse check box to
// the new rows and refreshes the buttons.
void CAddBookmarksDlg::ReloadTree()
{
    clearTree();
    if (!mpScratchDoc.isNull())
        LoadTreeFromDoc(host::outlineRoot(mpScratchDoc), nullptr);
    onCollapse();
    doUpdate();
}

// Replaces the scratch document with the cabinet's stored PDF when it has one and that PDF loads.
// Otherwise it uses a new empty document, and a failed load is reported first. The collapse state
// and placement come from the same cabinet only when a scratch document exists.
void CAddBookmarksDlg::SetUserData(host::ASCab* cabinet)
{
    if (!cabinet)
        return;
    try {
        clearTree();
        // The old document is closed before another is opened, and its temp file is deleted as
        // well when it came from a stored PDF.
        CloseScratch();
        if (cabinet->isKnown(kPITreePDF)) {
            try {
                mpScratchDoc = ASCabGetPDF(cabinet, kPITreePDF, mScratchPath);
            } catch (const host::HostError& error) {
                UOrvindaleUtils::AlertNoteWithTitle(
                    windowTitle(), QString("The stored bookmarks could not be loaded: %1").arg(QString::fromUtf8(error.what())));
            }
            // This is true only when the stored PDF actually gave a document.
            mScratchFromFile = !mpScratchDoc.isNull();
        }
        if (mpScratchDoc.isNull())
            mpScratchDoc = CreateNewPDF(nullptr);
        if (!mpScratchDoc.isNull()) {
            LoadTreeFromDoc(host::outlineRoot(mpScratchDoc), nullptr);
            ui->collapseBmkCheckBox->setChecked(cabinet->getBoolean(kPITreeColapse, false));
            onCollapse();
            SetInsertion(*cabinet);
        }
    } catch (const std::exception&) {
    }
    doUpdate();
}

// The outline is re-linked into the view's order first, so the count and the stored PDF match what
// is shown. With no entries the stored PDF is removed, so a later SetUserData starts from an empty
// document.
void CAddBookmarksDlg::GetUserData(host::ASCab* cabinet)
{
    if (!cabinet)
        return;
    try {
        GetEntriesSelection();
        cabinet->putInteger(kPITreeCount, mEntryCount);
        cabinet->putInteger(kPITreeInsertion, ui->insertionComboBox->currentIndex());
        cabinet->putBoolean(kPITreeColapse, ui->collapseBmkCheckBox->isChecked());
        if (mEntryCount > 0)
            ASCabPutPDF(cabinet, kPITreePDF, mpScratchDoc);
        else
            cabinet->remove(kPITreePDF);
    } catch (const std::exception&) {
    }
}

// Walks the model depth first and moves each item's bookmark to the end of its parent bookmark's
// children, so the scratch outline ends up in the model's order, dragged rows included. Along the
// way it counts every item, with or without a bookmark, and collects the selected indexes, parents
// before their children.
void CAddBookmarksDlg::LinkChildren(QStandardItem* parent, const host::PDBookmark& parentBookmark)
{
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem* item = parent->child(row);
        if (!item)
            continue;
        if (ui->bmkTreeView->selectionModel()->isSelected(item->index()))
            mSelection.append(item->index());
        ++mEntryCount;
        const host::PDBookmark bookmark = BookmarkOf(item);
        if (!bookmark.isNull()) {
            try {
                // The bookmark is unlinked first so that addChild appends it anew. Because the
                // rows are handled in order, each bookmark lands after the ones before it.
                host::unlinkBookmark(bookmark);
                host::addChild(parentBookmark, bookmark);
            } catch (const std::exception&) {
            }
        }
        if (item->hasChildren())
            LinkChildren(item, bookmark.isNull() ? parentBookmark : bookmark);
    }
}

QList<QModelIndex> CAddBookmarksDlg::GetEntriesSelection()
{
    mSelection.clear();
    mEntryCount = 0;
    if (!mpScratchDoc.isNull())
        LinkChildren(mpModel->invisibleRootItem(), host::outlineRoot(mpScratchDoc));
    return mSelection;
}

void CAddBookmarksDlg::doUpdate()
{
    const bool hasRows = mpModel->rowCount() > 0;
    // Counted from the view: the scratch outline is re-linked only when it
    // is about to be read, not on every click.
    const int selected = hasRows ? static_cast<int>(ui->bmkTreeView->selectionModel()->selectedIndexes().size()) : 0;
    // Edit needs exactly one selected index and Remove at least one. OK and Export need at least
    // one top-level row.
    ui->editButton->setEnabled(selected == 1);
    ui->removeButton->setEnabled(selected >= 1);
    ui->okButton->setEnabled(hasRows);
    ui->exportButton->setEnabled(hasRows);
}

void CAddBookmarksDlg::onCollapse()
{
    if (ui->collapseBmkCheckBox->isChecked())
        ui->bmkTreeView->collapseAll();
    else
        ui->bmkTreeView->expandAll();
}

// Makes the new bookmark a sibling of the single selected entry, at the end of that entry's level;
// with no selection or several, it goes at the end of the top level. The bookmark is created in
// the outline before the dialog runs so that CBookmarkDlg can edit it. It is discarded again when
// the dialog is cancelled or leaves it invalid.
void CAddBookmarksDlg::doAddBmk()
{
    if (mpScratchDoc.isNull())
        return;
    const QList<QModelIndex> selection = GetEntriesSelection();
    QStandardItem* parentItem = nullptr;
    if (selection.size() == 1)
        parentItem = mpModel->itemFromIndex(selection.front().parent());
    host::PDBookmark bookmark;
    try {
        const host::PDBookmark parentBookmark = BookmarkOf(parentItem);
        bookmark = host::addNewChild(parentBookmark.isNull() ? host::outlineRoot(mpScratchDoc) : parentBookmark, "");
    } catch (const std::exception&) {
        return;
    }
    if (RunBookmarkDialog(bookmark, false) && host::bookmarkIsValid(bookmark)) {
        AppendEntry(parentItem, bookmark);
    } else {
        Discard(bookmark);
    }
    doUpdate();
}

void CAddBookmarksDlg::doEditBmk()
{
    if (mpScratchDoc.isNull())
        return;
    const QList<QModelIndex> selection = GetEntriesSelection();
    if (selection.size() != 1)
        return;
    // Only a single selection is edited. On Accept, the item's text and style are refreshed from
    // the edited bookmark.
    QStandardItem* item = mpModel->itemFromIndex(selection.front());
    const host::PDBookmark bookmark = BookmarkOf(item);
    if (bookmark.isNull())
        return;
    if (RunBookmarkDialog(bookmark, true))
        ShowBookmark(item, bookmark);
    doUpdate();
}

void CAddBookmarksDlg::doRemoveBmk()
{
    if (mpScratchDoc.isNull())
        return;
    const QList<QModelIndex> selection = GetEntriesSelection();
    if (selection.isEmpty())
        return;
    // The question matches the count: singular for one entry, plural for more.
    const QString question = selection.size() == 1 ? "Do you wish to delete the selected bookmark?"
                                                   : "Do you wish to delete selected bookmarks?";
    if (!UOrvindaleUtils::AlertConfirmWithTitle("Delete Bookmarks", question))
        return;
    // The selection is in walk order, so walking it backwards removes a child before its parent
    // and a later sibling before an earlier one. The indexes not yet handled therefore still point
    // at their rows. A child whose parent row is already gone gives a null item and is skipped.
    for (auto index = selection.crbegin(); index != selection.crend(); ++index) {
        QStandardItem* item = mpModel->itemFromIndex(*index);
        if (!item)
            continue;
        const host::PDBookmark bookmark = BookmarkOf(item);
        if (!bookmark.isNull())
            Discard(bookmark);
        QStandardItem* parent = item->parent() ? item->parent() : mpModel->invisibleRootItem();
        parent->removeRow(item->row());
    }
    doUpdate();
}

// Applies the tree to the front document. With no front document it does nothing and counts as
// success.
bool CAddBookmarksDlg::UpdateAVDoc()
{
    const host::PDDoc doc = host::activePDDoc();
    if (doc.isNull())
        return true;
    setEnabled(false);
    bool applied = false;
    QString why;
    try {
        GetUserData(mpCabinet);
        // The settings are saved under kAddSettingsName before applying, whatever the outcome.
        SaveAsCabToReg(mpCabinet, kAddSettingsName);
        applied = CreateAPIBookmarkTree(mpCabinet, doc);
        // The pane is refreshed even when CreateAPIBookmarkTree returns false; only an exception
        // skips the refresh.
        bookmarkpane::Refresh(doc);
    } catch (const std::exception& error) {
        why = QString::fromUtf8(host::exceptionMessage(error));
    }
    setEnabled(true);
    doUpdate();
    // The alert carries the exception's message when there was one, and otherwise a plain
    // sentence.
    if (!applied)
        UOrvindaleUtils::AlertNoteWithTitle(windowTitle(), why.isEmpty()
                                                               ? QString("The bookmarks could not be added.")
                                                               : QString("The bookmarks could not be added: %1").arg(why));
    return applied;
}

void CAddBookmarksDlg::onOk()
{
    // Stored first so that a batch run, which skips applying, still hands the current tree back in
    // its cabinet.
    GetUserData(mpCabinet);
    // The tree stays in the dialog when it could not be applied.
    if (!mIsBatch && !UpdateAVDoc())
        return;
    accept();
}

// Replaces the whole tree, with its collapse state and placement, by the one in a settings file.
// The result is false when the file does not load.
bool CAddBookmarksDlg::LoadTreeFromIni(const QString& path)
{
    clearTree();
    host::ASCab stored;
    TFileSpecifier file(path.toUtf8().constData());
    if (!LoadAsCabFromFile(&stored, file))
        return false;
    SetUserData(&stored);
    return true;
}

void CAddBookmarksDlg::doExport()
{
    StHostModalState modal;
    QString path = QFileDialog::getSaveFileName(this, "Select file to save",
                                                UOrvindaleUtils::GetLastVisitedLocation(kExportKey),
                                                "INA files (*.ina)");
    modal.Leave();
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kExportKey, path);
    // The suffix test ignores case, so "tree.INA" is kept as it is while "tree" becomes
    // "tree.ina". The last location is saved with the name as chosen.
    if (path.right(4).toLower() != ".ina")
        path += ".ina";
    GetUserData(mpCabinet);
    TFileSpecifier file(path.toUtf8().constData());
    if (!SaveAsCabToFile(mpCabinet, file))
        UOrvindaleUtils::AlertNoteWithTitle("Export", QString("The bookmarks could not be written to %1.").arg(path));
}

// Imports from one source into the scratch outline and rebuilds the view. It returns true when
// something was imported, and otherwise puts the reason, if any, into `error`. GetEntriesSelection
// first writes the view's order into the outline, so imported bookmarks follow the tree as shown.
bool CAddBookmarksDlg::ImportFrom(int source, const QString& path, const TocImportOptions& toc, QString* error)
{
    if (mpScratchDoc.isNull())
        return false;
    GetEntriesSelection();
    mImportNotes.clear();
    bool imported = false;
    QString problem;
    try {
        switch (source) {
        case kImportCurrentPdf: {
            const host::PDDoc front = host::activePDDoc();
            imported = !front.isNull() && CImportBookmark(mpScratchDoc).LoadBookmarksFromPDF(front);
            // A reason is given only for a missing front document; a failed load leaves problem
            // empty.
            if (front.isNull())
                problem = "There is no document in front to import bookmarks from.";
            break;
        }
        case kImportFile: {
            const int type = GetFileType(path);
            // Settings files are recognised by their suffix before the file type is checked, and
            // they replace the tree instead of adding to it.
            if (path.right(4).toLower() == ".ina" || path.right(4).toLower() == ".inb") {
                // A settings file replaces the tree.
                imported = LoadTreeFromIni(path);
                if (!imported)
                    problem = QString("%1 could not be read.").arg(path);
                break;
            }
            if (type == kFileTypePDF) {
                host::PDDoc source = host::openDocument(host::ASPathName(path.toStdString()));
                imported = CImportBookmark(mpScratchDoc).LoadBookmarksFromPDF(source);
                host::closeDocument(source);
            } else {
                // Every other file type goes to the list reader, which refuses types it does not
                // handle. Its line notes are logged here, and doImport or AcceptUnattended show
                // them.
                imported = CImportBookmark(mpScratchDoc).LoadBookmarksFromCSV(path, &problem, &mImportNotes);
                for (const QString& note : mImportNotes)
                    LogBookmarkLine(kLogCode, note.toUtf8().constData());
            }
            break;
        }
        case kImportFolder:
            CreateTreeFromFolder(mpScratchDoc, path, {});
            // A folder import is always counted as a success.
            imported = true;
            break;
        case kImportContentsPage: {
            const host::PDDoc front = host::activePDDoc();
            if (front.isNull()) {
                problem = "There is no document in front to import bookmarks from.";
                break;
            }
            // Any non-empty refusal from RangeRefusal stops the import and becomes its reason.
            problem = CBookmarkFromToc::RangeRefusal(toc, host::pageCount(front));
            if (!problem.isEmpty())
                break;
            // The returned document is read like any source PDF and closed afterwards.
            const host::PDDoc blind = CBookmarkFromToc::extractLinks(toc, front, &mImportNotes);
            imported = !blind.isNull() && CImportBookmark(mpScratchDoc).LoadBookmarksFromPDF(blind);
            if (!blind.isNull())
                host::closeDocument(blind);
            break;
        }
        default:
            break;
        }
    } catch (const std::exception& failure) {
        problem = QString::fromUtf8(host::exceptionMessage(failure));
        imported = false;
    }
    // The view is rebuilt on every outcome, including after an exception, so it always matches the
    // outline.
    ReloadTree();
    if (!imported && error)
        *error = problem;
    return imported;
}

void CAddBookmarksDlg::doImport()
{
    TocImportOptions toc;
    // The chooser writes the source and file into the cabinet under kPIIniState and kPIIniFile,
    // and they are read back below.
    if (!RunImportBookmarkDialog(this, *mpCabinet, toc))
        return;
    QString error;
    const int source = mpCabinet->getInteger(kPIIniState, kImportCurrentPdf);
    const QString path = QString::fromUtf8(mpCabinet->getString(kPIIniFile, ""));
    // A failure with a reason is alerted. Otherwise any notes are shown, at most 30 lines of them.
    if (!ImportFrom(source, path, toc, &error) && !error.isEmpty())
        UOrvindaleUtils::AlertNoteWithTitle("Import", error);
    else if (!mImportNotes.isEmpty())
        UOrvindaleUtils::AlertNoteWithTitle("Import", NotesText(mImportNotes, 30));
}

int CAddBookmarksDlg::exec()
{
    // Reloads from the cabinet each time the dialog runs modally, so a batch dialog starts from
    // the parameters it was given.
    SetUserData(mpCabinet);
    return CHostModalDlg::exec();
}

void CAddBookmarksDlg::accept()
{
    LogBookmarkLine(kLogCode, "Finished with Accept");
    CHostModalDlg::accept();
}

void CAddBookmarksDlg::reject()
{
    LogBookmarkLine(kLogCode, "Finished with Reject");
    CHostModalDlg::reject();
}

// The import keys with the tree's placement, collapse and import source
// (the tree itself, "mtreePDF", is a document the dialog reads as one).
const run::KeyTable* CAddBookmarksDlg::UnattendedKeys() const
{
    using run::Key;
    // Built once: the keys of TocImportKeys plus these four, with their defaults.
    static const run::KeyTable table = TocImportKeys().With({
        Key::Integer(kPITreeInsertion, kTreeAfter),
        Key::Boolean(kPITreeColapse, false),
        Key::Integer(kPIIniState, kImportCurrentPdf),
        Key::String(kPIIniFile),
    });
    return &table;
}

// A stored tree takes precedence over an import source; with neither, the current tree stays.
// Placement and collapse are applied last, so the given values win over those set by SetUserData
// or by a settings file. Problems are kept for AcceptUnattended, and the result is always true.
bool CAddBookmarksDlg::TakeUnattendedValues(const host::ASCab& values)
{
    mUnattendedProblem.clear();
    if (values.isKnown(kPITreePDF)) {
        SetUserData(const_cast<host::ASCab*>(&values));
    } else if (values.isKnown(kPIIniState)) {
        const int source = values.getInteger(kPIIniState, kImportCurrentPdf);
        const QString path = QString::fromUtf8(values.getString(kPIIniFile, ""));
        if (!ImportFrom(source, path, TocImportOptions::FromCabinet(values), &mUnattendedProblem)
            && mUnattendedProblem.isEmpty())
            mUnattendedProblem = "Nothing could be imported.";
    }
    SetInsertion(values);
    if (values.isKnown(kPITreeColapse))
        ui->collapseBmkCheckBox->setChecked(values.getBoolean(kPITreeColapse, false));
    return true;
}

bool CAddBookmarksDlg::AcceptUnattended()
{
    // An empty tree counts as a problem only when nothing else has gone wrong.
    if (mUnattendedProblem.isEmpty() && mpModel->rowCount() == 0)
        mUnattendedProblem = "There are no bookmarks to add: give a tree or an import source.";
    if (!mImportNotes.isEmpty())
        UOrvindaleUtils::AlertNoteWithTitle("Add Bookmarks", NotesText(mImportNotes, 0));
    // Any problem is alerted, and the tree is then not applied. The result stays true in every
    // case.
    if (!mUnattendedProblem.isEmpty()) {
        UOrvindaleUtils::AlertNoteWithTitle("Add Bookmarks", mUnattendedProblem);
        return true;
    }
    // onOk applies the tree to the front document unless the dialog is in batch mode.
    onOk();
    return true;
}

void ShowAddBookmarksDialog()
{
    // In an unattended run the dialog runs modally on the stack and is gone when this returns.
    // Otherwise it is shown modelessly and deleted when it closes.
    if (CHostModalDlg::IsUnattended()) {
        CAddBookmarksDlg dialog(nullptr, {}, false, nullptr);
        dialog.ExecModal();
        return;
    }
    auto* dialog = new CAddBookmarksDlg(nullptr, {}, false, nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
}

std::unique_ptr<host::ASCab> RunAddBookmarksForCommand(const host::ASCab& params)
{
    // The dialog edits this copy directly as its cabinet. Batch mode skips applying, and on Accept
    // the copy is returned with the dialog's edits.
    std::unique_ptr<host::ASCab> copy = params.duplicate();
    CAddBookmarksDlg dialog(nullptr, {}, true, copy.get());
    if (dialog.ExecModal() != QDialog::Accepted)
        return nullptr;
    return copy;
}
