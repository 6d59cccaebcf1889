// The files of a several-files contents: an ordered list of paths, kept in
// the contents settings cabinet under "kBuildFilesCount" and the indexed
// "kBuildFilePath" keys. Files are added one by one, by folder or from a
// control file (one path per line, the text before a comma), removed,
// moved and sorted; the builders take them in the list's order. OK writes
// the list into the cabinet, Cancel writes nothing. The dialog never opens
// the files it lists, except to read titles and subjects while sorting.
#pragma once

#include <QStringList>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_MasterTOCDlg;

class CMasterTOCDlg : public CHostModalDlg {
    Q_OBJECT
public:
    static constexpr const char* kAddFilesKey = "TOC::MasterTOC::AddFiles";
    static constexpr const char* kAddFolderKey = "TOC::MasterTOC::AddFolder";
    static constexpr const char* kControlFileKey = "TOC::MasterTOC::ControlFile";

    // The list is read from `cabinet`, which must outlive the dialog.
    CMasterTOCDlg(QWidget* parent, host::ASCab* cabinet, Qt::WindowFlags flags = {});
    ~CMasterTOCDlg() override;

    // The entries, in list order.
    QStringList Files() const;
    // Appends the entries named by a control file; nothing for a file that
    // cannot be read.
    void AddControlFile(const QString& path);
    // Writes the list into the cabinet.
    void Save();

    std::unique_ptr<Ui_MasterTOCDlg> mForm;

public slots:
    void doUpdate();
    void onAddFiles();
    void onAddFolder();
    void onControlFile();
    void onRemove();
    void onSort();
    void onMoveUp();
    void onMoveDown();
    void accept() override;

private:
    void Append(const QStringList& paths);

    host::ASCab* mCabinet;
};
