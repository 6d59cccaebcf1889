// The "Add Bookmarks" tree editor: a bookmark tree assembled by hand or by
// import, held as the outline of a scratch document and mirrored in the
// tree view, then added to the front document (menu use) or kept in the
// cabinet of "EditBookmarkCmd" (batch use).
#pragma once

#include <QIcon>
#include <QList>
#include <QModelIndex>
#include <QStringList>
#include <memory>

#include "Platform/TFileSpecifier.h"
#include "Radidezive/Ui/BookmarkImportKeys.h"
#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"
#include "host/outlines.h"
#include "host/pd.h"

class QStandardItem;
class QStandardItemModel;
class Ui_AddBookmarksDlg;
struct TocImportOptions;


// Item data role of an entry's bookmark (its object number in the scratch
// document, which survives the view's moves).
inline constexpr int kBookmarkNodeRole = Qt::UserRole + 1;

class CAddBookmarksDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // Without a cabinet the dialog makes an empty one of its own.
    CAddBookmarksDlg(QWidget* parent, Qt::WindowFlags flags, bool batch, host::ASCab* cabinet);
    ~CAddBookmarksDlg() override;

    void SetUserData(host::ASCab* cabinet);
    void GetUserData(host::ASCab* cabinet);
    bool LoadTreeFromIni(const QString& path);
    // Appends the tree of the source to the editor's tree; false with
    // `error` set when nothing could be imported. The lines of a bookmark
    // list that were skipped or mended are named in ImportNotes().
    bool ImportFrom(int source, const QString& path, const TocImportOptions& toc, QString* error = nullptr);
    const QStringList& ImportNotes() const { return mImportNotes; }
    // Loads the cabinet and runs the dialog modally (batch use).
    int exec() override;

    QStandardItemModel* Model() const { return mpModel; }
    const host::PDDoc& ScratchDoc() const { return mpScratchDoc; }
    // The walk: the scratch outline re-linked in the model's order and
    // nesting, the selected entries in pre-order.
    QList<QModelIndex> GetEntriesSelection();

public slots:
    void doAddBmk();
    void doEditBmk();
    void doRemoveBmk();
    void onCollapse();
    void doUpdate();
    void onOk();
    void doExport();
    void doImport();
    void accept() override;
    void reject() override;

protected:
    // From the runner: the values may hold a tree ("mtreePDF"), or an import
    // choice ("mtreeIniState", "mtreeIniFile" and the contents-page keys),
    // with "mtreeInsertion" and "mtreeColapse"; OK then adds the tree to the
    // document in front.
    const run::KeyTable* UnattendedKeys() const override;
    bool TakeUnattendedValues(const host::ASCab& values) override;
    bool AcceptUnattended() override;

private:
    host::PDBookmark BookmarkOf(const QStandardItem* item) const;
    QStandardItem* NewEntry(const host::PDBookmark& bookmark) const;
    void ShowBookmark(QStandardItem* item, const host::PDBookmark& bookmark) const;
    // The entry of `bookmark` appended under `parent` (the top level when
    // null).
    QStandardItem* AppendEntry(QStandardItem* parent, const host::PDBookmark& bookmark);
    // The bookmark dialog on a scratch bookmark, to add (`edit` false) or
    // edit it; true when accepted.
    bool RunBookmarkDialog(const host::PDBookmark& bookmark, bool edit);
    // The insertion choice of "mtreeInsertion" when the cabinet has one.
    void SetInsertion(const host::ASCab& cabinet);
    bool LoadTreeFromDoc(const host::PDBookmark& bookmark, QStandardItem* parent);
    void LinkChildren(QStandardItem* parent, const host::PDBookmark& parentBookmark);
    void clearTree();
    void ReloadTree();
    // Applies the tree to the front document; false, having said why, when
    // it could not be applied.
    bool UpdateAVDoc();
    void CloseScratch();

    const std::unique_ptr<Ui_AddBookmarksDlg> ui;
    // One icon for every entry: loading it for each would read the picture
    // again for every bookmark of a large tree.
    const QIcon mBookmarkIcon;
    host::ASCab* mpCabinet = nullptr;
    std::unique_ptr<host::ASCab> mOwnCabinet;
    int mEntryCount = 0;
    host::PDDoc mpScratchDoc;
    TFileSpecifier mScratchPath;
    bool mScratchFromFile = false;
    QStandardItemModel* mpModel = nullptr;
    QList<QModelIndex> mSelection;
    bool mIsBatch = false;
    QString mUnattendedProblem;
    QStringList mImportNotes;
};

// The menu item: modeless, on an empty tree.
void ShowAddBookmarksDialog();
// "EditBookmarkCmd": the editor on a copy of the parameters; the cabinet
// to keep, or null after Cancel.
std::unique_ptr<host::ASCab> RunAddBookmarksForCommand(const host::ASCab& params);
