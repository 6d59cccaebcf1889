// The "Sort Bookmarks" dialog: modeless from the Bookmarks menu (OK sorts
// the front document), modal for the batch command (OK only stores the
// choices in the command's cabinet).
#pragma once

#include <memory>

#include "CHostModalDlg.h"
#include "host/cabinet.h"
#include "ui_CSortBookmarksDlg.h"

class CSortBookmarksDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CSortBookmarksDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CSortBookmarksDlg() override;

    // Fills the widgets from mCabinet, checks "Advanced level sorting" and
    // runs the dialog modally.
    int exec() override;
    void GetUserData(host::ASCabinet cab);
    void SetUserData(host::ASCabinet cab);
    void OnSort();

    std::unique_ptr<host::ASCab> mCabinet;
    Ui_SortBookmarksDlg ui;

public slots:
    void accept() override;
    void reject() override;

private:
    bool mModal = false;
};
