// The modal merge dialog: the ordered list of files to merge, each with its
// page choice, or a control file that describes several outputs; and the
// merge button that runs the one or the other. The dialog owns the list
// entries.
#pragma once

#include <memory>

#include <QList>
#include <QModelIndex>
#include <QStandardItemModel>
#include <QStringList>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/pd.h"

class CMergeFile;
class Ui_MergeDlg;
class QProgressDialog;

class CMergeDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // The list model: rows can be selected and dragged, and drops land only
    // between rows, so every drag is a row move.
    class Model : public QStandardItemModel {
    public:
        Model();
        Qt::ItemFlags flags(const QModelIndex& index) const override;
    };

    // The item-data role of a row's entry on its first column.
    static constexpr int kEntryRole = Qt::UserRole + 1;

    CMergeDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CMergeDlg() override;

    // The merged document to open once the dialog was accepted; null after a
    // failed list merge and after every control-file merge.
    host::PDDoc GetDocToOpen() const { return mDocToOpen; }
    // The column-0 index of each selected row, in row order.
    QList<QModelIndex> GetEntriesSelection() const;
    // Turns the pending paths into entries and rows (a refused file is
    // reported with the others after the batch) and empties them.
    void AddFilesToList(QProgressDialog* progress);
    // The entry of a row; null for the control-file summary.
    CMergeFile* EntryOfRow(int row) const;

    Model* ListModel() const { return mModel; }
    bool IsControlFileMode() const { return mControlFileMode; }

public slots:
    void doUpdateDlg();
    void doMerge();
    void doAddFiles();
    void doAddFolder();
    void doAddCF();
    void doMoveUp();
    void doMoveDown();
    void doEdit();
    void doRemove();
    void reject() override;
    void accept() override;

private:
    void ControlFileMerge();
    void DeleteAllEntries();
    void ShowListColumns();
    void FitColumns();
    void MoveCurrentRow(int step);
    void Log(const char* text);

    Model* mModel;
    QStringList mFilesToAdd;
    host::PDDoc mDocToOpen;
    bool mControlFileMode = false;
    std::string mControlFilePath;
    int32_t mInputCount = 0;
    int32_t mOutputCount = 0;
    std::unique_ptr<Ui_MergeDlg> mForm;
};
