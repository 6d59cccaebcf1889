// The "Bind Documents" dialog: binds the PDF files under a root folder,
// adding the folder tree to each file or merging them into one bookmarked
// document. Runs modally from the Bookmarks menu, or unattended from the
// runner with the values of its settings or of a cabinet.
#pragma once

#include <QString>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "Radidezive/Engine/BindDocuments.h"
#include "host/cabinet.h"

class QProgressDialog;
class Ui_FolderBookmarkDlg;

class CFolderBookmarkDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CFolderBookmarkDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CFolderBookmarkDlg() override;

    // The last run's counts; empty before a run.
    const BindOutcome& Outcome() const { return mOutcome; }

public slots:
    void doStart();
    void doChooseSavePath();
    void doBrowse();
    void doUpdate();
    void accept() override;
    void reject() override;

protected:
    const run::KeyTable* UnattendedKeys() const override;
    bool TakeUnattendedValues(const host::ASCab& values) override;
    bool AcceptUnattended() override;

private:
    BindOptions CurrentOptions() const;
    // False when the run did not happen (the warning was declined).
    bool Run();

    const std::unique_ptr<Ui_FolderBookmarkDlg> ui;
    std::unique_ptr<host::ASCab> mCabinet;
    QString mRootFolder;
    QString mSavePath;
    QProgressDialog* mProgress = nullptr;
    BindOutcome mOutcome;
};

void RunFolderBookmarkDialog();
