// The contents preview: the tree the builder made, shown beside the first
// contents page as the page writer lays it out in a private document, and
// edited by hand (new and edited entries, delete, move among siblings,
// move a level) before the pages are written into the destination the
// cabinet names.
//
// Every step is the contents run (ContentsRun.h): the tree alone once
// per dialog, the preview pages of the edited tree, and the build. The
// dialog holds the tree; the dialog runs once.
#pragma once

#include <QDialog>
#include <QList>
#include <QModelIndex>
#include <QStandardItem>
#include <memory>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "TOC/Engine/ContentsRun.h"
#include "host/cabinet.h"

class Ui_TOCPreviewDlg;

class CTOCPreviewDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kDeleteEntry = "Do you wish to delete the selected entry?";
    static constexpr const char* kDeleteEntries = "Do you wish to delete the selected entries?";

    CTOCPreviewDlg(QWidget* parent = nullptr, host::ASCab* cabinet = nullptr, Qt::WindowFlags flags = {});
    ~CTOCPreviewDlg() override;

    // Builds the tree, draws the preview and runs the dialog.
    int exec() override;
    void InitTree();
    QStandardItem* GetRootObject() const;
    // Writes the edited tree into the destination; false, after telling
    // the user why, when no contents pages could be written.
    bool Save();
    static void removeTocData(QStandardItem* item);
    QList<QModelIndex> GetEntriesSelection();
    void GetSelectedChildren(QModelIndex index);

    // The document "Build" wrote into; null until then or when none.
    CPDFDoc* mpResultDoc = nullptr;
    std::unique_ptr<Ui_TOCPreviewDlg> mForm;

public slots:
    void doUpdate();
    void onNew();
    void onEdit();
    void onDelete();
    void onMoveUp();
    void onMoveDown();
    void onRefresh();
    void onMoveLevelUp();
    void onMoveLevelDown();
    void accept() override;
    void reject() override;

private:
    // The item of the view's current index; null when there is none.
    QStandardItem* CurrentItem() const;
    // The item of `item`'s parent, the invisible root for a top-level one.
    QStandardItem* ParentOf(QStandardItem* item) const;
    void MakeCurrent(QStandardItem* item);
    // Runs the entry editor on the item; true when it was closed with OK.
    bool RunEntryEditor(QStandardItem* item);

    host::ASCab* mpCabinet = nullptr;
    bool mOwnsCabinet = false;
    // The tree the contents run built, edited here.
    std::unique_ptr<ContentsTree> mTree;
    CPDFDoc mPreviewDoc;
    QList<QModelIndex> mSelection;
};
