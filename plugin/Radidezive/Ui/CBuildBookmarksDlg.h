// The "Build Bookmarks" dialog: the builder's options and the criteria of up
// to five heading levels, kept in one cabinet. From the Bookmarks menu it is
// modeless, loads and saves its settings under "CBuildBookmarks" and builds
// on the front document; for the batch command it runs modally on the
// command's parameters and only fills them.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_BuildBookmarksDlg;
class QLabel;
class QPushButton;

class CBuildBookmarksDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CBuildBookmarksDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {}, bool unused = false);
    ~CBuildBookmarksDlg() override;

    void show();
    int exec() override;
    // Loads the widgets from the cabinet and applies the enable rules.
    void SetUserData();
    // Stores the option widgets into the cabinet (level keys untouched).
    void GetUserData();
    bool NotCompareLevel(int level) const;
    void SetLevel(int level);
    void ClearLevel(int level);
    // Replaces every setting with those of a settings file; a file that
    // cannot be read keeps them all and is reported.
    bool ImportSettings(const QString& path);
    // Writes every setting to the file (".ini" appended unless the path
    // ends so); a failure is reported.
    bool ExportSettings(QString path);

    // The cabinet edited: the dialog's own, or one its caller puts in.
    host::ASCabinet mCab = nullptr;

    QPushButton* levelButton(int level) const;
    QLabel* levelLabel(int level) const;
    QPushButton* clearButton(int level) const;
    QPushButton* buildButton() const;
    QPushButton* closeButton() const;
    QPushButton* exportButton() const;

public slots:
    void doUpdate();
    void OnBuild();
    void doStopBuilding();
    void doImport();
    void doExport();
    void accept() override;
    void reject() override;

private:
    const std::unique_ptr<Ui_BuildBookmarksDlg> ui;
    std::unique_ptr<host::ASCab> mOwnCab;
    bool mBuilding = false;
    // Stop pressed: the build ends before its next page.
    bool mStopRequested = false;
    bool mInExec = false;
};
