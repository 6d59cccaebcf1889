// The "Collapse/Expand Bookmarks" dialog: opens or closes all bookmarks of
// the front document, those of one level, or the levels (or one bookmark)
// typed as a list. Runs modally; "Start" does the work and closes it.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"
#include "host/pd.h"

class Ui_collapseExpandBookmarksDlg;

class CCollapseExpandDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CCollapseExpandDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CCollapseExpandDlg() override;

    void SetUserData(host::ASCabinet cabinet);
    void GetUserData(host::ASCabinet cabinet);

public slots:
    void accept() override;
    void reject() override;
    void onStart();
    void doUpdate();

private:
    // The form's widgets by their object names (generated from
    // "CCollapseExpandDlg.ui").
    const std::unique_ptr<Ui_collapseExpandBookmarksDlg> ui;
    std::unique_ptr<host::ASCab> mCabinet;
    host::PDDoc mDoc;
    int mLevelCount = 0;
};
